// Script contexts of the renderer process. Values set on a context's global
// object while its OnContextCreated runs are described to the page in one
// answer; from then on the global object is the page's own (v8_value.h).
// Function calls from the page arrive as Execute calls.
#ifndef CEF_STANDIN_SRC_RENDERER_V8_IMPL_H_
#define CEF_STANDIN_SRC_RENDERER_V8_IMPL_H_

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "include/cef_v8.h"
#include "renderer/v8_value.h"

namespace cef_standin {

// A native function given to the page, with the object it was set on.
struct DescribedFunction {
    CefRefPtr<CefV8Value> function;
    CefRefPtr<CefV8Value> holder;
};

class V8ContextImpl : public CefV8Context {
  public:
    V8ContextImpl(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame);

    // CefV8Context
    CefRefPtr<CefTaskRunner> GetTaskRunner() override;
    bool IsValid() override { return valid_; }
    CefRefPtr<CefBrowser> GetBrowser() override { return browser_; }
    CefRefPtr<CefFrame> GetFrame() override { return frame_; }
    CefRefPtr<CefV8Value> GetGlobal() override { return global_.get(); }
    bool Enter() override;
    bool Exit() override;
    bool IsSame(CefRefPtr<CefV8Context> that) override { return that.get() == this; }
    bool Eval(const CefString& code, const CefString& script_url, int start_line,
              CefRefPtr<CefV8Value>& retval, CefRefPtr<CefV8Exception>& exception) override;

    void Invalidate() { valid_ = false; }
    // The page has built what OnContextCreated set: the global object is the
    // page's from now on.
    void PageReady();
    // Numbers |function| for the page, whose calls of it carry the number.
    int AddFunction(CefRefPtr<CefV8Value> function, CefRefPtr<CefV8Value> holder);
    // The function numbered |index|, or null.
    const DescribedFunction* Function(int64_t index) const;
    int browser_id() { return browser_->GetIdentifier(); }
    int64_t frame_id() { return frame_->GetIdentifier(); }

  private:
    CefRefPtr<CefBrowser> browser_;
    CefRefPtr<CefFrame> frame_;
    CefRefPtr<V8ValueImpl> global_;
    std::vector<DescribedFunction> functions_;
    bool valid_ = true;

  private:
    IMPLEMENT_REFCOUNTING(V8ContextImpl);
};

// The context scripts run in now (the innermost entered or called), or null.
CefRefPtr<V8ContextImpl> CurrentContextImpl();

// Makes |context| current while it lives: a native function runs in it.
class ScopedCurrentContext {
  public:
    explicit ScopedCurrentContext(CefRefPtr<V8ContextImpl> context);
    ~ScopedCurrentContext();
    ScopedCurrentContext(const ScopedCurrentContext&) = delete;
    ScopedCurrentContext& operator=(const ScopedCurrentContext&) = delete;
};

// Makes |context| entered (and current) while it lives: the renderer runs
// a script of its own in it.
class ScopedEnteredContext {
  public:
    explicit ScopedEnteredContext(CefRefPtr<V8ContextImpl> context);
    ~ScopedEnteredContext();
    ScopedEnteredContext(const ScopedEnteredContext&) = delete;
    ScopedEnteredContext& operator=(const ScopedEnteredContext&) = delete;
};

// Writes the properties of |context|'s global object for the page:
// {"p":[...]}; its functions are numbered in |context|.
std::string DescribeGlobal(CefRefPtr<V8ContextImpl> context);
// One value for the page to build: {t:"v",v} (no v: undefined), {t:"f",f,fn}
// or {t:"o",p:[...],x} (x: its interceptor's number, if any; an accessor
// property in p is {t:"g",f}); empty for a page value, which the page has
// already.
std::string DescribeValue(CefRefPtr<V8ContextImpl> context, CefRefPtr<CefV8Value> value,
                          CefRefPtr<CefV8Value> holder);
// A value the page sent ({t, v}).
CefRefPtr<CefV8Value> ValueFromPage(const rapidjson::Value& json);
// A function's result for the page: {"d":description}.
std::string ResultForPage(CefRefPtr<V8ContextImpl> context, CefRefPtr<CefV8Value> value);

}  // namespace cef_standin

#endif  // CEF_STANDIN_SRC_RENDERER_V8_IMPL_H_
