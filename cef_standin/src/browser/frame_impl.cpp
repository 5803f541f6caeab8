#include "browser/frame_impl.h"

#include "base/json_text.h"
#include "browser/browser_impl.h"
#include "browser/runtime.h"

namespace cef_standin {

FrameImpl::FrameImpl(BrowserImpl* browser, int64_t id, std::string engine_id, bool is_main)
    : browser_(browser),
      browser_impl_(browser),
      id_(id),
      engine_id_(std::move(engine_id)),
      is_main_(is_main) {}

bool FrameImpl::IsValid() {
    std::lock_guard<std::mutex> lock(mutex_);
    return valid_;
}

void FrameImpl::LoadURL(const CefString& url) {
    if (!IsValid()) return;
    // As CEF loads an address typed by the user.
    ExpectTransition(static_cast<cef_transition_type_t>(TT_EXPLICIT | TT_DIRECT_LOAD_FLAG));
    browser_impl_->Navigate(url.ToString(), engine_id_);
}

bool FrameImpl::IsFocused() {
    CefRefPtr<CefFrame> focused = browser_impl_->GetFocusedFrame();
    return focused && focused->GetIdentifier() == id_;
}

void FrameImpl::ExecuteJavaScript(const CefString& code, const CefString& script_url, int) {
    std::string source = code.ToString();
    if (!script_url.empty()) {
        source += "\n//# sourceURL=" + script_url.ToString();
    }
    Evaluate(source, false);
}

void FrameImpl::ExecuteWithUserGesture(const std::string& code) { Evaluate(code, true); }

void FrameImpl::Evaluate(const std::string& source, bool user_gesture) {
    int context_id = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!valid_) return;
        context_id = context_id_;
    }
    // The main frame's default context is the target's default; another
    // frame needs its context to be known.
    if (!is_main_ && context_id == 0) return;
    std::string params = "{\"expression\":" + JsonQuote(source);
    if (!is_main_) params += ",\"contextId\":" + std::to_string(context_id);
    if (user_gesture) params += ",\"userGesture\":true";
    browser_impl_->session().SendAsync("Runtime.evaluate", params + "}");
}

void FrameImpl::GetSource(CefRefPtr<CefStringVisitor> visitor) {
    // The document's markup, as Blink serialises a document: its doctype,
    // then its element.
    VisitString(
        "(function () {"
        "  var type = document.doctype, root = document.documentElement;"
        "  return (type ? new XMLSerializer().serializeToString(type) : '') +"
        "         (root ? root.outerHTML : '');"
        "})()",
        visitor);
}

void FrameImpl::GetText(CefRefPtr<CefStringVisitor> visitor) {
    VisitString("document.body ? document.body.innerText : ''", visitor);
}

void FrameImpl::VisitString(const std::string& expression, CefRefPtr<CefStringVisitor> visitor) {
    int context_id = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!valid_ || !visitor) return;
        context_id = context_id_;
    }
    std::string params = "{\"expression\":" + JsonQuote(expression) + ",\"returnByValue\":true";
    if (!is_main_ && context_id != 0) params += ",\"contextId\":" + std::to_string(context_id);
    browser_impl_->session().SendAsync(
        "Runtime.evaluate", params + "}", [visitor](const DevToolsMessage& answer) {
            std::string text;
            auto result = answer.value().FindMember("result");
            if (answer.ok && result != answer.value().MemberEnd())
                text = JsonGetString(result->value, "value");
            if (Runtime* runtime = Runtime::Get())
                runtime->ui().Post([visitor, text] { visitor->Visit(text); });
        });
}

void FrameImpl::ExpectTransition(cef_transition_type_t transition) {
    std::lock_guard<std::mutex> lock(mutex_);
    transition_ = transition;
    transition_known_ = true;
}

