// A page's script dialogs: the client's dialog handler first, else a native
// dialog box owned by the browser's top-level window, as CEF does.
#include "base/json_text.h"
#include "base/wide_text.h"
#include "browser/browser_impl.h"
#include "browser/runtime.h"
#include "browser/script_dialog.h"

namespace cef_standin {
namespace {

// The handler's answer to one dialog; the first Continue counts. As in CEF,
// the handler hears when the dialog closes, even when it answers at once.
class DialogCallback : public CefJSDialogCallback {
  public:
    DialogCallback(CefRefPtr<BrowserImpl> browser, CefRefPtr<CefJSDialogHandler> handler,
                   bool before_unload)
        : browser_(browser), handler_(handler), before_unload_(before_unload) {}

    void Continue(bool success, const CefString& user_input) override {
        const std::string input = user_input.ToString();
        TaskThread& ui = Runtime::Get()->ui();
        if (ui.IsCurrent()) {
            Run(success, input);
            return;
        }
        CefRefPtr<DialogCallback> self(this);
        ui.Post([self, success, input] { self->Run(success, input); });
    }

    // UI thread: the handler declined the dialog; a later Continue does
    // nothing. False when it had answered all the same.
    bool Disconnect() {
        if (used_) return false;
        used_ = true;
        handler_ = nullptr;
        return true;
    }

  private:
    void Run(bool success, const std::string& input) {
        if (used_) return;
        used_ = true;
        browser_->AnswerScriptDialog(success, input, before_unload_);
        if (!handler_) return;
        handler_->OnDialogClosed(browser_.get());
        handler_->OnResetDialogState(browser_.get());
    }

    CefRefPtr<BrowserImpl> browser_;
    // Null once the handler has declined the dialog.
    CefRefPtr<CefJSDialogHandler> handler_;
    const bool before_unload_;
    bool used_ = false;

    IMPLEMENT_REFCOUNTING(DialogCallback);
};

// scheme://host[:port] of |url|.
std::string OriginOf(const std::string& url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos) return "";
    const size_t path = url.find_first_of("/?#", scheme + 3);
    return url.substr(0, path);
}

}  // namespace

void BrowserImpl::OnScriptDialog(const std::string& type, const std::string& url,
                                 const std::string& message, const std::string& default_prompt) {
    struct Type {
        const char* engine;
        ScriptDialogKind kind;
        cef_jsdialog_type_t cef;
    };
    static const Type kTypes[] = {
        {"alert", ScriptDialogKind::kAlert, JSDIALOGTYPE_ALERT},
        {"confirm", ScriptDialogKind::kConfirm, JSDIALOGTYPE_CONFIRM},
        {"prompt", ScriptDialogKind::kPrompt, JSDIALOGTYPE_PROMPT},
        {"beforeunload", ScriptDialogKind::kBeforeUnload, JSDIALOGTYPE_CONFIRM},
    };
    const Type* found = &kTypes[0];
    for (const Type& t : kTypes) {
        if (type == t.engine) found = &t;
    }
    const bool before_unload = found->kind == ScriptDialogKind::kBeforeUnload;
    if (before_unload) {
        bool forced = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            forced = force_closing_;
        }
        if (forced) {
            AnswerScriptDialog(true, "", true);
            return;
        }
    }

    CefRefPtr<CefClient> client = this->client();
    if (CefRefPtr<CefJSDialogHandler> handler = client ? client->GetJSDialogHandler() : nullptr) {
        CefRefPtr<DialogCallback> callback = new DialogCallback(this, handler, before_unload);
        bool suppress = false;
        const bool handled =
            before_unload
                ? handler->OnBeforeUnloadDialog(this, "Is it OK to leave/reload this page?", false,
                                                callback.get())
                : handler->OnJSDialog(this, url, found->cef, Utf8ToWide(message),
                                      Utf8ToWide(default_prompt), callback.get(), suppress);
        if (handled || !callback->Disconnect()) return;
        if (suppress) {
            handler->OnResetDialogState(this);
            AnswerScriptDialog(false, "", false);
            return;
        }
    }

    if (!window_) {
        AnswerScriptDialog(before_unload, "", before_unload);
        return;
    }
    const ScriptDialogText text = ScriptDialogTexts(found->kind, OriginOf(url), Utf8ToWide(message),
                                                    Runtime::Get()->accept_language());
    std::wstring input = Utf8ToWide(default_prompt);
    const bool accepted = RunScriptDialog(GetAncestor(window_, GA_ROOT), text,
                                          found->kind == ScriptDialogKind::kPrompt, input);
    AnswerScriptDialog(accepted, WideToUtf8(input), before_unload);
}

void BrowserImpl::AnswerScriptDialog(bool accept, const std::string& input, bool before_unload) {
    if (before_unload && !accept) {
        // The page stays: a close that asked for the prompt is given up.
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = false;
    }
    session_->SendAsync("Page.handleJavaScriptDialog",
                        std::string("{\"accept\":") + (accept ? "true" : "false") +
                            ",\"promptText\":" + JsonQuote(input) + "}");
}

void BrowserImpl::CancelScriptDialogs() {
    if (window_) CancelScriptDialog(GetAncestor(window_, GA_ROOT));
}

}  // namespace cef_standin
