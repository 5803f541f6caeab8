#include "common/header_map.h"

#include <cwchar>

namespace cef_standin {

bool SameHeaderName(const CefString& a, const CefString& b) {
    return a.length() == b.length() && _wcsnicmp(a.c_str(), b.c_str(), a.length()) == 0;
}

CefString FindHeader(const CefRequest::HeaderMap& headers, const CefString& name) {
    for (const auto& header : headers) {
        if (SameHeaderName(header.first, name)) return header.second;
    }
    return CefString();
}

bool SetHeader(CefRequest::HeaderMap& headers, const CefString& name, const CefString& value,
               bool overwrite) {
    bool present = false;
    for (auto it = headers.begin(); it != headers.end();) {
        if (SameHeaderName(it->first, name)) {
            present = true;
            if (overwrite) {
                it = headers.erase(it);
                continue;
            }
        }
        ++it;
    }
    if (present && !overwrite) return false;
    headers.insert(std::make_pair(name, value));
    return true;
}

}  // namespace cef_standin
