#include "browser/resource_load.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "base/json_text.h"
#include "browser/runtime.h"
#include "browser/scheme_handlers.h"
#include "common/header_map.h"

namespace cef_standin {
namespace {

void OnIo(std::function<void()> task) {
    if (Runtime* runtime = Runtime::Get()) runtime->io().Post(std::move(task));
}

// OnBeforeResourceLoad's callback: one answer, given on the IO thread.
class BeforeLoadCallback : public CefCallback {
  public:
    explicit BeforeLoadCallback(std::shared_ptr<ResourceLoad> load) : load_(std::move(load)) {}

    void Continue() override { Answer(true); }
    void Cancel() override { Answer(false); }

  private:
    void Answer(bool proceed) {
        std::shared_ptr<ResourceLoad> load;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            load.swap(load_);
        }
        if (load) OnIo([load, proceed] { load->OnBeforeLoadDone(proceed); });
    }

    std::mutex mutex_;
    std::shared_ptr<ResourceLoad> load_;
    IMPLEMENT_REFCOUNTING(BeforeLoadCallback);
};

// |body| through the client's response filter, as CEF feeds it: in pieces
// the size of the engine's data pipe, each offered until the filter has read
// all of it, with output buffers of the same size that are passed on once
// nearly full. A filter still needing data when the body has ended is called
// once more with none, and must then be done. False when the filter reports
// an error or answers out of bounds.
bool RunFilter(CefRefPtr<CefResponseFilter> filter, const std::string& body, std::string& out) {
    constexpr size_t kPiece = 64 * 1024;
    constexpr size_t kSpare = 1024;
    std::string buffer(kPiece, '\0');
    size_t used = 0;
    cef_response_filter_status_t status = RESPONSE_FILTER_DONE;
    auto pass_on = [&] {
        out.append(buffer.data(), used);
        used = 0;
    };
    auto feed = [&](char* data, size_t size) {
        for (;;) {
            const size_t room = kPiece - used;
            size_t read = 0;
            size_t written = 0;
            status = filter->Filter(data, size, read, &buffer[used], room, written);
            if (status == RESPONSE_FILTER_ERROR || read > size || written > room ||
                (written == 0 && read != size)) {
                return false;
            }
            used += written;
            if (used > kPiece - kSpare) pass_on();
            if (read < size) {
                data += read;
                size -= read;
                continue;
            }
            data = nullptr;
            size = 0;
            // A full output buffer with output still pending: call again.
            if (written == room && status == RESPONSE_FILTER_NEED_MORE_DATA) continue;
            pass_on();
            return true;
        }
    };
    std::string input = body;
    for (size_t offset = 0; offset < input.size(); offset += kPiece) {
        if (!feed(&input[offset], std::min(kPiece, input.size() - offset))) return false;
    }
    if (status == RESPONSE_FILTER_NEED_MORE_DATA)
        return feed(nullptr, 0) && status == RESPONSE_FILTER_DONE;
    return true;
}

// The origin of |url| (scheme, host and port), or "null" for an address
// without one.
std::string OriginOf(const std::string& url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos) return "null";
    const size_t end = url.find_first_of("/?#", scheme + 3);
    return url.substr(0, end);
}

// Schemes the engine loads itself; a request for any other has no default
// handling, as in CEF.
bool HasDefaultHandling(const std::string& scheme) {
    return scheme == "http" || scheme == "https" || scheme == "file" || scheme == "data" ||
           scheme == "blob" || scheme == "ws" || scheme == "wss" || scheme == "about";
}

// The requests on their way, by browser, IO thread only.
std::map<int, std::set<std::shared_ptr<ResourceLoad>>>& Live() {
    static auto* live = new std::map<int, std::set<std::shared_ptr<ResourceLoad>>>();
    return *live;
}

// Documents gone to the network whose answer a handler waits for, by
// session and request.
std::mutex g_awaiting_mutex;
std::map<std::string, std::shared_ptr<ResourceLoad>>& Awaiting() {
    static auto* awaiting = new std::map<std::string, std::shared_ptr<ResourceLoad>>();
    return *awaiting;
}

