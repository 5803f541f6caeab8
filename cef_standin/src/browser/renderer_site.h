// Which documents share a renderer process: as in Chromium, those of one
// site, a scheme with a registrable domain.
#ifndef CEF_STANDIN_SRC_BROWSER_RENDERER_SITE_H_
#define CEF_STANDIN_SRC_BROWSER_RENDERER_SITE_H_

#include <string>

namespace cef_standin {

// The site of |url|; empty for addresses that take their site from the
// document that opened them (about:, data:, blob:, javascript:).
std::string SiteOf(const std::string& url);

}  // namespace cef_standin

#endif  // CEF_STANDIN_SRC_BROWSER_RENDERER_SITE_H_
