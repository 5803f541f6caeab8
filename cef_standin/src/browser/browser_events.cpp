// Page events of a browser's session: frames, loads, dialogs and script
// contexts.
#include "base/json_text.h"
#include "browser/browser_impl.h"
#include "browser/page_evaluation.h"
#include "browser/runtime.h"

namespace cef_standin {

void BrowserImpl::Subscribe() {
    CefRefPtr<BrowserImpl> self(this);
    TaskThread& ui = Runtime::Get()->ui();
    session_->Subscribe("Fetch.requestPaused",
                        [self](const DevToolsMessage& m) { self->OnRequestPaused(m); });
    session_->Subscribe("Page.frameAttached", [self, &ui](const DevToolsMessage& m) {
        const std::string frame_id = JsonGetString(m.value(), "frameId");
        const std::string parent_id = JsonGetString(m.value(), "parentFrameId");
        ui.Post([self, frame_id, parent_id] { self->OnFrameAttached(frame_id, parent_id); });
    });
    // Read on the reader thread, so the transition is known before the
    // navigation's request is paused.
    session_->Subscribe("Page.frameRequestedNavigation", [self](const DevToolsMessage& m) {
        if (JsonGetString(m.value(), "disposition") != "currentTab") return;
        if (CefRefPtr<FrameImpl> frame = self->FrameFor(JsonGetString(m.value(), "frameId")))
            frame->ExpectTransitionForReason(JsonGetString(m.value(), "reason"));
    });
    session_->Subscribe("Page.frameStartedLoading", [self, &ui](const DevToolsMessage& m) {
        const std::string frame_id = JsonGetString(m.value(), "frameId");
        ui.Post([self, frame_id] { self->OnFrameStartedLoading(frame_id); });
    });
    session_->Subscribe("Page.frameNavigated", [self, &ui](const DevToolsMessage& m) {
        // Before the new document's first script asks for its context.
        auto committed = m.value().FindMember("frame");
        if (committed != m.value().MemberEnd() &&
            JsonGetString(committed->value, "parentId").empty() &&
            JsonGetString(committed->value, "unreachableUrl").empty()) {
            self->FollowSite(JsonGetString(committed->value, "url"));
        }
        auto document = m.document;
        ui.Post([self, document, m] {
            auto frame = m.value().FindMember("frame");
            if (frame != m.value().MemberEnd()) self->OnFrameNavigated(frame->value);
        });
    });
    session_->Subscribe("Page.navigatedWithinDocument", [self, &ui](const DevToolsMessage& m) {
        const std::string frame_id = JsonGetString(m.value(), "frameId");
        const std::string url = JsonGetString(m.value(), "url");
        ui.Post([self, frame_id, url] { self->OnNavigatedWithinDocument(frame_id, url); });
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
    // A native function called while its page goes away (page_bootstrap).
    session_->Subscribe("Runtime.bindingCalled", [self](const DevToolsMessage& m) {
        if (JsonGetString(m.value(), "name") != "__cefStandinLeaving") return;
        const std::string payload = JsonGetString(m.value(), "payload");
        if (!IsPageJsonValue(payload) || payload.front() != '{') return;
        self->renderer()->Request("{\"t\":\"call\",\"page\":" + payload + "}",
                                  [](const std::string&) {});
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
    ReportUncaughtExceptions(self);
}

void BrowserImpl::DetachSubFrames() {
    std::vector<CefRefPtr<FrameImpl>> sub_frames;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = frames_.begin(); it != frames_.end();) {
            if (it->second->IsMain()) {
                ++it;
                continue;
            }
            sub_frames.push_back(it->second);
            loading_frames_.erase(it->first);
            it = frames_.erase(it);
        }
    }
    for (const auto& frame : sub_frames) DetachFrame(frame);
}

void BrowserImpl::NameFrame(CefRefPtr<FrameImpl> frame) {
    const std::string parent_id = frame->parent_engine_id();
    if (frame->IsMain() || parent_id.empty()) return;
    if (frame->sibling_index < 0) {
        int earlier = 0;
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& entry : frames_) {
            if (entry.second->sibling_index >= 0 && entry.second->parent_engine_id() == parent_id)
                ++earlier;
        }
        frame->sibling_index = earlier;
    }
    // "<!--framePath /" with "/<name>" of each ancestor below the main
    // frame, outermost first, then "/<!--frame<index>-->-->".
    std::string path = "/<!--frame" + std::to_string(frame->sibling_index) + "-->-->";
    for (CefRefPtr<CefFrame> ancestor = frame->GetParent(); ancestor && !ancestor->IsMain();
         ancestor = ancestor->GetParent()) {
        path = "/" + ancestor->GetName().ToString() + path;
    }
    frame->SetUniqueName("<!--framePath /" + path);
}

void BrowserImpl::AnnounceFrame(CefRefPtr<FrameImpl> frame) {
    NameFrame(frame);
    if (frame->announced || !frame->IsValid()) return;
    frame->announced = true;
    CefRefPtr<CefClient> client = this->client();
    CefRefPtr<CefFrameHandler> handler = client ? client->GetFrameHandler() : nullptr;
    if (!handler) return;
    handler->OnFrameCreated(this, frame.get());
    handler->OnFrameAttached(this, frame.get(), false);
}

void BrowserImpl::OnFrameAttached(const std::string& frame_id, const std::string& parent_id) {
    CefRefPtr<FrameImpl> frame = FrameFor(frame_id);
    if (!frame) return;
    frame->Update(frame->GetURL(), frame->GetName(), parent_id);
    AnnounceFrame(frame);
}

void BrowserImpl::OnFrameStartedLoading(const std::string& frame_id) {
    if (!FrameFor(frame_id)) return;
    loading_frames_.insert(frame_id);
    ReportLoadingState(true);
}

void BrowserImpl::OnFrameNavigated(const rapidjson::Value& frame_json) {
    const std::string id = JsonGetString(frame_json, "id");
    CefRefPtr<FrameImpl> frame = FrameFor(id);
    if (!frame) return;
    // An error page stands for the address that failed; where no answer
    // came, OnLoadError has told of it, so its commit is no load start.
    const std::string unreachable = JsonGetString(frame_json, "unreachableUrl");
    const std::string url = unreachable.empty() ? JsonGetString(frame_json, "url") +
                                                      JsonGetString(frame_json, "urlFragment")
                                                : unreachable;
    frame->Update(url, JsonGetString(frame_json, "name"), JsonGetString(frame_json, "parentId"));
    AnnounceFrame(frame);
    // A commit is a load under way, whether or not its start was reported.
    loading_frames_.insert(id);
    ReportLoadingState(true);
    const cef_transition_type_t transition = frame->TakeTransition();
    if (frame->IsMain()) {
        // A new document's frames attach after its commit: any left are the
        // previous document's, which the engine may not report gone when the
        // document moved to another process.
        DetachSubFrames();
        OnMainFrameCommitted(transition);
        bool back = false;
        bool forward = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            has_document_ = true;
            back = can_go_back_;
            forward = can_go_forward_;
        }
        // The renderer sees a load begin at its commit, with the history
        // that includes it.
        renderer()->LoadingStateChanged(id_, true, back, forward, url);
    }
    frame->load_pending = true;
    if (!unreachable.empty() && frame->status == 0) return;
    CefRefPtr<CefFrame> parent = frame->GetParent();
    renderer()->LoadStarted(id_, frame->GetIdentifier(), url, frame->GetName(),
                            parent ? parent->GetIdentifier() : 0);
    CefRefPtr<CefClient> client = this->client();
    CefRefPtr<CefLoadHandler> load = client ? client->GetLoadHandler() : nullptr;
    if (load) load->OnLoadStart(this, frame.get(), transition);
}

void BrowserImpl::OnNavigatedWithinDocument(const std::string& frame_id, const std::string& url) {
    CefRefPtr<FrameImpl> frame = FrameFor(frame_id);
    if (!frame) return;
    // As in CEF: no load events, only the address changes.
    frame->SetURL(url);
}

void BrowserImpl::OnFrameStoppedLoading(const std::string& frame_id) {
    CefRefPtr<FrameImpl> frame;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A page closing stops its loads without ending them, as in CEF.
        if (closing_) return;
        auto it = frames_.find(frame_id);
        if (it != frames_.end()) frame = it->second;
    }
    // The history includes the load before its end is reported.
    if (frame && frame->IsMain()) RefreshHistory();
    if (frame && frame->load_pending) {
        frame->load_pending = false;
        const std::string url = frame->GetURL();
        renderer()->LoadEnded(id_, frame->GetIdentifier(), url, frame->status);
        CefRefPtr<CefClient> client = this->client();
        CefRefPtr<CefLoadHandler> load = client ? client->GetLoadHandler() : nullptr;
        if (load) load->OnLoadEnd(this, frame.get(), frame->status);
    }
    loading_frames_.erase(frame_id);
    if (loading_frames_.empty()) ReportLoadingState(false);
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
    DetachFrame(frame);
    loading_frames_.erase(frame_id);
    if (loading_frames_.empty()) ReportLoadingState(false);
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
