// Requests of a browser's page, paused by the engine before they are sent:
// document requests go to OnBeforeBrowse on the UI thread, then every
// request goes through the client's resource handlers on the IO thread
// (resource_load.h). Requests to the reserved path carry the page side of
// native script functions.
#include <atomic>
#include <cstdlib>

#include "base/base64.h"
#include "base/json_text.h"
#include "browser/browser_impl.h"
#include "browser/fetch_answers.h"
#include "browser/resource_load.h"
#include "browser/runtime.h"
#include "common/request_impl.h"

namespace cef_standin {
namespace {

constexpr char kReservedPath[] = "/__cef_standin/";

// The path of |url| after its scheme and authority.
std::string PathOf(const std::string& url) {
    size_t scheme = url.find("://");
    if (scheme == std::string::npos) return {};
    size_t path = url.find('/', scheme + 3);
    return path == std::string::npos ? std::string() : url.substr(path);
}

std::string PostBody(const rapidjson::Value& request) {
    auto post = request.FindMember("postData");
    if (post != request.MemberEnd() && post->value.IsString()) return post->value.GetString();
    std::string body;
    auto entries = request.FindMember("postDataEntries");
    if (entries == request.MemberEnd() || !entries->value.IsArray()) return body;
    for (const auto& entry : entries->value.GetArray()) {
        body += Base64Decode(JsonGetString(entry, "bytes"));
    }
    return body;
}

// The engine fetches a page's icon on its own (type "Other", asking for an
// image); CEF 109 never loads icons, so its clients never see such requests.
bool IsEngineIcon(const std::string& type, const CefRequest::HeaderMap& headers) {
    if (type != "Other") return false;
    for (const auto& header : headers) {
        if (header.first == "Accept") return header.second.ToString().compare(0, 6, "image/") == 0;
    }
    return false;
}

// As in CEF, a request keeps its identifier through its redirects: the
// engine numbers a request's interceptions "interception-job-<n>.<redirect>".
uint64_t RequestIdentifier(const std::string& request_id) {
    static std::atomic<uint64_t> next_other{uint64_t{1} << 40};
    const size_t dash = request_id.rfind('-');
    const size_t dot = request_id.rfind('.');
    if (dash == std::string::npos || dot == std::string::npos || dot < dash + 2) {
        return next_other++;
    }
    const uint64_t number = std::strtoull(request_id.c_str() + dash + 1, nullptr, 10);
    return number > 0 ? number : next_other++;
}

std::string Quoted(const std::string& request_id) {
    return "{\"requestId\":" + JsonQuote(request_id);
}

}  // namespace

void BrowserImpl::OnRequestPaused(const DevToolsMessage& message) {
    const rapidjson::Value& params = message.value();
    const std::string request_id = JsonGetString(params, "requestId");
    auto request_json = params.FindMember("request");
    if (request_json == params.MemberEnd()) return;
    const rapidjson::Value& request = request_json->value;
    const std::string url = JsonGetString(request, "url") + JsonGetString(request, "urlFragment");
    CefRefPtr<FrameImpl> frame = FrameFor(JsonGetString(params, "frameId"));
    if (!frame) {
        session_->SendAsync("Fetch.continueRequest", Quoted(request_id) + "}");
        return;
    }
    if (params.HasMember("responseStatusCode") || params.HasMember("responseErrorReason")) {
        const std::string error = JsonGetString(params, "responseErrorReason");
        const int status = static_cast<int>(JsonGetInt(params, "responseStatusCode", 0));
        HeaderList response_headers;
        auto header_list = params.FindMember("responseHeaders");
        if (header_list != params.MemberEnd() && header_list->value.IsArray()) {
            for (const auto& header : header_list->value.GetArray()) {
                response_headers.emplace_back(JsonGetString(header, "name"),
                                              JsonGetString(header, "value"));
            }
        }
        if (!ResourceLoad::TakeResponse(session_->session_id(), request_id, status,
                                        JsonGetString(params, "responseStatusText"),
                                        response_headers, error)) {
            if (error.empty()) {
                session_->SendAsync("Fetch.continueRequest", Quoted(request_id) + "}");
            } else {
                FailRequest(*session_, request_id, error);
            }
        }
        const std::string frame_id = frame->engine_id();
        CefRefPtr<BrowserImpl> self(this);
        Runtime::Get()->ui().Post([self, frame_id, status, error, url] {
            self->OnDocumentAnswered(frame_id, status, error, url);
        });
        return;
    }
    const std::string path = PathOf(url);
    if (path.compare(0, sizeof(kReservedPath) - 1, kReservedPath) == 0) {
        ReserveRequest(request_id, path.substr(sizeof(kReservedPath) - 1), PostBody(request),
                       frame);
        return;
    }

    CefRequest::HeaderMap headers;
    auto header_json = request.FindMember("headers");
    if (header_json != request.MemberEnd() && header_json->value.IsObject()) {
        const rapidjson::Value& fields = header_json->value;
        for (auto header = fields.MemberBegin(); header != fields.MemberEnd(); ++header) {
            if (!header->value.IsString()) continue;
            headers.insert(std::make_pair(CefString(std::string(header->name.GetString())),
                                          CefString(std::string(header->value.GetString()))));
        }
    }
    const std::string type = JsonGetString(params, "resourceType");
    if (IsEngineIcon(type, headers)) {
        FailRequest(*session_, request_id, "Aborted");
        return;
    }
    CefRefPtr<RequestImpl> cef_request =
        new RequestImpl(RequestIdentifier(request_id), url, JsonGetString(request, "method"),
                        headers, ResourceTypeFromEngine(type, frame->IsMain()));
    cef_request->SetSentBody(PostBody(request));
    CefRefPtr<BrowserImpl> self(this);
    Runtime* runtime = Runtime::Get();
    if (type != "Document") {
        runtime->io().Post([self, request_id, frame, cef_request] {
            self->ResourceStage(request_id, frame, cef_request, false);
        });
        return;
    }
    cef_request->SetTransitionType(frame->transition());
    const bool is_redirect = params.HasMember("redirectedRequestId");
    // As in CEF, the navigation's request seen by OnBeforeBrowse is not the
    // resource request: it has no identifier and cannot be changed.
    CefRefPtr<RequestImpl> browse_request =
        new RequestImpl(0, url, JsonGetString(request, "method"), headers,
                        ResourceTypeFromEngine(type, frame->IsMain()));
    browse_request->SetTransitionType(frame->transition());
    browse_request->SetReadOnly(true);
    runtime->ui().Post([self, request_id, frame, cef_request, browse_request, is_redirect] {
        CefRefPtr<CefClient> client = self->client();
        CefRefPtr<CefRequestHandler> handler = client ? client->GetRequestHandler() : nullptr;
        bool cancel = false;
        if (handler) {
            cancel = handler->OnBeforeBrowse(self.get(), frame.get(), browse_request.get(),
                                             frame->user_gesture(), is_redirect);
        }
        if (frame->IsMain()) self->CloseAfterFirstBrowse();
        if (cancel) {
            FailRequest(self->session(), request_id, "Aborted");
            self->OnDocumentAnswered(frame->engine_id(), 0, "Aborted", cef_request->GetURL());
            return;
        }
        Runtime::Get()->io().Post([self, request_id, frame, cef_request] {
            self->ResourceStage(request_id, frame, cef_request, true);
        });
    });
}

void BrowserImpl::ResourceStage(const std::string& request_id, CefRefPtr<FrameImpl> frame,
                                CefRefPtr<RequestImpl> request, bool is_navigation) {
    ResourceLoad::Start(this, request_id, frame, request, is_navigation);
}

void BrowserImpl::ReserveRequest(const std::string& request_id, const std::string& kind,
                                 const std::string& body, CefRefPtr<FrameImpl> frame) {
    CefRefPtr<BrowserImpl> self(this);
    auto fulfil = [self, request_id](const std::string& answer) {
        self->session().SendAsync(
            "Fetch.fulfillRequest",
            Quoted(request_id) +
                ",\"responseCode\":200,\"responseHeaders\":["
                "{\"name\":\"Content-Type\",\"value\":\"application/json\"},"
                "{\"name\":\"Cache-Control\",\"value\":\"no-store\"},"
                "{\"name\":\"Access-Control-Allow-Origin\",\"value\":\"*\"}],\"body\":" +
                JsonQuote(Base64Encode(answer.empty() ? "{}" : answer)) + "}");
    };
    std::string request;
    if (kind == "context") {
        CefRefPtr<FrameImpl> main = FrameFor(target_id());
        request = "{\"t\":\"context\",\"b\":" + std::to_string(id_) +
                  ",\"mf\":" + std::to_string(main ? main->GetIdentifier() : 0) +
                  ",\"f\":" + std::to_string(frame->GetIdentifier()) +
                  ",\"m\":" + (frame->IsMain() ? "true" : "false") +
                  ",\"u\":" + JsonQuote(frame->GetURL().ToString()) + ",\"page\":";
    } else if (kind == "call") {
        request = "{\"t\":\"call\",\"page\":";
    } else if (kind == "open") {
        fulfil("{}");
        if (IsPageJsonValue(body)) OnLinkClickedElsewhere(body, frame);
        return;
    } else {
        fulfil("{}");
        return;
    }
    // The page's part is passed on as it came only when it is one value, so
    // it cannot reach beyond its own member.
    request += IsPageJsonValue(body) ? body : "null";
    renderer()->Request(request + "}", fulfil);
}

}  // namespace cef_standin
