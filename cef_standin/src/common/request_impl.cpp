#include "common/request_impl.h"

#include <map>

#include "common/header_map.h"
#include "common/post_data.h"

namespace cef_standin {

RequestImpl::RequestImpl(uint64_t id, const CefString& url, const CefString& method,
                         const HeaderMap& headers, ResourceType type)
    : id_(id), url_(url), method_(method), headers_(headers), type_(type) {}

bool RequestImpl::IsReadOnly() {
    std::lock_guard<std::mutex> lock(mutex_);
    return read_only_;
}

CefString RequestImpl::GetURL() {
    std::lock_guard<std::mutex> lock(mutex_);
    return url_;
}

void RequestImpl::SetURL(const CefString& url) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (read_only_ || url == url_) return;
    url_ = url;
    url_changed_ = true;
}

CefString RequestImpl::GetMethod() {
    std::lock_guard<std::mutex> lock(mutex_);
    return method_;
}

void RequestImpl::SetMethod(const CefString& method) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (read_only_ || method == method_) return;
    method_ = method;
    method_changed_ = true;
}

void RequestImpl::GetHeaderMap(HeaderMap& headerMap) {
    std::lock_guard<std::mutex> lock(mutex_);
    headerMap = headers_;
}

void RequestImpl::SetHeaderMap(const HeaderMap& headerMap) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (read_only_ || headerMap == headers_) return;
    headers_ = headerMap;
    headers_changed_ = true;
}

CefString RequestImpl::GetHeaderByName(const CefString& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    return FindHeader(headers_, name);
}

void RequestImpl::SetHeaderByName(const CefString& name, const CefString& value, bool overwrite) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (read_only_) return;
    if (SetHeader(headers_, name, value, overwrite)) headers_changed_ = true;
}

CefRequest::ResourceType RequestImpl::GetResourceType() { return type_; }

uint64_t RequestImpl::GetIdentifier() { return id_; }

CefRequest::TransitionType RequestImpl::GetTransitionType() {
    std::lock_guard<std::mutex> lock(mutex_);
    return transition_;
}

void RequestImpl::SetTransitionType(TransitionType transition) {
    std::lock_guard<std::mutex> lock(mutex_);
    transition_ = transition;
}

void RequestImpl::SetReadOnly(bool read_only) {
    std::lock_guard<std::mutex> lock(mutex_);
    read_only_ = read_only;
}

CefRefPtr<CefPostData> RequestImpl::GetPostData() {
    std::lock_guard<std::mutex> lock(mutex_);
    return post_data_;
}

void RequestImpl::SetPostData(CefRefPtr<CefPostData> postData) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (read_only_) return;
    post_data_ = postData;
    post_data_changed_ = true;
}

void RequestImpl::SetSentBody(const std::string& body) {
    if (body.empty()) return;
    CefRefPtr<PostDataImpl> post_data = PostDataOfBytes(body);
    post_data->SetReadOnly(true);
    std::lock_guard<std::mutex> lock(mutex_);
    post_data_ = post_data.get();
}

void RequestImpl::RestoreURL(const CefString& url) {
    std::lock_guard<std::mutex> lock(mutex_);
    url_ = url;
    url_changed_ = false;
}

cef_resource_type_t ResourceTypeFromEngine(const std::string& type, bool main_frame) {
    static const std::map<std::string, cef_resource_type_t> kTypes = {
        {"Stylesheet", RT_STYLESHEET},
        {"Script", RT_SCRIPT},
        {"Image", RT_IMAGE},
        {"Font", RT_FONT_RESOURCE},
        {"Media", RT_MEDIA},
        {"XHR", RT_XHR},
        {"Fetch", RT_XHR},
        {"Ping", RT_PING},
        {"CSPViolationReport", RT_CSP_REPORT},
        {"Prefetch", RT_PREFETCH},
    };
    if (type == "Document") return main_frame ? RT_MAIN_FRAME : RT_SUB_FRAME;
    auto it = kTypes.find(type);
    return it == kTypes.end() ? RT_SUB_RESOURCE : it->second;
}

}  // namespace cef_standin
