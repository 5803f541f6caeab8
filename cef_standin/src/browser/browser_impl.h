// CefBrowser and CefBrowserHost in the browser process: one page target of
// the engine shown in one window.
#ifndef CEF_STANDIN_SRC_BROWSER_BROWSER_IMPL_H_
#define CEF_STANDIN_SRC_BROWSER_BROWSER_IMPL_H_

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "browser/browser_view.h"
#include "browser/frame_impl.h"
#include "browser/renderer_host.h"
#include "browser_defaults.h"
#include "engine/devtools_session.h"
#include "include/cef_browser.h"
#include "include/cef_client.h"

namespace cef_standin {

class BrowserImpl : public BrowserDefaults, public BrowserHostDefaults {
  public:
    // UI thread: makes the window of |window_info| and attaches to the page
    // target |target_id|/|session_id| (paused before its first load), then
    // announces the browser and its main frame (to the renderer process with
    // |extra_info|), reports OnAfterCreated and, unless |url| is empty, loads
    // |url|. A page opened by script shares |opener_renderer|; null gives the
    // browser a renderer process of its own.
    static CefRefPtr<BrowserImpl> Create(const CefWindowInfo& window_info,
                                         CefRefPtr<CefClient> client, const std::string& url,
                                         const std::string& target_id,
                                         const std::string& session_id, bool is_popup,
                                         CefRefPtr<CefDictionaryValue> extra_info,
                                         std::shared_ptr<RendererHost> opener_renderer);

    // Loads |url| in the frame |frame_id|; asked before the page has started,
    // it replaces the first load.
    void Navigate(const std::string& url, const std::string& frame_id);

    // What a history entry's last commit was, as CefNavigationEntry tells.
    struct EntryRecord {
        cef_transition_type_t transition = TT_LINK;
        int status = 0;
        CefBaseTime completion_time;
    };

    // CefBrowser
    bool IsValid() override;
    CefRefPtr<CefBrowserHost> GetHost() override { return this; }
    int GetIdentifier() override { return id_; }
    bool IsSame(CefRefPtr<CefBrowser> that) override { return that.get() == this; }
    bool IsPopup() override { return is_popup_; }
    CefRefPtr<CefFrame> GetMainFrame() override;
    bool CanGoBack() override;
    void GoBack() override;
    bool CanGoForward() override;
    void GoForward() override;
    bool IsLoading() override;
    void Reload() override;
    void ReloadIgnoreCache() override;
    void StopLoad() override;
    bool HasDocument() override;
    CefRefPtr<CefFrame> GetFocusedFrame() override;
    CefRefPtr<CefFrame> GetFrame(int64 identifier) override;
    CefRefPtr<CefFrame> GetFrame(const CefString& name) override;
    size_t GetFrameCount() override;
    void GetFrameIdentifiers(std::vector<int64>& identifiers) override;
    void GetFrameNames(std::vector<CefString>& names) override;

    // CefBrowserHost
    CefRefPtr<CefBrowser> GetBrowser() override { return this; }
    void CloseBrowser(bool force_close) override;
    CefWindowHandle GetWindowHandle() override { return window_; }
    void GetNavigationEntries(CefRefPtr<CefNavigationEntryVisitor> visitor,
                              bool current_only) override;
    CefRefPtr<CefClient> GetClient() override { return client(); }
    CefRefPtr<CefRequestContext> GetRequestContext() override;
    void ShowDevTools(const CefWindowInfo& windowInfo, CefRefPtr<CefClient> client,
                      const CefBrowserSettings& settings,
                      const CefPoint& inspect_element_at) override;
    void CloseDevTools() override;
    bool HasDevTools() override;
    void SendMouseClickEvent(const CefMouseEvent& event, MouseButtonType type, bool mouse_up,
                             int click_count) override;
    void SendMouseMoveEvent(const CefMouseEvent& event, bool mouse_leave) override;
    void SendMouseWheelEvent(const CefMouseEvent& event, int delta_x, int delta_y) override;

