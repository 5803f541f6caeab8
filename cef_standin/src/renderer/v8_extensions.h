// Script extensions (CefRegisterExtension): their code runs in every new
// context of the renderer process once OnContextCreated has set its values,
// and each "native function name();" it declares calls the extension's
// handler.
#ifndef CEF_STANDIN_SRC_RENDERER_V8_EXTENSIONS_H_
#define CEF_STANDIN_SRC_RENDERER_V8_EXTENSIONS_H_

#include <string>

#include "renderer/v8_impl.h"

namespace cef_standin {

// The extensions' code for the page of |context|, as a JSON array of
// script texts; their native functions are numbered in |context|.
std::string ExtensionScripts(CefRefPtr<V8ContextImpl> context);

}  // namespace cef_standin

#endif  // CEF_STANDIN_SRC_RENDERER_V8_EXTENSIONS_H_