std::string AwaitingKey(const std::string& session_id, const std::string& request_id) {
    return session_id + "/" + request_id;
}

// The address of the document each frame was last sent, by browser and
// frame, IO thread only: a frame's own address is known only once the UI
// thread has heard of its commit, after its first requests may come.
std::map<int, std::map<std::string, std::string>>& Documents() {
    static auto* documents = new std::map<int, std::map<std::string, std::string>>();
    return *documents;
}

bool IsRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

void ResourceLoad::Start(CefRefPtr<BrowserImpl> browser, const std::string& request_id,
                         CefRefPtr<FrameImpl> frame, CefRefPtr<RequestImpl> request,
                         bool is_navigation) {
    if (!browser->IsValid()) {
        FailRequest(browser->session(), request_id, "Aborted");
        return;
    }
    auto load = std::make_shared<ResourceLoad>(browser, request_id, frame, request, is_navigation);
    Live()[browser->GetIdentifier()].insert(load);
    load->Begin();
}

void ResourceLoad::AbortAll(int browser_id) {
    Runtime* runtime = Runtime::Get();
    if (!runtime) return;
    runtime->io().Post([browser_id] {
        Documents().erase(browser_id);
        auto it = Live().find(browser_id);
        if (it == Live().end()) return;
        std::set<std::shared_ptr<ResourceLoad>> loads;
        loads.swap(it->second);
        Live().erase(it);
        for (const auto& load : loads) load->Abort();
    });
}

bool ResourceLoad::TakeResponse(const std::string& session_id, const std::string& request_id,
                                int status, const std::string& status_text,
                                const HeaderList& headers, const std::string& error) {
    std::shared_ptr<ResourceLoad> load;
    {
        std::lock_guard<std::mutex> lock(g_awaiting_mutex);
        auto it = Awaiting().find(AwaitingKey(session_id, request_id));
        if (it == Awaiting().end()) return false;
        load = it->second;
        Awaiting().erase(it);
    }
    Runtime* runtime = Runtime::Get();
    if (!runtime) return false;
    return runtime->io().Post([load, status, status_text, headers, error] {
        load->OnNetworkResponse(status, status_text, headers, error);
    });
}

void ResourceLoad::OnNetworkResponse(int status, const std::string& status_text,
                                     const HeaderList& headers, const std::string& error) {
    if (ended_) {
        FailRequest(browser_->session(), request_id_, "Aborted");
        return;
    }
    if (!error.empty()) {
        FailRequest(browser_->session(), request_id_, error);
        Complete(nullptr, ErrorOfEngineReason(error), 0);
        End();
        return;
    }
    response_ = new ResponseImpl();
    response_->SetFromEngine(status, status_text, headers);
    response_->SetReadOnly(true);
    std::string location;
    int64_t length = 0;
    for (const auto& header : headers) {
        if (SameHeaderName(header.first, "Location")) location = header.second;
        if (SameHeaderName(header.first, "Content-Length"))
            length = std::strtoll(header.second.c_str(), nullptr, 10);
    }
    if (IsRedirect(status) && !location.empty()) {
        CefString new_url = location;
        handler_->OnResourceRedirect(browser_.get(), frame_.get(), request_.get(), response_.get(),
                                     new_url);
        if (new_url.ToString() != location) {
            Redirect(status, status_text, headers, response_, new_url.ToString());
            return;
        }
        browser_->session().SendAsync("Fetch.continueRequest",
                                      "{\"requestId\":" + JsonQuote(request_id_) + "}");
        End();
        return;
    }
    const std::string url = request_->GetURL();
    request_->SetReadOnly(false);
    const bool changed =
        handler_->OnResourceResponse(browser_.get(), frame_.get(), request_.get(), response_.get());
    request_->SetReadOnly(true);
    if (changed && request_->GetURL().ToString() != url) {
        const std::string new_url = request_->GetURL();
        request_->RestoreURL(url);
        Redirect(307, "Internal Redirect", {{"Non-Authoritative-Reason", "Delegate"}}, nullptr,
                 new_url);
        return;
    }
    browser_->session().SendAsync("Fetch.continueRequest",
                                  "{\"requestId\":" + JsonQuote(request_id_) + "}");
    Complete(response_, ERR_NONE, length);
    End();
}

