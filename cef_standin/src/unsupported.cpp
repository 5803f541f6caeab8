// The parts of CEF's API the runtime does not provide. Each answers with the
// failure value CEF documents (null, false, 0 or empty), so a client that
// calls them sees a refusal rather than a crash.
#include "include/cef_app.h"
#include "include/cef_browser.h"
#include "include/cef_cookie.h"
#include "include/cef_crash_util.h"
#include "include/cef_drag_data.h"
#include "include/cef_file_util.h"
#include "include/cef_i18n_util.h"
#include "include/cef_image.h"
#include "include/cef_media_router.h"
#include "include/cef_menu_model.h"
#include "include/cef_origin_whitelist.h"
#include "include/cef_parser.h"
#include "include/cef_path_util.h"
#include "include/cef_preference.h"
#include "include/cef_print_settings.h"
#include "include/cef_process_util.h"
#include "include/cef_request.h"
#include "include/cef_request_context.h"
#include "include/cef_resource_bundle.h"
#include "include/cef_response.h"
#include "include/cef_scheme.h"
#include "include/cef_server.h"
#include "include/cef_shared_process_message_builder.h"
#include "include/cef_ssl_info.h"
#include "include/cef_stream.h"
#include "include/cef_trace.h"
#include "include/cef_urlrequest.h"
#include "include/cef_v8.h"
#include "include/cef_values.h"
#include "include/cef_xml_reader.h"
#include "include/cef_zip_reader.h"
#include "include/test/cef_test_helpers.h"
#include "include/test/cef_test_server.h"
#include "include/test/cef_translator_test.h"
#include "include/views/cef_browser_view.h"
#include "include/views/cef_display.h"
#include "include/views/cef_label_button.h"
#include "include/views/cef_menu_button.h"
#include "include/views/cef_panel.h"
#include "include/views/cef_scroll_view.h"
#include "include/views/cef_textfield.h"
#include "include/views/cef_window.h"

// Message loop.
void CefSetOSModalLoop(bool) {}
void CefEnableHighDPISupport() {}
#if defined(ARCH_CPU_32_BITS)
// 32-bit entry points on a larger stack: the runtime needs none, so the entry
// point goes on running on its own stack, as CEF's -1 answer says.
int CefRunWinMainWithPreferredStackSize(wWinMainPtr, HINSTANCE, LPWSTR, int) { return -1; }
int CefRunMainWithPreferredStackSize(mainPtr, int, char*[]) { return -1; }
#endif
bool CefCrashReportingEnabled() { return false; }
void CefSetCrashKeyValue(const CefString&, const CefString&) {}

// Browsers, requests and contexts.
CefRefPtr<CefBrowser> CefBrowserHost::CreateBrowserSync(const CefWindowInfo&, CefRefPtr<CefClient>,
                                                        const CefString&, const CefBrowserSettings&,
                                                        CefRefPtr<CefDictionaryValue>,
                                                        CefRefPtr<CefRequestContext>) {
    return nullptr;
}
CefRefPtr<CefRequestContext> CefRequestContext::CreateContext(const CefRequestContextSettings&,
                                                              CefRefPtr<CefRequestContextHandler>) {
    return nullptr;
}
CefRefPtr<CefRequestContext> CefRequestContext::CreateContext(CefRefPtr<CefRequestContext>,
                                                              CefRefPtr<CefRequestContextHandler>) {
    return nullptr;
}
CefRefPtr<CefRequest> CefRequest::Create() { return nullptr; }
CefRefPtr<CefURLRequest> CefURLRequest::Create(CefRefPtr<CefRequest>,
                                               CefRefPtr<CefURLRequestClient>,
                                               CefRefPtr<CefRequestContext>) {
    return nullptr;
}
CefRefPtr<CefCookieManager> CefCookieManager::GetGlobalManager(CefRefPtr<CefCompletionCallback>) {
    return nullptr;
}
CefRefPtr<CefMediaRouter> CefMediaRouter::GetGlobalMediaRouter(CefRefPtr<CefCompletionCallback>) {
    return nullptr;
}
CefRefPtr<CefPreferenceManager> CefPreferenceManager::GetGlobalPreferenceManager() {
    return nullptr;
}
CefRefPtr<CefResourceBundle> CefResourceBundle::GetGlobal() { return nullptr; }
bool CefAddCrossOriginWhitelistEntry(const CefString&, const CefString&, const CefString&, bool) {
    return false;
}
bool CefRemoveCrossOriginWhitelistEntry(const CefString&, const CefString&, const CefString&,
                                        bool) {
    return false;
}
bool CefClearCrossOriginWhitelist() { return false; }
bool CefIsCertStatusError(cef_cert_status_t) { return false; }
void CefLoadCRLSetsFile(const CefString&) {}
void CefServer::CreateServer(const CefString&, uint16, int, CefRefPtr<CefServerHandler>) {}

