// The one request context: the engine's profile. Preferences are the
// engine's; only values it already has can be "set".
#include "include/cef_request_context.h"
#include "include/cef_request_context_handler.h"

namespace {

constexpr wchar_t kMinimumFontSize[] = L"webkit.webprefs.minimum_font_size";

class RequestContextImpl : public CefRequestContext {
  public:
    bool SetPreference(const CefString& name, CefRefPtr<CefValue> value,
                       CefString& error) override {
        // The engine's minimum font size is 0 and cannot be changed from
        // outside; asking for 0 (or the default) is therefore fulfilled.
        if (name == CefString(kMinimumFontSize)) {
            if (!value || (value->GetType() == VTYPE_INT && value->GetInt() == 0)) return true;
            error = "only the value 0 is supported for this preference";
            return false;
        }
        error = "preference is not supported";
        return false;
    }

  private:
  public:
    // CefPreferenceManager, not supported: CEF's failure values.
    bool HasPreference(const CefString&) override { return {}; }
    CefRefPtr<CefValue> GetPreference(const CefString&) override { return {}; }
    CefRefPtr<CefDictionaryValue> GetAllPreferences(bool) override { return {}; }
    bool CanSetPreference(const CefString&) override { return {}; }
    // CefRequestContext, not supported: CEF's failure values.
    bool IsSame(CefRefPtr<CefRequestContext>) override { return {}; }
    bool IsSharingWith(CefRefPtr<CefRequestContext>) override { return {}; }
    bool IsGlobal() override { return {}; }
    CefRefPtr<CefRequestContextHandler> GetHandler() override { return {}; }
    CefString GetCachePath() override { return {}; }
    CefRefPtr<CefCookieManager> GetCookieManager(CefRefPtr<CefCompletionCallback>) override {
        return {};
    }
    bool RegisterSchemeHandlerFactory(const CefString&, const CefString&,
                                      CefRefPtr<CefSchemeHandlerFactory>) override {
        return {};
    }
    bool ClearSchemeHandlerFactories() override { return {}; }
    void ClearCertificateExceptions(CefRefPtr<CefCompletionCallback>) override {}
    void ClearHttpAuthCredentials(CefRefPtr<CefCompletionCallback>) override {}
    void CloseAllConnections(CefRefPtr<CefCompletionCallback>) override {}
    void ResolveHost(const CefString&, CefRefPtr<CefResolveCallback>) override {}
    void LoadExtension(const CefString&, CefRefPtr<CefDictionaryValue>,
                       CefRefPtr<CefExtensionHandler>) override {}
    bool DidLoadExtension(const CefString&) override { return {}; }
    bool HasExtension(const CefString&) override { return {}; }
    bool GetExtensions(std::vector<CefString>&) override { return {}; }
    CefRefPtr<CefExtension> GetExtension(const CefString&) override { return {}; }
    CefRefPtr<CefMediaRouter> GetMediaRouter(CefRefPtr<CefCompletionCallback>) override {
        return {};
    }

  private:
    IMPLEMENT_REFCOUNTING(RequestContextImpl);
};

}  // namespace

CefRefPtr<CefRequestContext> CefRequestContext::GetGlobalContext() {
    static const CefRefPtr<CefRequestContext> global = new RequestContextImpl();
    return global;
}
