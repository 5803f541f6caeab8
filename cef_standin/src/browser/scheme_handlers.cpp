#include "browser/scheme_handlers.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <utility>

#include "include/cef_request_context.h"

namespace cef_standin {
namespace {

using Key = std::pair<std::string, std::string>;

std::mutex g_mutex;
std::map<Key, CefRefPtr<CefSchemeHandlerFactory>>& Factories() {
    static auto* factories = new std::map<Key, CefRefPtr<CefSchemeHandlerFactory>>();
    return *factories;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

bool RegisterSchemeHandlerFactory(const CefString& scheme_name, const CefString& domain_name,
                                  CefRefPtr<CefSchemeHandlerFactory> factory) {
    const std::string scheme = Lower(scheme_name.ToString());
    if (scheme.empty()) return false;
    const Key key(scheme, Lower(domain_name.ToString()));
    std::lock_guard<std::mutex> lock(g_mutex);
    if (factory) {
        Factories()[key] = factory;
    } else {
        Factories().erase(key);
    }
    return true;
}

bool ClearSchemeHandlerFactories() {
    std::map<Key, CefRefPtr<CefSchemeHandlerFactory>> gone;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        gone.swap(Factories());
    }
    return true;
}

CefRefPtr<CefSchemeHandlerFactory> FindSchemeHandlerFactory(const std::string& url,
                                                            std::string& scheme) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos) {
        scheme.clear();
        return nullptr;
    }
    scheme = Lower(url.substr(0, colon));
    std::string host;
    if (url.compare(colon + 1, 2, "//") == 0) {
        const size_t begin = colon + 3;
        const size_t end = url.find_first_of("/?#", begin);
        host = url.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        const size_t at = host.rfind('@');
        if (at != std::string::npos) host.erase(0, at + 1);
        const size_t port = host.rfind(':');
        if (port != std::string::npos && host.find(']', port) == std::string::npos)
            host.erase(port);
        host = Lower(host);
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    const auto& factories = Factories();
    if (factories.empty() || scheme.empty()) return nullptr;
    auto it = factories.find(Key(scheme, host));
    if (it == factories.end()) it = factories.find(Key(scheme, std::string()));
    return it == factories.end() ? nullptr : it->second;
}

}  // namespace cef_standin

bool CefRegisterSchemeHandlerFactory(const CefString& scheme_name, const CefString& domain_name,
                                     CefRefPtr<CefSchemeHandlerFactory> factory) {
    return cef_standin::RegisterSchemeHandlerFactory(scheme_name, domain_name, factory);
}

bool CefClearSchemeHandlerFactories() { return cef_standin::ClearSchemeHandlerFactories(); }