void ResourceLoad::NoteDocument() {
    Documents()[browser_->GetIdentifier()][frame_->engine_id()] = request_->GetURL();
}

std::string ResourceLoad::DocumentOf(CefRefPtr<FrameImpl> frame) {
    auto browser = Documents().find(browser_->GetIdentifier());
    if (browser != Documents().end()) {
        auto document = browser->second.find(frame->engine_id());
        if (document != browser->second.end()) return document->second;
    }
    return frame->GetURL();
}

void ResourceLoad::End() {
    ended_ = true;
    {
        std::lock_guard<std::mutex> lock(g_awaiting_mutex);
        Awaiting().erase(AwaitingKey(browser_->session().session_id(), request_id_));
    }
    if (reader_) reader_->Finish();
    reader_ = nullptr;
    handler_ = nullptr;
    scheme_factory_ = nullptr;
    filter_ = nullptr;
    auto it = Live().find(browser_->GetIdentifier());
    if (it == Live().end()) return;
    it->second.erase(shared_from_this());
    if (it->second.empty()) Live().erase(it);
}

void ResourceLoad::AbortNavigations(int browser_id, std::function<void()> then) {
    Runtime* runtime = Runtime::Get();
    if (!runtime) return;
    runtime->io().Post([browser_id, then] {
        std::vector<std::shared_ptr<ResourceLoad>> navigations;
        auto it = Live().find(browser_id);
        if (it != Live().end()) {
            for (const auto& load : it->second) {
                if (load->is_navigation_) navigations.push_back(load);
            }
        }
        for (const auto& load : navigations) {
            if (load->ended_) continue;
            load->Abort();
            load->Answered(0, ERR_ABORTED);
        }
        then();
    });
}

void ResourceLoad::Abort() {
    if (ended_) return;
    FailRequest(browser_->session(), request_id_, "Aborted");
    Complete(response_, ERR_ABORTED, 0);
    End();
}

ResourceLoad::ResourceLoad(CefRefPtr<BrowserImpl> browser, std::string request_id,
                           CefRefPtr<FrameImpl> frame, CefRefPtr<RequestImpl> request,
                           bool is_navigation)
    : browser_(browser),
      request_id_(std::move(request_id)),
      frame_(frame),
      request_(request),
      is_navigation_(is_navigation) {}

void ResourceLoad::Begin() {
    // As in CEF, the request can be changed only in OnBeforeResourceLoad and
    // OnResourceResponse.
    request_->SetReadOnly(true);
    original_url_ = request_->GetURL();
    scheme_factory_ = FindSchemeHandlerFactory(original_url_, scheme_);
    intercept_only_ = !HasDefaultHandling(scheme_);
    CefRefPtr<CefClient> client = browser_->client();
    CefRefPtr<CefRequestHandler> request_handler = client ? client->GetRequestHandler() : nullptr;
    if (request_handler) {
        // A navigation's initiator is the browser (an opaque origin); a
        // resource's, its frame's document.
        const std::string initiator =
            is_navigation_ ? std::string("null") : OriginOf(DocumentOf(frame_));
        handler_ = request_handler->GetResourceRequestHandler(browser_.get(), frame_.get(),
                                                              request_.get(), is_navigation_, false,
                                                              initiator, intercept_only_);
    }
    // As CEF does, the handler is asked for its cookie filter; the engine
    // keeps its cookies itself, so the filter's answers are not applied.
    if (handler_) handler_->GetCookieAccessFilter(browser_.get(), frame_.get(), request_.get());
    if (!handler_ && !scheme_factory_) {
        ContinueRequest(browser_->session(), request_id_, *request_);
        if (is_navigation_) NoteDocument();
        End();
        return;
    }
    if (!handler_) {
        Intercept();
        return;
    }
    CefRefPtr<BeforeLoadCallback> callback = new BeforeLoadCallback(shared_from_this());
    request_->SetReadOnly(false);
    switch (handler_->OnBeforeResourceLoad(browser_.get(), frame_.get(), request_.get(),
                                           callback.get())) {
        case RV_CONTINUE:
            callback->Continue();
            break;
        case RV_CANCEL:
            callback->Cancel();
            break;
        case RV_CONTINUE_ASYNC:
            break;
    }
}