// Images, menus, drag data, printing.
CefRefPtr<CefImage> CefImage::CreateImage() { return nullptr; }
CefRefPtr<CefDragData> CefDragData::Create() { return nullptr; }
CefRefPtr<CefPrintSettings> CefPrintSettings::Create() { return nullptr; }
CefRefPtr<CefSharedProcessMessageBuilder> CefSharedProcessMessageBuilder::Create(const CefString&,
                                                                                 size_t) {
    return nullptr;
}

// Script values the runtime cannot hand to the page.
CefRefPtr<CefV8Value> CefV8Value::CreateArray(int) { return nullptr; }
CefRefPtr<CefV8Value> CefV8Value::CreateArrayBuffer(void*, size_t,
                                                    CefRefPtr<CefV8ArrayBufferReleaseCallback>) {
    return nullptr;
}
CefRefPtr<CefV8Value> CefV8Value::CreateDate(CefBaseTime) { return nullptr; }
CefRefPtr<CefV8Value> CefV8Value::CreatePromise() { return nullptr; }

// Processes.
bool CefLaunchProcess(CefRefPtr<CefCommandLine>) { return false; }

// XML and ZIP readers.
CefRefPtr<CefXmlReader> CefXmlReader::Create(CefRefPtr<CefStreamReader>, EncodingType,
                                             const CefString&) {
    return nullptr;
}
CefRefPtr<CefZipReader> CefZipReader::Create(CefRefPtr<CefStreamReader>) { return nullptr; }

// File, path, URL, MIME, JSON, locale and tracing helpers.
bool CefZipDirectory(const CefString&, const CefString&, bool) { return false; }
bool CefGetPath(PathKey, CefString&) { return false; }
bool CefParseURL(const CefString&, CefURLParts&) { return false; }
bool CefCreateURL(const CefURLParts&, CefString&) { return false; }
bool CefResolveURL(const CefString&, const CefString&, CefString&) { return false; }
CefString CefFormatUrlForSecurityDisplay(const CefString&) { return CefString(); }
CefString CefGetMimeType(const CefString&) { return CefString(); }
void CefGetExtensionsForMimeType(const CefString&, std::vector<CefString>&) {}
CefString CefBase64Encode(const void*, size_t) { return CefString(); }
CefRefPtr<CefBinaryValue> CefBase64Decode(const CefString&) { return nullptr; }
CefString CefURIEncode(const CefString&, bool) { return CefString(); }
CefString CefURIDecode(const CefString&, bool, cef_uri_unescape_rule_t) { return CefString(); }
CefRefPtr<CefValue> CefParseJSON(const CefString&, cef_json_parser_options_t) { return nullptr; }
CefRefPtr<CefValue> CefParseJSON(const void*, size_t, cef_json_parser_options_t) { return nullptr; }
CefRefPtr<CefValue> CefParseJSONAndReturnError(const CefString&, cef_json_parser_options_t,
                                               CefString&) {
    return nullptr;
}
CefString CefWriteJSON(CefRefPtr<CefValue>, cef_json_writer_options_t) { return CefString(); }
bool CefIsRTL() { return false; }
bool CefBeginTracing(const CefString&, CefRefPtr<CefCompletionCallback>) { return false; }
bool CefEndTracing(const CefString&, CefRefPtr<CefEndTracingCallback>) { return false; }
int64 CefNowFromSystemTraceTime() { return 0; }

