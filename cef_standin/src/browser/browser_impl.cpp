#include "browser/browser_impl.h"

#include "base/json_text.h"
#include "base/wide_text.h"
#include "browser/browser_window.h"
#include "browser/page_bootstrap.h"
#include "browser/renderer_site.h"
#include "browser/resource_load.h"
#include "browser/runtime.h"

namespace cef_standin {

CefRefPtr<BrowserImpl> BrowserImpl::Create(const CefWindowInfo& window_info,
                                           CefRefPtr<CefClient> client, const std::string& url,
                                           const std::string& target_id,
                                           const std::string& session_id, bool is_popup,
                                           CefRefPtr<CefDictionaryValue> extra_info,
                                           std::shared_ptr<RendererHost> opener_renderer) {
    Runtime* runtime = Runtime::Get();
    CefRefPtr<BrowserImpl> browser = new BrowserImpl(runtime->NextBrowserId(), client, is_popup);
    if (opener_renderer) {
        runtime->renderers().Share(opener_renderer);
        browser->renderer_ = std::move(opener_renderer);
    } else {
        browser->renderer_ = runtime->renderers().Take();
    }
    if (browser->renderer_) browser->window_ = CreateBrowserWindow(window_info, browser.get());
    if (!browser->window_ || !browser->Attach(target_id, session_id)) {
        if (browser->window_) {
            DetachBrowserWindow(browser->window_);
            DestroyWindow(browser->window_);
        }
        if (browser->renderer_) runtime->renderers().Release(browser->renderer_);
        runtime->connection().SendAsync("Target.closeTarget",
                                        "{\"targetId\":" + JsonQuote(target_id) + "}", "", nullptr);
        return nullptr;
    }
    browser->view_ = CreateBrowserView(*browser);
    // The view brings the page to the front, which shows its engine window.
    if (browser->hidden_) browser->SetHidden(true);
    browser->first_url_ = url;
    // Only network addresses are sure to come by OnBeforeBrowse as requests.
    browser->first_browse_pending_ = SiteOf(url).compare(0, 4, "http") == 0;
    runtime->AddBrowser(browser);
    // As in CEF: the renderer hears of the browser before any of its
    // documents, and the main frame is the browser's before OnAfterCreated.
    CefRefPtr<FrameImpl> main = browser->FrameFor(target_id);
    if (!url.empty()) {
        main->ExpectTransition(
            static_cast<cef_transition_type_t>(TT_EXPLICIT | TT_DIRECT_LOAD_FLAG));
    }
    browser->extra_info_ = extra_info;
    browser->renderer_->BrowserCreated(browser->id_, main->GetIdentifier(), is_popup, extra_info);
    CefRefPtr<CefFrameHandler> frame_handler = client ? client->GetFrameHandler() : nullptr;
    main->announced = true;
    if (frame_handler) {
        frame_handler->OnFrameCreated(browser.get(), main.get());
        frame_handler->OnMainFrameChanged(browser.get(), nullptr, main.get());
    }
    if (CefRefPtr<CefLifeSpanHandler> life_span = client ? client->GetLifeSpanHandler() : nullptr) {
        life_span->OnAfterCreated(browser.get());
    }
    if (frame_handler) frame_handler->OnFrameAttached(browser.get(), main.get(), false);
    // The page's own agents (Page, Runtime) apply the commands sent in Attach
    // only once the page runs, in order; loading before their answers could
    // commit the document before Page events are on, and its load would go
    // unreported. The resume command's answer comes after theirs.
    browser->session().SendAsync("Runtime.runIfWaitingForDebugger", "",
                                 [browser](const DevToolsMessage&) { browser->OnStarted(); });
    return browser;
}

void BrowserImpl::OnStarted() {
    std::lock_guard<std::mutex> lock(mutex_);
    started_ = true;
    if (!first_url_.empty()) SendNavigate(first_url_, target_id());
    first_url_.clear();
}

void BrowserImpl::Navigate(const std::string& url, const std::string& frame_id) {
    // Sent under the lock, so loads reach the engine in the order asked.
    std::lock_guard<std::mutex> lock(mutex_);
    if (!started_) {
        first_url_ = url;
        return;
    }
    SendNavigate(url, frame_id);
}

void BrowserImpl::SendNavigate(const std::string& url, const std::string& frame_id) {
    session_->SendAsync("Page.navigate",
                        "{\"url\":" + JsonQuote(url) + ",\"frameId\":" + JsonQuote(frame_id) + "}");
}

BrowserImpl::BrowserImpl(int id, CefRefPtr<CefClient> client, bool is_popup)
    : id_(id), client_(client), is_popup_(is_popup) {}

bool BrowserImpl::Attach(const std::string& target_id, const std::string& session_id) {
    Runtime* runtime = Runtime::Get();
    session_ = std::make_unique<DevToolsSession>(&runtime->connection(), session_id, target_id);
    Subscribe();
    RECT client_rect{};
    GetClientRect(window_, &client_rect);
    const std::string agent = "{\"userAgent\":" + JsonQuote(runtime->user_agent()) +
                              ",\"acceptLanguage\":" + JsonQuote(runtime->accept_language()) + "}";
    // Every request is paused before it is sent; documents again when their
    // answer arrives, for the load's status or error. The Network domain
    // would tell the same, but its events for every request cost the engine
    // more than the interception itself.
    const std::string patterns =
        "{\"patterns\":[{\"urlPattern\":\"*\",\"requestStage\":\"Request\"},"
        "{\"urlPattern\":\"*\",\"resourceType\":\"Document\",\"requestStage\":\"Response\"}]}";
    const std::string bootstrap = "{\"source\":" + JsonQuote(PageBootstrapScript()) + "}";
    // Fetch is the browser's: its answer means requests are intercepted.
    session_->SendAsync("Page.enable", "");
    session_->SendAsync("Runtime.enable", "");
    session_->SendAsync("Emulation.setUserAgentOverride", agent);
    session_->SendAsync("Runtime.addBinding", "{\"name\":\"__cefStandinLeaving\"}");
    session_->SendAsync("Page.addScriptToEvaluateOnNewDocument", bootstrap);
    OnWindowResized(client_rect.right - client_rect.left, client_rect.bottom - client_rect.top);
    return session_->Send("Fetch.enable", patterns).ok;
}

bool BrowserImpl::IsValid() {
    std::lock_guard<std::mutex> lock(mutex_);
    return !closed_;
}

CefRefPtr<CefFrame> BrowserImpl::GetMainFrame() { return FrameFor(target_id()); }

CefRefPtr<FrameImpl> BrowserImpl::FrameFor(const std::string& engine_id) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = frames_.find(engine_id);
    if (it != frames_.end()) return it->second;
    if (closed_) return nullptr;
    CefRefPtr<FrameImpl> frame = new FrameImpl(this, Runtime::Get()->NextFrameId(), engine_id,
                                               engine_id == session_->target_id());
    frames_[engine_id] = frame;
    return frame;
}

