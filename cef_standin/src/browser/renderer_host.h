// Browser side of the renderer process: starts it from the host executable,
// announces new script contexts to it, forwards page calls of native
// functions, and takes the process messages it sends.
#ifndef CEF_STANDIN_SRC_BROWSER_RENDERER_HOST_H_
#define CEF_STANDIN_SRC_BROWSER_RENDERER_HOST_H_

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "base/pipe_channel.h"
#include "include/cef_process_message.h"

namespace cef_standin {

// Always owned by a shared_ptr: answers the engine gives later hold it weakly.
class RendererHost : public std::enable_shared_from_this<RendererHost> {
  public:
    // Answer text for the page; empty when the renderer is gone.
    using ReplyCallback = std::function<void(const std::string&)>;

    RendererHost() = default;
    ~RendererHost() { Stop(); }
    RendererHost(const RendererHost&) = delete;
    RendererHost& operator=(const RendererHost&) = delete;

    // Starts |program| (the host executable unless set) as the renderer.
    bool Launch(const std::wstring& program);
    // Waits for the renderer started by Launch to take its pipe; later calls
    // (from any thread) wait for the first one's answer.
    bool Connect();
    // Closes the pipe, which ends the renderer process, without waiting.
    void Disconnect();
    // Ends the renderer process and waits for it.
    void Stop();

    // |request_json| is a message object without its "id"; |reply| runs on
    // the reader thread with the renderer's answer.
    void Request(const std::string& request_json, ReplyCallback reply);
    void SendMessage(int browser_id, int64_t frame_id, CefRefPtr<CefProcessMessage> message);
    void FrameGone(int64_t frame_id);
    // A browser and its main frame, with the client's |extra_info| (may be
    // null); it precedes every other message about the browser.
    void BrowserCreated(int browser_id, int64_t main_frame_id, bool is_popup,
                        CefRefPtr<CefDictionaryValue> extra_info);
    void BrowserGone(int browser_id);
    // An uncaught exception of a frame's page: the engine's ExceptionDetails
    // (|details_json|), of whose stack the first |stack_size| frames count.
    void UncaughtException(int browser_id, int64_t frame_id, const std::string& details_json,
                           int stack_size);
    // Load events for the render-process handler's load handler.
    // |main_url| is the main frame's address as the state changes.
    void LoadingStateChanged(int browser_id, bool is_loading, bool can_go_back, bool can_go_forward,
                             const std::string& main_url);
    // |name| is the frame's (its unique one when it has none); |parent_id| is
    // 0 for the main frame.
    void LoadStarted(int browser_id, int64_t frame_id, const std::string& url,
                     const std::string& name, int64_t parent_id);
    void LoadEnded(int browser_id, int64_t frame_id, const std::string& url, int status);

  private:
    void ReadLoop();
    void Handle(const std::string& text);

    PipeChannel channel_;
    HANDLE process_ = nullptr;
    std::thread reader_;
    std::mutex connect_mutex_;
    bool connect_tried_ = false;  // guarded by connect_mutex_
    bool connected_ = false;      // guarded by connect_mutex_
    std::mutex mutex_;
    std::map<int64_t, ReplyCallback> pending_;
    int64_t next_id_ = 1;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_SRC_BROWSER_RENDERER_HOST_H_
