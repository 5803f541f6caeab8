#include "browser/renderer_site.h"

#include <algorithm>
#include <cctype>

namespace cef_standin {
namespace {

bool IsAddressNumber(const std::string& host) {
    return host.find(':') != std::string::npos || std::all_of(host.begin(), host.end(), [](char c) {
               return c == '.' || std::isdigit(static_cast<unsigned char>(c));
           });
}

// The host's last two labels: without the public suffix list, names under
// one suffix of two labels ("co.uk") count as one site, which only shares
// processes more.
std::string RegistrableDomain(const std::string& host) {
    if (IsAddressNumber(host)) return host;
    const size_t last = host.rfind('.');
    if (last == std::string::npos || last == 0) return host;
    const size_t before = host.rfind('.', last - 1);
    return before == std::string::npos ? host : host.substr(before + 1);
}

}  // namespace

std::string SiteOf(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos) return "";
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme == "about" || scheme == "data" || scheme == "blob" || scheme == "javascript")
        return "";
    if (url.compare(colon, 3, "://") != 0) return scheme + ":";
    const size_t start = colon + 3;
    const size_t end = std::min(url.find_first_of("/?#", start), url.size());
    std::string host = url.substr(start, end - start);
    const size_t user = host.rfind('@');
    if (user != std::string::npos) host.erase(0, user + 1);
    if (!host.empty() && host[0] == '[') {
        host = host.substr(0, host.find(']') + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme + "://" + RegistrableDomain(host);
}

}  // namespace cef_standin
