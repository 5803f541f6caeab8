// Stack traces of page scripts: the one a page call of a native function
// carries (the text of a V8 error's stack, read by CefV8StackTrace::GetCurrent
// while the function runs), and the engine's call frames of an uncaught
// exception.
#ifndef CEF_STANDIN_SRC_RENDERER_V8_STACK_TRACE_H_
#define CEF_STANDIN_SRC_RENDERER_V8_STACK_TRACE_H_

#include <rapidjson/document.h>

#include <string>

#include "include/cef_v8.h"

namespace cef_standin {

// Makes |text| the current script stack while it lives.
class ScopedStackText {
  public:
    explicit ScopedStackText(std::string text);
    ~ScopedStackText();
    ScopedStackText(const ScopedStackText&) = delete;
    ScopedStackText& operator=(const ScopedStackText&) = delete;

  private:
    std::string previous_;
};

// The first |limit| of the engine's call frames (Runtime.CallFrame list).
CefRefPtr<CefV8StackTrace> StackTraceFromCallFrames(const rapidjson::Value& frames, int limit);

// The frames of a V8 stack text ("    at name (script:line:column)" lines).
CefRefPtr<CefV8StackTrace> StackTraceFromText(const std::string& text, int limit);

}  // namespace cef_standin

#endif  // CEF_STANDIN_SRC_RENDERER_V8_STACK_TRACE_H_