    // For the runtime and the view.
    CefRefPtr<CefClient> client() {
        std::lock_guard<std::mutex> lock(mutex_);
        return client_;
    }
    DevToolsSession& session() { return *session_; }
    // The renderer process of the main frame's document (a document of
    // another site moves the browser to a process of its own).
    std::shared_ptr<RendererHost> renderer();
    const std::string& target_id() const { return session_->target_id(); }
    BrowserView* view() { return view_.get(); }
    // The frame with engine id |engine_id|, made when first seen.
    CefRefPtr<FrameImpl> FrameFor(const std::string& engine_id);
    CefRefPtr<FrameImpl> FindFrame(int64_t id);

    // Window procedure hooks (browser_window.cpp), UI thread.
    void OnWindowResized(int width, int height);
    void OnWindowDestroyed();
    // UI thread: the answer to a document request of |frame_id|, its status
    // or the engine's reason for failing it (Network.ErrorReason).
    void OnDocumentAnswered(const std::string& frame_id, int status, const std::string& error,
                            const std::string& url);
    // The engine dropped the page target (closed), UI thread.
    void OnTargetGone();
    // UI thread: a script dialog of the page (the engine's type, the
    // frame's address, its texts); answered by the client's dialog handler
    // or, as CEF does by default, by the user in a native dialog box.
    void OnScriptDialog(const std::string& type, const std::string& url, const std::string& message,
                        const std::string& default_prompt);
    // UI thread: ends a dialog box of the page still open, as cancelled (the
    // engine closed the dialog, or the page is gone).
    void CancelScriptDialogs();
    // Gives the page the answer to its dialog.
    void AnswerScriptDialog(bool accept, const std::string& input, bool before_unload);
    // Both the page and the window are gone: OnBeforeClose, then forget.
    void ReportClosed();

  private:
    BrowserImpl(int id, CefRefPtr<CefClient> client, bool is_popup);
    bool Attach(const std::string& target_id, const std::string& session_id);
    // Reader thread, as the main frame commits |url|: a document of another
    // site than the renderer's gets a renderer process of its own.
    void FollowSite(const std::string& url);
    // The browser is gone: its renderer may end.
    void ReleaseRenderer();
    // Closes the page target without unloading it.
    void CloseTarget();
    // UI thread: the first load was browsed; a close waiting for it goes on.
    void CloseAfterFirstBrowse();
    // UI thread: the page is gone and the window stays: DoClose decides.
    void AskDoClose();
    // Result handler of a close command: a refusal means the page is gone.
    static DevToolsConnection::ResultCallback GoneIfRefused(CefRefPtr<BrowserImpl> browser);
    // Reader thread: the page runs; its first load goes.
    void OnStarted();
    // Under mutex_.
    void SendNavigate(const std::string& url, const std::string& frame_id);
    void Subscribe();
    void OnRequestPaused(const DevToolsMessage& message);
    void ReserveRequest(const std::string& request_id, const std::string& kind,
                        const std::string& body, CefRefPtr<FrameImpl> frame);
    // A link clicked for another tab or window, as the page reported it
    // (|body|: address and the click's button and keys), in |frame|.
    void OnLinkClickedElsewhere(const std::string& body, CefRefPtr<FrameImpl> frame);
    void ResourceStage(const std::string& request_id, CefRefPtr<FrameImpl> frame,
                       CefRefPtr<class RequestImpl> request, bool is_navigation);
    // UI thread: moves one step through the session history (-1 back, 1
    // forward), when there is one.
    void GoToOffset(int offset);
    // UI thread: the main frame committed a navigation of |transition|: a
    // new entry, a history step or the same entry again.
    void OnMainFrameCommitted(cef_transition_type_t transition);
    // UI thread: the engine's session history, once the main frame's load
    // has ended (the engine knows the commit by then).
    void RefreshHistory();
    // Page events, UI thread.
    void OnFrameAttached(const std::string& frame_id, const std::string& parent_id);
    void OnFrameStartedLoading(const std::string& frame_id);
    void OnFrameNavigated(const rapidjson::Value& frame);
    void OnFrameStoppedLoading(const std::string& frame_id);
    // UI thread: every frame but the main one is gone (a new document's
    // commit, the close).
    void DetachSubFrames();
    // UI thread: gives a sub-frame without a name its unique one.
    void NameFrame(CefRefPtr<FrameImpl> frame);
    void OnNavigatedWithinDocument(const std::string& frame_id, const std::string& url);
    // UI thread: the current history entry's commit has ended.
    void RecordEntry(int64_t entry_id, cef_transition_type_t transition, int status);
    void OnFrameDetached(const std::string& frame_id);
    // UI thread: the client's frame handler hears of |frame| once.
    void AnnounceFrame(CefRefPtr<FrameImpl> frame);
    // UI thread: OnLoadingStateChange when the state differs from the last
    // one reported.
    void ReportLoadingState(bool is_loading);
    // UI thread: |frame| (no longer among the browser's frames) is gone, for
    // the renderer and the client's frame handler.
    void DetachFrame(CefRefPtr<FrameImpl> frame);
    void Finish();
    // UI thread: hides the page (its engine window minimized) or shows it.
    void SetHidden(bool hidden);

