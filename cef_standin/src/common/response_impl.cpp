#include "common/response_impl.h"

#include <algorithm>
#include <cctype>

#include "common/header_map.h"

namespace cef_standin {
namespace {

std::string Trimmed(const std::string& text) {
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    const size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

void ParseContentType(const std::string& value, std::string& mime_type, std::string& charset) {
    const size_t semicolon = value.find(';');
    mime_type = Lower(Trimmed(value.substr(0, semicolon)));
    charset.clear();
    size_t at = semicolon;
    while (at != std::string::npos) {
        const size_t next = value.find(';', at + 1);
        const std::string parameter = Trimmed(value.substr(at + 1, next - at - 1));
        const size_t equals = parameter.find('=');
        if (equals != std::string::npos &&
            Lower(Trimmed(parameter.substr(0, equals))) == "charset") {
            std::string found = Trimmed(parameter.substr(equals + 1));
            if (found.size() >= 2 && found.front() == '"' && found.back() == '"')
                found = found.substr(1, found.size() - 2);
            charset = Lower(found);
        }
        at = next;
    }
}

bool ResponseImpl::IsReadOnly() {
    std::lock_guard<std::mutex> lock(mutex_);
    return read_only_;
}

cef_errorcode_t ResponseImpl::GetError() {
    std::lock_guard<std::mutex> lock(mutex_);
    return error_;
}

void ResponseImpl::SetError(cef_errorcode_t error) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!read_only_) error_ = error;
}

int ResponseImpl::GetStatus() {
    std::lock_guard<std::mutex> lock(mutex_);
    return status_;
}

void ResponseImpl::SetStatus(int status) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!read_only_) status_ = status;
}

CefString ResponseImpl::GetStatusText() {
    std::lock_guard<std::mutex> lock(mutex_);
    return status_text_;
}

void ResponseImpl::SetStatusText(const CefString& statusText) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!read_only_) status_text_ = statusText;
}

CefString ResponseImpl::GetMimeType() {
    std::lock_guard<std::mutex> lock(mutex_);
    return mime_type_;
}

void ResponseImpl::SetMimeType(const CefString& mimeType) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!read_only_) mime_type_ = mimeType;
}

CefString ResponseImpl::GetCharset() {
    std::lock_guard<std::mutex> lock(mutex_);
    return charset_;
}

void ResponseImpl::SetCharset(const CefString& charset) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!read_only_) charset_ = charset;
}

CefString ResponseImpl::GetHeaderByName(const CefString& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    return FindHeader(headers_, name);
}

void ResponseImpl::SetHeaderByName(const CefString& name, const CefString& value, bool overwrite) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (read_only_) return;
    SetHeader(headers_, name, value, overwrite);
}

void ResponseImpl::GetHeaderMap(HeaderMap& headerMap) {
    std::lock_guard<std::mutex> lock(mutex_);
    headerMap = headers_;
}

void ResponseImpl::SetHeaderMap(const HeaderMap& headerMap) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!read_only_) headers_ = headerMap;
}

CefString ResponseImpl::GetURL() {
    std::lock_guard<std::mutex> lock(mutex_);
    return url_;
}

void ResponseImpl::SetURL(const CefString& url) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!read_only_) url_ = url;
}

void ResponseImpl::SetReadOnly(bool read_only) {
    std::lock_guard<std::mutex> lock(mutex_);
    read_only_ = read_only;
}

void ResponseImpl::SetFromEngine(int status, const std::string& status_text,
                                 const std::vector<std::pair<std::string, std::string>>& headers) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (read_only_) return;
    status_ = status;
    status_text_ = status_text;
    headers_.clear();
    mime_type_.clear();
    charset_.clear();
    for (const auto& header : headers) {
        headers_.insert(std::make_pair(CefString(header.first), CefString(header.second)));
        if (SameHeaderName(header.first, "Content-Type")) {
            std::string mime_type;
            std::string charset;
            ParseContentType(header.second, mime_type, charset);
            mime_type_ = mime_type;
            charset_ = charset;
        }
    }
}

}  // namespace cef_standin

CefRefPtr<CefResponse> CefResponse::Create() { return new cef_standin::ResponseImpl(); }
