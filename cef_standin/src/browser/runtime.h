// Process-wide state of the runtime in the browser process: the engine,
// its DevTools connection, the UI and IO threads, the renderer processes
// and the live browsers.
#ifndef CEF_STANDIN_SRC_BROWSER_RUNTIME_H_
#define CEF_STANDIN_SRC_BROWSER_RUNTIME_H_

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "base/system_lock.h"
#include "base/task_thread.h"
#include "browser/new_pages.h"
#include "browser/renderer_pool.h"
#include "common/threads.h"
#include "engine/devtools_connection.h"
#include "engine/engine_process.h"
#include "include/cef_app.h"
#include "include/cef_client.h"

namespace cef_standin {

class BrowserImpl;

class Runtime {
  public:
    // The running runtime, or null before CefInitialize and after CefShutdown.
    static Runtime* Get();

    static bool Initialize(const CefMainArgs& args, const CefSettings& settings,
                           CefRefPtr<CefApp> app);
    static void Shutdown();

    TaskThread& ui() { return *ui_; }
    TaskThread& io() { return *io_; }
    DevToolsConnection& connection() { return connection_; }
    RendererPool& renderers() { return renderers_; }
    const EngineEndpoint& endpoint() const { return endpoint_; }
    const std::string& user_agent() const { return user_agent_; }
    const std::string& accept_language() const { return accept_language_; }
    // Pixels per layout pixel of every page: the command line's
    // "force-device-scale-factor", else the display's (its DPI over 96).
    double device_scale_factor() const { return device_scale_factor_; }
    // Frames of the stack an uncaught exception reports to the renderer; 0:
    // uncaught exceptions are not reported.
    int uncaught_exception_stack_size() const { return uncaught_exception_stack_size_; }

    int NextBrowserId();
    int64_t NextFrameId();
    void AddBrowser(CefRefPtr<BrowserImpl> browser);
    void RemoveBrowser(int id);
    CefRefPtr<BrowserImpl> FindBrowser(int id);

    // Creates a page target for a new browser; returns its target and
    // session ids (paused before its first load) or false.
    bool CreateTarget(std::string& target_id, std::string& session_id);

  private:
    Runtime();
    ~Runtime();
    // Registers the threads under CEF's thread ids (null: removes them).
    void RegisterThreads(bool registered);
    bool Start(const CefSettings& settings, CefRefPtr<CefApp> app);
    // UI thread: waits for the engine, then connects.
    bool Connect();
    void Stop();
    void OnEvent(const std::string& method, const DevToolsMessage& message,
                 const std::string& session_id);
    void OnAttached(const DevToolsMessage& message);
    // Closes a new page target, paused before its first load, that no browser
    // takes, without letting that load reach the network.
    void DiscardPage(const NewPages::Pairing& page);
    // Reader thread: a document request paused engine-wide.
    void OnDocumentPaused(const DevToolsMessage& message);
    void AnswerDocuments(const std::vector<std::string>& request_ids, bool go_on);
    // UI thread: pairs new pages with the requests that opened them and asks
    // the openers' clients; a page that no browser takes is closed.
    void SettleNewPages();
    void SettleNewPage(const NewPages::Pairing& page);
    CefRefPtr<BrowserImpl> FindBySession(const std::string& session_id);
    CefRefPtr<BrowserImpl> FindByTarget(const std::string& target_id);

    // With multi_threaded_message_loop off the UI thread is the host's own,
    // running inside CefRunMessageLoop, as in CEF.
    const std::shared_ptr<TaskThread> ui_ = std::make_shared<TaskThread>(TaskThread::Kind::kUi);
    const std::shared_ptr<TaskThread> io_ = std::make_shared<TaskThread>(TaskThread::Kind::kIo);
    // CEF's file and process-launcher task ids: one sequence (thread) each.
    const std::shared_ptr<TaskThread> file_background_ =
        std::make_shared<TaskThread>(TaskThread::Kind::kIo);
    const std::shared_ptr<TaskThread> file_user_visible_ =
        std::make_shared<TaskThread>(TaskThread::Kind::kIo);
    const std::shared_ptr<TaskThread> file_user_blocking_ =
        std::make_shared<TaskThread>(TaskThread::Kind::kIo);
    const std::shared_ptr<TaskThread> process_launcher_ =
        std::make_shared<TaskThread>(TaskThread::Kind::kIo);
    EngineProcess engine_;
    EngineEndpoint endpoint_;
    DevToolsConnection connection_;
    RendererPool renderers_;
    // The engine's profile folder; temporary_profile_ too when it is removed
    // at the end.
    std::wstring profile_;
    std::wstring temporary_profile_;
    bool persist_session_cookies_ = false;
    std::string user_agent_;
    std::string accept_language_;
    int uncaught_exception_stack_size_ = 0;
    double device_scale_factor_ = 1;

    SystemMutex mutex_;
    std::map<int, CefRefPtr<BrowserImpl>> browsers_;
    NewPages new_pages_;
    int next_browser_id_ = 1;
    int64_t next_frame_id_ = 1;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_SRC_BROWSER_RUNTIME_H_