void FrameImpl::ExpectTransitionForReason(const std::string& reason) {
    const bool by_user =
        reason == "anchorClick" || reason == "formSubmissionGet" || reason == "formSubmissionPost";
    cef_transition_type_t transition = TT_LINK;
    if (!is_main_) {
        transition = by_user ? TT_MANUAL_SUBFRAME : TT_AUTO_SUBFRAME;
    } else if (reason == "formSubmissionGet" || reason == "formSubmissionPost") {
        transition = TT_FORM_SUBMIT;
    } else if (reason == "reload") {
        transition = TT_RELOAD;
    }
    ExpectTransition(transition);
}

cef_transition_type_t FrameImpl::transition() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (transition_known_) return transition_;
    // A navigation nobody asked for: a popup's first load is a link, a
    // sub-frame's is its parent's doing.
    return is_main_ ? TT_LINK : TT_AUTO_SUBFRAME;
}

cef_transition_type_t FrameImpl::TakeTransition() {
    const cef_transition_type_t committed = transition();
    std::lock_guard<std::mutex> lock(mutex_);
    transition_known_ = false;
    user_gesture_ = false;
    return committed;
}

void FrameImpl::MarkUserGesture() {
    std::lock_guard<std::mutex> lock(mutex_);
    user_gesture_ = true;
}

bool FrameImpl::user_gesture() {
    std::lock_guard<std::mutex> lock(mutex_);
    return user_gesture_;
}

CefString FrameImpl::GetName() {
    std::lock_guard<std::mutex> lock(mutex_);
    return name_.empty() ? unique_name_ : name_;
}

void FrameImpl::SetUniqueName(const std::string& unique_name) {
    std::lock_guard<std::mutex> lock(mutex_);
    unique_name_ = unique_name;
}

CefRefPtr<CefFrame> FrameImpl::GetParent() {
    std::string parent = parent_engine_id();
    if (parent.empty()) return nullptr;
    return browser_impl_->FrameFor(parent);
}

CefString FrameImpl::GetURL() {
    std::lock_guard<std::mutex> lock(mutex_);
    return url_;
}

CefRefPtr<CefBrowser> FrameImpl::GetBrowser() {
    std::lock_guard<std::mutex> lock(mutex_);
    return browser_;
}

void FrameImpl::SendProcessMessage(CefProcessId target_process,
                                   CefRefPtr<CefProcessMessage> message) {
    if (target_process != PID_RENDERER || !message || !IsValid()) return;
    browser_impl_->renderer()->SendMessage(browser_impl_->GetIdentifier(), id_, message);
}

void FrameImpl::Update(const std::string& url, const std::string& name,
                       const std::string& parent_id) {
    std::lock_guard<std::mutex> lock(mutex_);
    url_ = url;
    name_ = name;
    if (!parent_id.empty()) parent_id_ = parent_id;
}

void FrameImpl::SetURL(const std::string& url) {
    std::lock_guard<std::mutex> lock(mutex_);
    url_ = url;
}

std::string FrameImpl::parent_engine_id() {
    std::lock_guard<std::mutex> lock(mutex_);
    return parent_id_;
}

void FrameImpl::SetExecutionContext(int context_id) {
    std::lock_guard<std::mutex> lock(mutex_);
    context_id_ = context_id;
}

int FrameImpl::execution_context() {
    std::lock_guard<std::mutex> lock(mutex_);
    return context_id_;
}

void FrameImpl::Invalidate() {
    CefRefPtr<CefBrowser> browser;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        valid_ = false;
        browser.swap(browser_);
    }
}

}  // namespace cef_standin

void CefExecuteJavaScriptWithUserGestureForTests(CefRefPtr<CefFrame> frame,
                                                 const CefString& javascript) {
    cef_standin::Runtime* runtime = cef_standin::Runtime::Get();
    CefRefPtr<CefBrowser> owner = frame ? frame->GetBrowser() : nullptr;
    CefRefPtr<cef_standin::BrowserImpl> browser =
        runtime && owner ? runtime->FindBrowser(owner->GetIdentifier()) : nullptr;
    CefRefPtr<cef_standin::FrameImpl> own =
        browser ? browser->FindFrame(frame->GetIdentifier()) : nullptr;
    if (own) own->ExecuteWithUserGesture(javascript.ToString());
}
