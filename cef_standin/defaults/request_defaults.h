// CefRequest with an answer for every operation that a class of the runtime or a
// fake of the tests does not carry out: what CEF gives when it cannot (false,
// null, zero or nothing). Those classes derive from these and override only
// what they really do.
#pragma once

#include "include/cef_request.h"

namespace cef_standin {

class RequestDefaults : public CefRequest {
  public:
    // CefRequest
    void SetReferrer(const CefString&, ReferrerPolicy) override {}
    CefString GetReferrerURL() override { return {}; }
    CefRequest::ReferrerPolicy GetReferrerPolicy() override { return {}; }
    CefRefPtr<CefPostData> GetPostData() override { return {}; }
    void SetPostData(CefRefPtr<CefPostData>) override {}
    void Set(const CefString&, const CefString&, CefRefPtr<CefPostData>,
             const HeaderMap&) override {}
    int GetFlags() override { return {}; }
    void SetFlags(int) override {}
    CefString GetFirstPartyForCookies() override { return {}; }
    void SetFirstPartyForCookies(const CefString&) override {}
    CefRequest::TransitionType GetTransitionType() override { return {}; }
};

}  // namespace cef_standin