CefRefPtr<CefFrame> BrowserImpl::GetFocusedFrame() {
    // The main frame is focused by default, as in CEF; focus in sub-frames is
    // not followed.
    return GetMainFrame();
}

CefRefPtr<CefFrame> BrowserImpl::GetFrame(int64 identifier) { return FindFrame(identifier); }

CefRefPtr<CefFrame> BrowserImpl::GetFrame(const CefString& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& entry : frames_) {
        if (entry.second->GetName() == name) return entry.second;
    }
    return nullptr;
}

size_t BrowserImpl::GetFrameCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return frames_.size();
}

void BrowserImpl::GetFrameIdentifiers(std::vector<int64>& identifiers) {
    identifiers.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& entry : frames_) identifiers.push_back(entry.second->GetIdentifier());
}

void BrowserImpl::GetFrameNames(std::vector<CefString>& names) {
    names.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& entry : frames_) names.push_back(entry.second->GetName());
}

CefRefPtr<FrameImpl> BrowserImpl::FindFrame(int64_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& entry : frames_) {
        if (entry.second->GetIdentifier() == id) return entry.second;
    }
    return nullptr;
}

CefRefPtr<CefRequestContext> BrowserImpl::GetRequestContext() {
    return CefRequestContext::GetGlobalContext();
}

void BrowserImpl::OnWindowResized(int width, int height) {
    if (!session_) return;
    // As CEF hides a browser's widget while it has no size, the page is
    // hidden then, at the smallest viewport the engine gives (1 x 1: a 0 x 0
    // override means none), until its window has a size again. The size
    // changes first, while the page still draws: a hidden page may see its
    // resize only once it draws again.
    const bool sized = width > 0 && height > 0;
    session_->SendAsync(
        "Emulation.setDeviceMetricsOverride",
        "{\"width\":" + std::to_string(sized ? width : 1) +
            ",\"height\":" + std::to_string(sized ? height : 1) + ",\"deviceScaleFactor\":" +
            std::to_string(Runtime::Get()->device_scale_factor()) + ",\"mobile\":false}");
    if (sized == hidden_) SetHidden(!sized);
}

