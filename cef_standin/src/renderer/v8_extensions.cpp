#include "renderer/v8_extensions.h"

#include <regex>
#include <vector>

#include "base/json_text.h"

namespace cef_standin {
namespace {

struct Extension {
    std::string code;
    CefRefPtr<CefV8Handler> handler;
};

std::vector<Extension>& Extensions() {
    static std::vector<Extension> extensions;
    return extensions;
}

// A native function is declared as a page function that builds, on its
// first call, the runtime's function for it.
std::string ScriptFor(CefRefPtr<V8ContextImpl> context, const Extension& extension) {
    static const std::regex declaration(
        R"(native\s+function\s+([A-Za-z_$][A-Za-z0-9_$]*)\s*\([^)]*\)\s*;)");
    std::string script;
    auto last = extension.code.cbegin();
    for (std::sregex_iterator match(extension.code.begin(), extension.code.end(), declaration), end;
         match != end; ++match) {
        const std::string name = (*match)[1].str();
        CefRefPtr<CefV8Value> function;
        {
            ScopedCurrentContext current(context);
            function = CefV8Value::CreateFunction(name, extension.handler);
        }
        script.append(last, extension.code.cbegin() + match->position());
        if (!function) {
            script += "function " + name + "(){}";
        } else {
            script += "function " + name + "(){return (" + name + ".f||(" + name +
                      ".f=globalThis[Symbol.for('cef-standin')]({t:'f',f:" +
                      std::to_string(context->AddFunction(function, nullptr)) +
                      ",fn:" + JsonQuote(name) + "}))).apply(this,arguments)}";
        }
        last = extension.code.cbegin() + match->position() + match->length();
    }
    script.append(last, extension.code.cend());
    return script;
}

}  // namespace

std::string ExtensionScripts(CefRefPtr<V8ContextImpl> context) {
    std::string out = "[";
    for (const auto& extension : Extensions()) {
        if (out.size() > 1) out += ',';
        out += JsonQuote(ScriptFor(context, extension));
    }
    return out + "]";
}

}  // namespace cef_standin

bool CefRegisterExtension(const CefString& extension_name, const CefString& javascript_code,
                          CefRefPtr<CefV8Handler> handler) {
    if (extension_name.empty() || javascript_code.empty()) return false;
    cef_standin::Extensions().push_back({javascript_code.ToString(), handler});
    return true;
}