void ResourceLoad::OnBeforeLoadDone(bool proceed) {
    if (ended_) return;
    request_->SetReadOnly(true);
    if (!proceed) {
        Fail(ERR_ABORTED);
        return;
    }
    if (request_->url_changed()) {
        // A new address is a redirect, as in CEF: the engine follows it and
        // the request comes back for its new address.
        const std::string url = request_->GetURL();
        request_->RestoreURL(original_url_);
        Redirect(307, "Internal Redirect", {{"Non-Authoritative-Reason", "Delegate"}}, nullptr,
                 url);
        return;
    }
    Intercept();
}

void ResourceLoad::Intercept() {
    request_->SetReadOnly(true);
    CefRefPtr<CefResourceHandler> resource_handler;
    if (handler_) {
        resource_handler =
            handler_->GetResourceHandler(browser_.get(), frame_.get(), request_.get());
    }
    if (!resource_handler && scheme_factory_) {
        resource_handler =
            scheme_factory_->Create(browser_.get(), frame_.get(), scheme_, request_.get());
    }
    if (!resource_handler) {
        if (intercept_only_) {
            Fail(ERR_UNKNOWN_URL_SCHEME);
            return;
        }
        if (is_navigation_ && handler_) {
            // The response handlers see the network's answer, which the
            // engine pauses for documents.
            std::lock_guard<std::mutex> lock(g_awaiting_mutex);
            Awaiting()[AwaitingKey(browser_->session().session_id(), request_id_)] =
                shared_from_this();
        }
        ContinueRequest(browser_->session(), request_id_, *request_);
        if (is_navigation_) NoteDocument();
        if (!is_navigation_ || !handler_) End();
        return;
    }
    reader_ = new ResourceHandlerReader(resource_handler, request_.get());
    std::shared_ptr<ResourceLoad> self = shared_from_this();
    reader_->ReadHead([self](const HandlerHead& head) { self->OnHead(head); });
}

void ResourceLoad::OnHead(const HandlerHead& head) {
    if (ended_) return;
    if (head.error != ERR_NONE) {
        Fail(head.error);
        return;
    }
    std::string location;
    for (const auto& header : head.headers) {
        if (SameHeaderName(header.first, "Location")) location = header.second;
    }
    if (IsRedirect(head.status) && !location.empty()) {
        Redirect(head.status, head.status_text, head.headers, head.response, location);
        return;
    }
    if (handler_) {
        const std::string url = request_->GetURL();
        const std::string method = request_->GetMethod();
        CefRequest::HeaderMap headers;
        request_->GetHeaderMap(headers);
        CefRefPtr<CefPostData> post_data = request_->GetPostData();
        request_->SetReadOnly(false);
        const bool changed = handler_->OnResourceResponse(browser_.get(), frame_.get(),
                                                          request_.get(), head.response.get());
        request_->SetReadOnly(true);
        if (changed) {
            const std::string new_url = request_->GetURL();
            if (new_url != url) {
                // A new address: a redirect there, as in CEF.
                request_->RestoreURL(url);
                Redirect(307, "Internal Redirect", {{"Non-Authoritative-Reason", "Delegate"}},
                         nullptr, new_url);
                return;
            }
            CefRequest::HeaderMap new_headers;
            request_->GetHeaderMap(new_headers);
            if (request_->GetMethod().ToString() != method || new_headers != headers ||
                request_->GetPostData() != post_data) {
                // Other changes restart the request, as in CEF: the engine's
                // request, still paused, goes through the handlers again.
                reader_->Finish();
                reader_ = nullptr;
                handler_ = nullptr;
                Begin();
                return;
            }
        }
    }
    response_ = head.response;
    if (handler_) {
        filter_ = handler_->GetResourceResponseFilter(browser_.get(), frame_.get(), request_.get(),
                                                      head.response.get());
    }
    std::shared_ptr<ResourceLoad> self = shared_from_this();
    reader_->ReadBody([self, head](cef_errorcode_t error, const std::string& body) {
        self->OnBody(head, error, body);
    });
}