void BrowserImpl::SetHidden(bool hidden) {
    hidden_ = hidden;
    if (!view_) return;
    // A page of the host's own is alone in its engine window: the window's
    // state is the page's visibility. A popup's window may hold its opener.
    if (is_popup_) return;
    // The view's focus emulation keeps a page visible: it is off while the
    // page is hidden.
    const std::string focus = std::string("{\"enabled\":") + (hidden ? "false" : "true") + "}";
    if (hidden) session_->SendAsync("Emulation.setFocusEmulationEnabled", focus);
    const std::string state = hidden ? "minimized" : "normal";
    CefRefPtr<BrowserImpl> self(this);
    DevToolsConnection& connection = Runtime::Get()->connection();
    connection.SendAsync(
        "Browser.getWindowForTarget", "{\"targetId\":" + JsonQuote(target_id()) + "}", "",
        [self, &connection, hidden, state, focus](const DevToolsMessage& answer) {
            const int64_t window = JsonGetInt(answer.value(), "windowId", 0);
            if (!answer.ok || window == 0) return;
            connection.SendAsync("Browser.setWindowBounds",
                                 "{\"windowId\":" + std::to_string(window) +
                                     ",\"bounds\":{\"windowState\":\"" + state + "\"}}",
                                 "", nullptr);
            if (!hidden) self->session().SendAsync("Emulation.setFocusEmulationEnabled", focus);
        });
}

void BrowserImpl::CloseBrowser(bool force_close) {
    Runtime* runtime = Runtime::Get();
    if (!runtime) return;
    CefRefPtr<BrowserImpl> self(this);
    runtime->ui().Post([self, force_close] {
        bool closing = false;
        bool unloaded = false;
        {
            std::lock_guard<std::mutex> lock(self->mutex_);
            if (self->closed_) return;
            closing = self->closing_;
            self->closing_ = true;
            self->force_closing_ = self->force_closing_ || force_close;
            unloaded = self->target_gone_;
        }
        // A forced close overrides one under way; an ordinary one waits for it.
        if (closing && !force_close) return;
        // The page has unloaded already and the client kept its window: as
        // in CEF, DoClose decides again.
        if (unloaded) {
            self->AskDoClose();
            return;
        }
        // An ordinary close lets the page's unload handlers run first.
        if (force_close) {
            self->CloseTarget();
            return;
        }
        // As in CEF, the first load starts even when the client closes the
        // browser as it is created: the close follows its OnBeforeBrowse (or
        // a moment later, should the request not come).
        if (self->first_browse_pending_) {
            self->close_after_first_browse_ = true;
            Runtime::Get()->ui().Post([self] { self->CloseAfterFirstBrowse(); }, 2000);
            return;
        }
        self->session().SendAsync("Page.close", "", GoneIfRefused(self));
    });
}

void BrowserImpl::CloseAfterFirstBrowse() {
    first_browse_pending_ = false;
    if (!close_after_first_browse_) return;
    close_after_first_browse_ = false;
    session_->SendAsync("Page.close", "", GoneIfRefused(this));
}

void BrowserImpl::CloseTarget() {
    // A refused close leaves nothing to wait for: the page is not there to
    // close (lost with the engine, or already gone). A page that closes runs
    // its unload handlers first, whose native calls reach the browser before
    // the engine's detach event, which completes the close; should that
    // event not come, the close completes a little later anyway.
    CefRefPtr<BrowserImpl> self(this);
    Runtime::Get()->connection().SendAsync(
        "Target.closeTarget", "{\"targetId\":" + JsonQuote(target_id()) + "}", "",
        [self](const DevToolsMessage& answer) {
            if (Runtime* runtime = Runtime::Get())
                runtime->ui().Post([self] { self->OnTargetGone(); }, answer.ok ? 3000 : 0);
        });
}

DevToolsConnection::ResultCallback BrowserImpl::GoneIfRefused(CefRefPtr<BrowserImpl> browser) {
    // A page the engine cannot close (lost with the engine, or already gone)
    // is gone: the close completes without waiting for the engine.
    return [browser](const DevToolsMessage& answer) {
        if (answer.ok) return;
        if (Runtime* runtime = Runtime::Get())
            runtime->ui().Post([browser] { browser->OnTargetGone(); });
    };
}

void BrowserImpl::OnWindowDestroyed() {
    view_.reset();
    bool closing = false;
    bool target_gone = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        window_gone_ = true;
        closing = closing_;
        closing_ = true;
        target_gone = target_gone_;
    }
    if (target_gone) {
        ReportClosed();
        return;
    }
    // The host destroyed the window (with its parent): the page goes too.
    if (!closing) CloseTarget();
}

