// Operations on page values (v8_value.h), carried out by the engine: the
// renderer asks the browser process, which runs Runtime.evaluate or
// Runtime.callFunctionOn in the frame's execution context and answers with
// the engine's result. Objects stay in the page, named by the engine's
// remote object ids. Each operation fails at once while the page waits for
// the renderer (OnContextCreated or a native function runs): the engine could
// not answer before the page goes on.
#ifndef CEF_STANDIN_SRC_RENDERER_PAGE_VALUES_H_
#define CEF_STANDIN_SRC_RENDERER_PAGE_VALUES_H_

#include <rapidjson/document.h>

#include <functional>
#include <string>
#include <vector>

#include "include/cef_v8.h"

namespace cef_standin {

class V8ContextImpl;
class V8ValueImpl;

// Sends |members| (the members of a request object: browser "b", frame "f",
// method "m", parameters "p") to the browser process and gives its answer
// (an object with "ok", and the engine's result "r" or its error "e").
using PageTransport = std::function<bool(const std::string& members, std::string& answer)>;
// Set by the renderer process while it runs.
void SetPageTransport(PageTransport transport);

// While one lives, the page waits for the renderer.
class ScopedPageWaiting {
  public:
    ScopedPageWaiting();
    ~ScopedPageWaiting();
    ScopedPageWaiting(const ScopedPageWaiting&) = delete;
    ScopedPageWaiting& operator=(const ScopedPageWaiting&) = delete;
};

bool PageEval(CefRefPtr<V8ContextImpl> context, const std::string& code, const std::string& url,
              int start_line, CefRefPtr<CefV8Value>& retval, CefRefPtr<CefV8Exception>& exception);
// V8's exception for what a script threw (the engine's ExceptionDetails),
// with where it was thrown.
CefRefPtr<CefV8Exception> ExceptionFromDetails(const rapidjson::Value& details);

// |key| is a string or an index; an exception thrown is recorded on |self|.
CefRefPtr<CefV8Value> PageGet(V8ValueImpl* self, CefRefPtr<CefV8Value> key);
bool PageSet(V8ValueImpl* self, CefRefPtr<CefV8Value> key, CefRefPtr<CefV8Value> value,
             cef_v8_propertyattribute_t attribute);
bool PageHas(V8ValueImpl* self, CefRefPtr<CefV8Value> key);
bool PageDelete(V8ValueImpl* self, CefRefPtr<CefV8Value> key);
bool PageKeys(V8ValueImpl* self, std::vector<CefString>& keys);
int PageArrayLength(V8ValueImpl* self);
bool PageSame(V8ValueImpl* self, V8ValueImpl* other);
// Calls the page function |self| in |context| with |object| as this (the
// global object when null).
CefRefPtr<CefV8Value> PageExecute(V8ValueImpl* self, CefRefPtr<V8ContextImpl> context,
                                  CefRefPtr<CefV8Value> object, const CefV8ValueList& arguments);

}  // namespace cef_standin

#endif  // CEF_STANDIN_SRC_RENDERER_PAGE_VALUES_H_
