// Page calls into the renderer: a native function, or an accessor or
// interceptor of a native object the page was given, run while the page
// waits for their answer.
#ifndef CEF_STANDIN_SRC_RENDERER_NATIVE_CALLS_H_
#define CEF_STANDIN_SRC_RENDERER_NATIVE_CALLS_H_

#include <rapidjson/document.h>

#include <string>

#include "renderer/v8_impl.h"

namespace cef_standin {

// Runs the page's |call| ({f: number, i: kind, n: property, a: arguments,
// g: called on the global object, s: the caller's stack}) in |context|.
// The answer for the page: {} (nothing; an interceptor let the page go on),
// {"d": description of the result} or {"e": exception text}.
std::string RunNativeCall(CefRefPtr<V8ContextImpl> context, const rapidjson::Value& call);

}  // namespace cef_standin

#endif  // CEF_STANDIN_SRC_RENDERER_NATIVE_CALLS_H_
