// Page events of a browser's session: frames, loads, dialogs and script
// contexts.
#include "browser_impl.h"
#include "json_text.h"
#include "runtime.h"

namespace cef_standin {

void BrowserImpl::Subscribe() {
    CefRefPtr<BrowserImpl> self(this);
    TaskThread& ui = Runtime::Get()->ui();
    session_->Subscribe("Fetch.requestPaused",
                        [self](const DevToolsMessage& m) { self->OnRequestPaused(m); });
    session_->Subscribe("Page.frameNavigated", [self, &ui](const DevToolsMessage& m) {
        auto document = m.document;
        ui.Post([self, document, m] {
            auto frame = m.value().FindMember("frame");
            if (frame != m.value().MemberEnd()) self->OnFrameNavigated(frame->value);
        });
    });
    session_->Subscribe("Page.frameStoppedLoading", [self, &ui](const DevToolsMessage& m) {
        const std::string frame_id = JsonGetString(m.value(), "frameId");
        ui.Post([self, frame_id] { self->OnFrameStoppedLoading(frame_id); });
    });
    session_->Subscribe("Page.frameDetached", [self, &ui](const DevToolsMessage& m) {
        if (JsonGetString(m.value(), "reason") == "swap") return;
        const std::string frame_id = JsonGetString(m.value(), "frameId");
        ui.Post([self, frame_id] { self->OnFrameDetached(frame_id); });
    });
    session_->Subscribe("Page.javascriptDialogOpening", [self, &ui](const DevToolsMessage& m) {
        const std::string type = JsonGetString(m.value(), "type");
        const std::string url = JsonGetString(m.value(), "url");
        const std::string message = JsonGetString(m.value(), "message");
        const std::string prompt = JsonGetString(m.value(), "defaultPrompt");
        ui.Post([self, type, url, message, prompt] {
            self->OnScriptDialog(type, url, message, prompt);
        });
    });
    session_->Subscribe("Page.javascriptDialogClosed", [self, &ui](const DevToolsMessage&) {
        ui.Post([self] { self->CancelScriptDialogs(); });
    });
    session_->Subscribe("Runtime.executionContextCreated", [self](const DevToolsMessage& m) {
        auto context = m.value().FindMember("context");
        if (context == m.value().MemberEnd()) return;
        auto aux = context->value.FindMember("auxData");
        if (aux == context->value.MemberEnd() || !JsonGetBool(aux->value, "isDefault")) return;
        const std::string frame_id = JsonGetString(aux->value, "frameId");
        if (CefRefPtr<FrameImpl> frame = self->FrameFor(frame_id)) {
            frame->SetExecutionContext(static_cast<int>(JsonGetInt(context->value, "id", 0)));
        }
    });
}

void BrowserImpl::OnFrameNavigated(const rapidjson::Value& frame_json) {
    const std::string id = JsonGetString(frame_json, "id");
    CefRefPtr<FrameImpl> frame = FrameFor(id);
    if (!frame) return;
    // An error page stands for the address that failed.
    std::string url = JsonGetString(frame_json, "unreachableUrl");
    if (url.empty())
        url = JsonGetString(frame_json, "url") + JsonGetString(frame_json, "urlFragment");
    frame->Update(url, JsonGetString(frame_json, "name"), JsonGetString(frame_json, "parentId"));
    frame->load_pending = true;
}

void BrowserImpl::OnFrameStoppedLoading(const std::string& frame_id) {
    CefRefPtr<FrameImpl> frame;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A page closing stops its loads without ending them, as in CEF.
        if (closing_) return;
        auto it = frames_.find(frame_id);
        if (it == frames_.end() || !it->second->load_pending) return;
        frame = it->second;
    }
    frame->load_pending = false;
    CefRefPtr<CefClient> client = this->client();
    CefRefPtr<CefLoadHandler> load = client ? client->GetLoadHandler() : nullptr;
    if (load) load->OnLoadEnd(this, frame.get(), frame->status);
}

void BrowserImpl::OnFrameDetached(const std::string& frame_id) {
    CefRefPtr<FrameImpl> frame;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = frames_.find(frame_id);
        if (it == frames_.end()) return;
        frame = it->second;
        frames_.erase(it);
    }
    Runtime::Get()->renderer().FrameGone(frame->GetIdentifier());
    frame->Invalidate();
}

void BrowserImpl::OnDocumentAnswered(const std::string& frame_id, int status,
                                     const std::string& error, const std::string& url) {
    CefRefPtr<FrameImpl> frame = FrameFor(frame_id);
    if (!frame) return;
    if (error.empty()) {
        frame->status = status;
        return;
    }
    CefRefPtr<CefClient> client = this->client();
    CefRefPtr<CefLoadHandler> load = client ? client->GetLoadHandler() : nullptr;
    if (!load) return;
    // The engine's reasons (Network.ErrorReason) and CEF's codes and texts.
    struct Reason {
        const char* engine;
        cef_errorcode_t code;
        const char* text;
    };
    static const Reason kReasons[] = {
        {"Aborted", ERR_ABORTED, "net::ERR_ABORTED"},
        {"ConnectionRefused", ERR_CONNECTION_REFUSED, "net::ERR_CONNECTION_REFUSED"},
        {"NameNotResolved", ERR_NAME_NOT_RESOLVED, "net::ERR_NAME_NOT_RESOLVED"},
        {"BlockedByClient", ERR_BLOCKED_BY_CLIENT, "net::ERR_BLOCKED_BY_CLIENT"},
        {"TimedOut", ERR_TIMED_OUT, "net::ERR_TIMED_OUT"},
        {"AccessDenied", ERR_ACCESS_DENIED, "net::ERR_ACCESS_DENIED"},
        {"ConnectionClosed", ERR_CONNECTION_CLOSED, "net::ERR_CONNECTION_CLOSED"},
        {"ConnectionReset", ERR_CONNECTION_RESET, "net::ERR_CONNECTION_RESET"},
        {"ConnectionAborted", ERR_CONNECTION_ABORTED, "net::ERR_CONNECTION_ABORTED"},
        {"ConnectionFailed", ERR_CONNECTION_FAILED, "net::ERR_CONNECTION_FAILED"},
        {"InternetDisconnected", ERR_INTERNET_DISCONNECTED, "net::ERR_INTERNET_DISCONNECTED"},
        {"AddressUnreachable", ERR_ADDRESS_UNREACHABLE, "net::ERR_ADDRESS_UNREACHABLE"},
    };
    cef_errorcode_t code = ERR_FAILED;
    std::string text = "net::ERR_FAILED";
    for (const Reason& reason : kReasons) {
        if (error == reason.engine) {
            code = reason.code;
            text = reason.text;
        }
    }
    load->OnLoadError(this, frame.get(), code, text, url);
}

}  // namespace cef_standin
