// Scheme handler factories registered by the client, by scheme and domain.
#ifndef CEF_STANDIN_SRC_BROWSER_SCHEME_HANDLERS_H_
#define CEF_STANDIN_SRC_BROWSER_SCHEME_HANDLERS_H_

#include <string>

#include "include/cef_scheme.h"

namespace cef_standin {

// A null |factory| removes the one of |scheme_name| and |domain_name|.
bool RegisterSchemeHandlerFactory(const CefString& scheme_name, const CefString& domain_name,
                                  CefRefPtr<CefSchemeHandlerFactory> factory);
bool ClearSchemeHandlerFactories();

// The factory for |url|: the one of its scheme and host, else the one of its
// scheme for every domain; null when none is registered. |scheme| is set to
// the url's scheme (lower case).
CefRefPtr<CefSchemeHandlerFactory> FindSchemeHandlerFactory(const std::string& url,
                                                            std::string& scheme);

}  // namespace cef_standin

#endif  // CEF_STANDIN_SRC_BROWSER_SCHEME_HANDLERS_H_
