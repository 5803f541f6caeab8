// Browser side of the renderer's page values: its requests run in a frame's
// script context (Runtime.evaluate, Runtime.callFunctionOn), and the
// uncaught exceptions of a browser's pages are reported to it.
#ifndef CEF_STANDIN_SRC_BROWSER_PAGE_EVALUATION_H_
#define CEF_STANDIN_SRC_BROWSER_PAGE_EVALUATION_H_

#include <rapidjson/document.h>

#include <functional>
#include <string>

#include "browser/browser_impl.h"

namespace cef_standin {

// Runs the renderer's |request| ({id, b, f, m, p}) in |frame| of |browser|
// (either may be null: the request fails) and gives the answer message to
// |write|, from the engine's reader thread.
void AnswerPageRequest(CefRefPtr<BrowserImpl> browser, CefRefPtr<FrameImpl> frame,
                       const rapidjson::Value& request,
                       std::function<void(const std::string&)> write);

// Reports the uncaught exceptions of |browser|'s pages to the renderer when
// the settings ask for them (uncaught_exception_stack_size).
void ReportUncaughtExceptions(CefRefPtr<BrowserImpl> browser);

}  // namespace cef_standin

#endif  // CEF_STANDIN_SRC_BROWSER_PAGE_EVALUATION_H_
