#include "browser/fetch_answers.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "base/base64.h"
#include "base/json_text.h"
#include "common/post_data.h"
#include "common/request_impl.h"

namespace cef_standin {
namespace {

std::string Quoted(const std::string& request_id) {
    return "{\"requestId\":" + JsonQuote(request_id);
}

std::string HeadersJson(const HeaderList& headers) {
    std::string json = "[";
    for (size_t i = 0; i < headers.size(); ++i) {
        if (i > 0) json += ",";
        json += "{\"name\":" + JsonQuote(headers[i].first) +
                ",\"value\":" + JsonQuote(headers[i].second) + "}";
    }
    return json + "]";
}

}  // namespace

void FailRequest(DevToolsSession& session, const std::string& request_id,
                 const std::string& reason) {
    session.SendAsync("Fetch.failRequest",
                      Quoted(request_id) + ",\"errorReason\":" + JsonQuote(reason) + "}");
}

// As in CEF, the header map's entries are applied one after another, so of
// several values of one name (compared without case) the last one is sent.
void ContinueRequest(DevToolsSession& session, const std::string& request_id,
                     RequestImpl& request) {
    std::string params = Quoted(request_id);
    if (request.url_changed()) params += ",\"url\":" + JsonQuote(request.GetURL().ToString());
    if (request.method_changed()) {
        params += ",\"method\":" + JsonQuote(request.GetMethod().ToString());
    }
    if (request.post_data_changed()) {
        params +=
            ",\"postData\":" + JsonQuote(Base64Encode(BytesOfPostData(request.GetPostData())));
    }
    if (request.headers_changed()) {
        CefRequest::HeaderMap headers;
        request.GetHeaderMap(headers);
        HeaderList applied;
        for (const auto& header : headers) {
            const std::string name = header.first.ToString();
            auto same = std::find_if(applied.begin(), applied.end(), [&name](const auto& entry) {
                return _stricmp(entry.first.c_str(), name.c_str()) == 0;
            });
            if (same == applied.end()) {
                applied.emplace_back(name, header.second.ToString());
            } else {
                same->second = header.second.ToString();
            }
        }
        params += ",\"headers\":" + HeadersJson(applied);
    }
    session.SendAsync("Fetch.continueRequest", params + "}");
}

void FulfilRequest(DevToolsSession& session, const std::string& request_id, int status,
                   const std::string& status_text, const HeaderList& headers,
                   const std::string& body) {
    // The body's own length is what the engine reads; a stated length would
    // cut or stall it.
    HeaderList sent;
    for (const auto& header : headers) {
        if (_stricmp(header.first.c_str(), "Content-Length") != 0) sent.push_back(header);
    }
    std::string params = Quoted(request_id) + ",\"responseCode\":" + std::to_string(status) +
                         ",\"responseHeaders\":" + HeadersJson(sent) +
                         ",\"body\":" + JsonQuote(Base64Encode(body));
    if (!status_text.empty()) params += ",\"responsePhrase\":" + JsonQuote(status_text);
    session.SendAsync("Fetch.fulfillRequest", params + "}");
}

namespace {

// CEF's error codes and the engine's reasons (Network.ErrorReason) for them.
const std::pair<cef_errorcode_t, const char*> kReasons[] = {
    {ERR_ABORTED, "Aborted"},
    {ERR_TIMED_OUT, "TimedOut"},
    {ERR_ACCESS_DENIED, "AccessDenied"},
    {ERR_CONNECTION_CLOSED, "ConnectionClosed"},
    {ERR_CONNECTION_RESET, "ConnectionReset"},
    {ERR_CONNECTION_REFUSED, "ConnectionRefused"},
    {ERR_CONNECTION_ABORTED, "ConnectionAborted"},
    {ERR_CONNECTION_FAILED, "ConnectionFailed"},
    {ERR_NAME_NOT_RESOLVED, "NameNotResolved"},
    {ERR_INTERNET_DISCONNECTED, "InternetDisconnected"},
    {ERR_ADDRESS_UNREACHABLE, "AddressUnreachable"},
    {ERR_BLOCKED_BY_CLIENT, "BlockedByClient"},
    {ERR_BLOCKED_BY_RESPONSE, "BlockedByResponse"},
};

}  // namespace

std::string EngineReason(cef_errorcode_t code) {
    for (const auto& reason : kReasons) {
        if (reason.first == code) return reason.second;
    }
    return "Failed";
}

cef_errorcode_t ErrorOfEngineReason(const std::string& reason) {
    for (const auto& entry : kReasons) {
        if (reason == entry.second) return entry.first;
    }
    return ERR_FAILED;
}

}  // namespace cef_standin