    const int id_;
    // Released once the close is reported, so that no reference to the
    // client's objects outlives the browser (CEF checks this at shutdown).
    CefRefPtr<CefClient> client_;
    const bool is_popup_;
    HWND window_ = nullptr;
    // The window has no size: the page is hidden (UI thread).
    bool hidden_ = false;
    std::unique_ptr<DevToolsSession> session_;
    std::mutex renderer_mutex_;
    std::shared_ptr<RendererHost> renderer_;  // guarded by renderer_mutex_
    std::string renderer_site_;               // guarded by renderer_mutex_
    bool renderer_released_ = false;          // guarded by renderer_mutex_
    CefRefPtr<CefDictionaryValue> extra_info_;
    std::unique_ptr<BrowserView> view_;

    std::mutex mutex_;
    std::map<std::string, CefRefPtr<FrameImpl>> frames_;
    // Navigation state as last reported to the client.
    bool is_loading_ = false;
    bool loading_reported_ = false;
    bool can_go_back_ = false;
    bool can_go_forward_ = false;
    bool has_document_ = false;
    // The session history: the engine's entry ids as of the last load that
    // ended, the current entry's index and the number of entries.
    std::vector<int64_t> history_;
    int history_index_ = -1;
    int history_size_ = 0;
    // UI thread: frames loading now (engine ids); the transition each
    // history entry was committed with, for going back or forward to it.
    std::set<std::string> loading_frames_;
    std::map<int64_t, cef_transition_type_t> entry_transitions_;
    // UI thread: each history entry's last commit, for its navigation entry.
    std::map<int64_t, EntryRecord> entry_records_;
    // UI thread: the step of the history navigation under way; the
    // transition of the main frame's last commit.
    int pending_offset_ = 0;
    cef_transition_type_t committed_transition_ = TT_LINK;
    CefRefPtr<BrowserImpl> devtools_;
    // The page waits until resumed; then its first load, the last one asked.
    bool started_ = false;
    std::string first_url_;
    // UI thread: the first load has not reached OnBeforeBrowse yet; an
    // ordinary close asked meanwhile waits for it.
    bool first_browse_pending_ = false;
    bool close_after_first_browse_ = false;
    bool closing_ = false;
    // A forced close is under way: the page's before-unload prompt is
    // accepted without asking, as in CEF.
    bool force_closing_ = false;
    bool closed_ = false;
    bool target_gone_ = false;
    bool window_gone_ = false;

  private:
    IMPLEMENT_REFCOUNTING(BrowserImpl);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_SRC_BROWSER_BROWSER_IMPL_H_