// Views: the runtime has windowed browsers only.
CefRefPtr<CefBrowserView> CefBrowserView::CreateBrowserView(CefRefPtr<CefClient>, const CefString&,
                                                            const CefBrowserSettings&,
                                                            CefRefPtr<CefDictionaryValue>,
                                                            CefRefPtr<CefRequestContext>,
                                                            CefRefPtr<CefBrowserViewDelegate>) {
    return nullptr;
}
CefRefPtr<CefBrowserView> CefBrowserView::GetForBrowser(CefRefPtr<CefBrowser>) { return nullptr; }
CefRefPtr<CefDisplay> CefDisplay::GetPrimaryDisplay() { return nullptr; }
CefRefPtr<CefDisplay> CefDisplay::GetDisplayNearestPoint(const CefPoint&, bool) { return nullptr; }
CefRefPtr<CefDisplay> CefDisplay::GetDisplayMatchingBounds(const CefRect&, bool) { return nullptr; }
size_t CefDisplay::GetDisplayCount() { return 0; }
void CefDisplay::GetAllDisplays(std::vector<CefRefPtr<CefDisplay>>&) {}
CefPoint CefDisplay::ConvertScreenPointToPixels(const CefPoint&) { return CefPoint(); }
CefPoint CefDisplay::ConvertScreenPointFromPixels(const CefPoint&) { return CefPoint(); }
CefRect CefDisplay::ConvertScreenRectToPixels(const CefRect&) { return CefRect(); }
CefRect CefDisplay::ConvertScreenRectFromPixels(const CefRect&) { return CefRect(); }
CefRefPtr<CefLabelButton> CefLabelButton::CreateLabelButton(CefRefPtr<CefButtonDelegate>,
                                                            const CefString&) {
    return nullptr;
}
CefRefPtr<CefMenuButton> CefMenuButton::CreateMenuButton(CefRefPtr<CefMenuButtonDelegate>,
                                                         const CefString&) {
    return nullptr;
}
CefRefPtr<CefPanel> CefPanel::CreatePanel(CefRefPtr<CefPanelDelegate>) { return nullptr; }
CefRefPtr<CefScrollView> CefScrollView::CreateScrollView(CefRefPtr<CefViewDelegate>) {
    return nullptr;
}
CefRefPtr<CefTextfield> CefTextfield::CreateTextfield(CefRefPtr<CefTextfieldDelegate>) {
    return nullptr;
}
CefRefPtr<CefWindow> CefWindow::CreateTopLevelWindow(CefRefPtr<CefWindowDelegate>) {
    return nullptr;
}

// CEF's own test hooks.
void CefSetDataDirectoryForTests(const CefString&) {}
CefRefPtr<CefTestServer> CefTestServer::CreateAndStart(uint16, bool, cef_test_cert_type_t,
                                                       CefRefPtr<CefTestServerHandler>) {
    return nullptr;
}
CefRefPtr<CefTranslatorTest> CefTranslatorTest::Create() { return nullptr; }
CefRefPtr<CefTranslatorTestRefPtrLibrary> CefTranslatorTestRefPtrLibrary::Create(int) {
    return nullptr;
}
CefRefPtr<CefTranslatorTestRefPtrLibraryChild> CefTranslatorTestRefPtrLibraryChild::Create(int,
                                                                                           int) {
    return nullptr;
}
CefRefPtr<CefTranslatorTestRefPtrLibraryChildChild>
CefTranslatorTestRefPtrLibraryChildChild::Create(int, int, int) {
    return nullptr;
}
CefOwnPtr<CefTranslatorTestScopedLibrary> CefTranslatorTestScopedLibrary::Create(int) {
    return nullptr;
}
CefOwnPtr<CefTranslatorTestScopedLibraryChild> CefTranslatorTestScopedLibraryChild::Create(int,
                                                                                           int) {
    return nullptr;
}
CefOwnPtr<CefTranslatorTestScopedLibraryChildChild>
CefTranslatorTestScopedLibraryChildChild::Create(int, int, int) {
    return nullptr;
}
