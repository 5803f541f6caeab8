// CEF's client_app_delegates.cc registers the delegates and schemes of every
// suite of its test program. The suites this build leaves out would have
// defined these; they register nothing.
#include <string>
#include <vector>

#include "tests/shared/browser/client_app_browser.h"
#include "tests/shared/renderer/client_app_renderer.h"

using client::ClientAppBrowser;
using client::ClientAppRenderer;

void CreateAudioOutputTests(ClientAppBrowser::DelegateSet&) {}
void CreateCorsBrowserTests(ClientAppBrowser::DelegateSet&) {}
void CreateMediaAccessBrowserTests(ClientAppBrowser::DelegateSet&) {}
void CreateURLRequestBrowserTests(ClientAppBrowser::DelegateSet&) {}

void CreateDOMRendererTests(ClientAppRenderer::DelegateSet&) {}
void CreateMessageRouterRendererTests(ClientAppRenderer::DelegateSet&) {}
void CreateSharedProcessMessageTests(ClientAppRenderer::DelegateSet&) {}
void CreateURLRequestRendererTests(ClientAppRenderer::DelegateSet&) {}

void RegisterSchemeHandlerCustomSchemes(CefRawPtr<CefSchemeRegistrar>) {}
void RegisterURLRequestCustomSchemes(CefRawPtr<CefSchemeRegistrar>) {}

void RegisterSchemeHandlerCookieableSchemes(std::vector<std::string>&) {}
void RegisterURLRequestCookieableSchemes(std::vector<std::string>&) {}