void BrowserImpl::OnTargetGone() {
    bool window_gone = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (closed_ || target_gone_) return;
        target_gone_ = true;
        window_gone = window_gone_;
    }
    CancelScriptDialogs();
    // Native functions the page called while unloading reach the renderer
    // before the page is gone; what they send the browser comes before the
    // renderer's answer to this request, and so before the close goes on.
    CefRefPtr<BrowserImpl> self(this);
    renderer()->Request("{\"t\":\"sync\"}", [self, window_gone](const std::string&) {
        Runtime* runtime = Runtime::Get();
        if (!runtime) return;
        runtime->ui().Post([self, window_gone] {
            // A window already gone leaves nothing to decide.
            if (window_gone) {
                self->ReportClosed();
            } else {
                self->AskDoClose();
            }
        });
    });
}

void BrowserImpl::AskDoClose() {
    // As in CEF: once the page has unloaded, DoClose decides; false sends
    // WM_CLOSE to the top-level window, whose destruction takes the browser
    // window with it. True leaves the window to the client, and a later
    // CloseBrowser asks again.
    CefRefPtr<CefClient> client = this->client();
    CefRefPtr<CefLifeSpanHandler> life_span = client ? client->GetLifeSpanHandler() : nullptr;
    if (!life_span || !life_span->DoClose(this)) {
        PostMessageW(GetAncestor(window_, GA_ROOT), WM_CLOSE, 0, 0);
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = false;
    force_closing_ = false;
}

void BrowserImpl::ReportClosed() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (closed_) return;
    }
    // As in CEF: sub-frames are detached before OnBeforeClose, the main
    // frame after it.
    DetachSubFrames();
    CefRefPtr<CefClient> client = this->client();
    CefRefPtr<CefLifeSpanHandler> life_span = client ? client->GetLifeSpanHandler() : nullptr;
    if (life_span) life_span->OnBeforeClose(this);
    Finish();
}

void BrowserImpl::DetachFrame(CefRefPtr<FrameImpl> frame) {
    renderer()->FrameGone(frame->GetIdentifier());
    frame->Invalidate();
    CefRefPtr<CefClient> client = this->client();
    CefRefPtr<CefFrameHandler> handler = client ? client->GetFrameHandler() : nullptr;
    if (handler && frame->announced) handler->OnFrameDetached(this, frame.get());
}

void BrowserImpl::Finish() {
    std::map<std::string, CefRefPtr<FrameImpl>> frames;
    CefRefPtr<BrowserImpl> devtools;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
        frames.swap(frames_);
        devtools.swap(devtools_);
    }
    for (auto& entry : frames) DetachFrame(entry.second);
    CefRefPtr<CefClient> client = this->client();
    CefRefPtr<CefFrameHandler> handler = client ? client->GetFrameHandler() : nullptr;
    auto main = frames.find(target_id());
    if (handler && main != frames.end() && main->second->announced)
        handler->OnMainFrameChanged(this, main->second.get(), nullptr);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        client_ = nullptr;
    }
    Runtime* runtime = Runtime::Get();
    ReleaseRenderer();
    if (devtools) devtools->CloseBrowser(true);
    ResourceLoad::AbortAll(id_);
    runtime->RemoveBrowser(id_);
}

void BrowserImpl::ShowDevTools(const CefWindowInfo& windowInfo, CefRefPtr<CefClient> client,
                               const CefBrowserSettings&, const CefPoint&) {
    Runtime* runtime = Runtime::Get();
    if (!runtime) return;
    CefRefPtr<BrowserImpl> self(this);
    CefWindowInfo info(windowInfo);
    runtime->ui().Post([self, info, client] {
        if (self->HasDevTools() || !self->IsValid()) return;
        Runtime* runtime = Runtime::Get();
        const std::string port = std::to_string(runtime->endpoint().port);
        const std::string url = "http://127.0.0.1:" + port +
                                "/devtools/inspector.html?ws=127.0.0.1:" + port +
                                "/devtools/page/" + self->target_id();
        std::string target_id;
        std::string session_id;
        if (!runtime->CreateTarget(target_id, session_id)) return;
        CefRefPtr<BrowserImpl> devtools =
            Create(info, client, url, target_id, session_id, true, nullptr, nullptr);
        std::lock_guard<std::mutex> lock(self->mutex_);
        self->devtools_ = devtools;
    });
}

void BrowserImpl::CloseDevTools() {
    CefRefPtr<BrowserImpl> devtools;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        devtools = devtools_;
    }
    if (devtools) devtools->CloseBrowser(true);
}

bool BrowserImpl::HasDevTools() {
    std::lock_guard<std::mutex> lock(mutex_);
    return devtools_ && devtools_->IsValid();
}

}  // namespace cef_standin
