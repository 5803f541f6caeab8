// CefFrame in the browser process: one frame of a page target, known by the
// engine's frame id.
#ifndef CEF_STANDIN_SRC_BROWSER_FRAME_IMPL_H_
#define CEF_STANDIN_SRC_BROWSER_FRAME_IMPL_H_

#include <mutex>
#include <string>

#include "frame_defaults.h"
#include "include/cef_frame.h"
#include "include/cef_urlrequest.h"
#include "include/cef_v8.h"

namespace cef_standin {

class BrowserImpl;

class FrameImpl : public FrameDefaults {
  public:
    FrameImpl(BrowserImpl* browser, int64_t id, std::string engine_id, bool is_main);

    bool IsValid() override;
    void LoadURL(const CefString& url) override;
    void ExecuteJavaScript(const CefString& code, const CefString& script_url,
                           int start_line) override;
    bool IsMain() override { return is_main_; }
    bool IsFocused() override;
    CefString GetName() override;
    int64_t GetIdentifier() override { return id_; }
    CefRefPtr<CefFrame> GetParent() override;
    CefString GetURL() override;
    CefRefPtr<CefBrowser> GetBrowser() override;
    CefRefPtr<CefV8Context> GetV8Context() override { return nullptr; }
    void GetSource(CefRefPtr<CefStringVisitor> visitor) override;
    void GetText(CefRefPtr<CefStringVisitor> visitor) override;
    void SendProcessMessage(CefProcessId target_process,
                            CefRefPtr<CefProcessMessage> message) override;

    const std::string& engine_id() const { return engine_id_; }
    void Update(const std::string& url, const std::string& name, const std::string& parent_id);
    // A navigation within the document (a fragment, the history API).
    void SetURL(const std::string& url);
    std::string parent_engine_id();
    void SetExecutionContext(int context_id);
    // The engine's id of the frame's script context; 0 while unknown.
    int execution_context();
    // Runs |code| in the frame as if the user had acted (a user gesture).
    void ExecuteWithUserGesture(const std::string& code);
    // The transition of the navigation the frame starts next, as asked for
    // (LoadURL, history, reload) or as the page asked for it (the engine's
    // reason); read by the request handlers' requests.
    void ExpectTransition(cef_transition_type_t transition);
    // The engine's reason for a navigation the page asked for
    // (Page.frameRequestedNavigation).
    void ExpectTransitionForReason(const std::string& reason);
    cef_transition_type_t transition();
    // The user started the frame's next navigation (a click on a link).
    void MarkUserGesture();
    bool user_gesture();
    // The navigation committed: its transition, and a fresh start for the
    // next one.
    cef_transition_type_t TakeTransition();
    // Ends the frame's life; the browser reference goes with it.
    void Invalidate();

    // Load bookkeeping, UI thread only.
    int status = 0;
    bool load_pending = false;
    // The client's frame handler has heard of the frame.
    bool announced = false;
    // Its place among its parent's children, once named (-1 before).
    int sibling_index = -1;
    // The name of a sub-frame without one of its own, made from its place
    // in the frame tree as Blink makes it; GetName answers it.
    void SetUniqueName(const std::string& unique_name);

  private:
    void Evaluate(const std::string& source, bool user_gesture);
    // Gives |visitor| the string |expression| yields in the frame's document
    // (empty when it yields none), on the UI thread.
    void VisitString(const std::string& expression, CefRefPtr<CefStringVisitor> visitor);

    std::mutex mutex_;
    CefRefPtr<CefBrowser> browser_;
    BrowserImpl* browser_impl_;
    const int64_t id_;
    const std::string engine_id_;
    const bool is_main_;
    std::string url_;
    std::string name_;
    std::string unique_name_;
    std::string parent_id_;
    int context_id_ = 0;
    bool transition_known_ = false;
    bool user_gesture_ = false;
    cef_transition_type_t transition_ = TT_LINK;
    bool valid_ = true;

  private:
    IMPLEMENT_REFCOUNTING(FrameImpl);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_SRC_BROWSER_FRAME_IMPL_H_