void ResourceLoad::OnBody(const HandlerHead& head, cef_errorcode_t error, const std::string& body) {
    if (ended_) return;
    if (error != ERR_NONE) {
        Fail(error);
        return;
    }
    std::string sent = body;
    if (filter_ && filter_->InitFilter()) {
        sent.clear();
        if (!RunFilter(filter_, body, sent)) {
            if (!is_navigation_) {
                Fail(ERR_CONTENT_DECODING_FAILED);
                return;
            }
            // As in CEF, a document whose body fails after its head has
            // arrived commits empty, and its load ends with the error.
            FulfilRequest(browser_->session(), request_id_, head.status, head.status_text,
                          head.headers, std::string());
            NoteDocument();
            Answered(ERR_CONTENT_DECODING_FAILED, ERR_NONE);
            Complete(head.response, ERR_CONTENT_DECODING_FAILED, 0);
            End();
            return;
        }
    }
    FulfilRequest(browser_->session(), request_id_, head.status, head.status_text, head.headers,
                  sent);
    if (is_navigation_) NoteDocument();
    Answered(head.status, ERR_NONE);
    Complete(head.response, ERR_NONE, static_cast<int64_t>(body.size()));
    End();
}

void ResourceLoad::Redirect(int status, const std::string& status_text, HeaderList headers,
                            CefRefPtr<ResponseImpl> response, std::string url) {
    if (!response) {
        response = new ResponseImpl();
        response->SetFromEngine(status, status_text, headers);
        response->SetReadOnly(true);
    }
    if (handler_) {
        CefString new_url = url;
        handler_->OnResourceRedirect(browser_.get(), frame_.get(), request_.get(), response.get(),
                                     new_url);
        url = new_url.ToString();
    }
    bool placed = false;
    for (auto& header : headers) {
        if (SameHeaderName(header.first, "Location")) {
            header.second = url;
            placed = true;
        }
    }
    if (!placed) headers.emplace_back("Location", url);
    FulfilRequest(browser_->session(), request_id_, status, status_text, headers, std::string());
    Answered(status, ERR_NONE);
    End();
}

void ResourceLoad::Fail(cef_errorcode_t error) {
    FailRequest(browser_->session(), request_id_, EngineReason(error));
    Answered(0, error);
    Complete(response_, error, 0);
    End();
}

void ResourceLoad::Complete(CefRefPtr<ResponseImpl> response, cef_errorcode_t error,
                            int64_t length) {
    if (!handler_) return;
    request_->SetReadOnly(true);
    CefRefPtr<ResponseImpl> completed = new ResponseImpl();
    if (response) {
        CefResponse::HeaderMap headers;
        response->GetHeaderMap(headers);
        completed->SetStatus(response->GetStatus());
        completed->SetStatusText(response->GetStatusText());
        completed->SetMimeType(response->GetMimeType());
        completed->SetCharset(response->GetCharset());
        completed->SetHeaderMap(headers);
    }
    completed->SetError(error);
    completed->SetReadOnly(true);
    handler_->OnResourceLoadComplete(browser_.get(), frame_.get(), request_.get(), completed.get(),
                                     error == ERR_NONE ? UR_SUCCESS : UR_FAILED, length);
}

void ResourceLoad::Answered(int status, cef_errorcode_t error) {
    if (!is_navigation_) return;
    // A document answered here never reaches the engine's response stage:
    // its load's status or error is reported from here.
    CefRefPtr<BrowserImpl> browser = browser_;
    const std::string frame_id = frame_->engine_id();
    const std::string url = request_->GetURL();
    const std::string reason = error == ERR_NONE ? std::string() : EngineReason(error);
    Runtime::Get()->ui().Post([browser, frame_id, status, reason, url] {
        browser->OnDocumentAnswered(frame_id, status, reason, url);
    });
}

}  // namespace cef_standin
