// CefV8Value with an answer for every operation that a class of the runtime or a
// fake of the tests does not carry out: what CEF gives when it cannot (false,
// null, zero or nothing). Those classes derive from these and override only
// what they really do.
#pragma once

#include "include/cef_v8.h"

namespace cef_standin {

class V8ValueDefaults : public CefV8Value {
  public:
    // CefV8Value
    bool IsDate() override { return {}; }
    bool IsArrayBuffer() override { return {}; }
    bool IsPromise() override { return {}; }
    bool IsSame(CefRefPtr<CefV8Value>) override { return {}; }
    CefBaseTime GetDateValue() override { return {}; }
    bool IsUserCreated() override { return {}; }
    bool HasException() override { return {}; }
    CefRefPtr<CefV8Exception> GetException() override { return {}; }
    bool ClearException() override { return {}; }
    bool WillRethrowExceptions() override { return {}; }
    bool SetRethrowExceptions(bool) override { return {}; }
    bool HasValue(int) override { return {}; }
    bool DeleteValue(const CefString&) override { return {}; }
    bool DeleteValue(int) override { return {}; }
    bool SetValue(int, CefRefPtr<CefV8Value>) override { return {}; }
    bool SetValue(const CefString&, AccessControl, PropertyAttribute) override { return {}; }
    bool SetUserData(CefRefPtr<CefBaseRefCounted>) override { return {}; }
    CefRefPtr<CefBaseRefCounted> GetUserData() override { return {}; }
    int GetExternallyAllocatedMemory() override { return {}; }
    int AdjustExternallyAllocatedMemory(int) override { return {}; }
    CefRefPtr<CefV8ArrayBufferReleaseCallback> GetArrayBufferReleaseCallback() override {
        return {};
    }
    bool NeuterArrayBuffer() override { return {}; }
    CefRefPtr<CefV8Value> ExecuteFunction(CefRefPtr<CefV8Value>, const CefV8ValueList&) override {
        return {};
    }
    CefRefPtr<CefV8Value> ExecuteFunctionWithContext(CefRefPtr<CefV8Context>, CefRefPtr<CefV8Value>,
                                                     const CefV8ValueList&) override {
        return {};
    }
    bool ResolvePromise(CefRefPtr<CefV8Value>) override { return {}; }
    bool RejectPromise(const CefString&) override { return {}; }
};

}  // namespace cef_standin
