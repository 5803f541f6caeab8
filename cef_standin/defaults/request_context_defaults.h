// CefRequestContext and its CefPreferenceManager with an answer for every
// operation that a class of the runtime or a fake of the tests does not carry
// out: what CEF gives when it cannot (false, null, zero or nothing). Those
// classes derive from these and override only what they really do.
#pragma once

#include "include/cef_request_context.h"

namespace cef_standin {

class RequestContextDefaults : public CefRequestContext {
  public:
    // CefPreferenceManager
    bool HasPreference(const CefString&) override { return {}; }
    CefRefPtr<CefValue> GetPreference(const CefString&) override { return {}; }
    CefRefPtr<CefDictionaryValue> GetAllPreferences(bool) override { return {}; }
    bool CanSetPreference(const CefString&) override { return {}; }
    // CefRequestContext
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
};

}  // namespace cef_standin
