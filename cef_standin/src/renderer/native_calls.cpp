#include "renderer/native_calls.h"

#include <cstdlib>

#include "base/json_text.h"
#include "renderer/page_values.h"
#include "renderer/v8_stack_trace.h"

namespace cef_standin {
namespace {

// V8 asks an interceptor by index for an array index, else by name.
bool AsIndex(const std::string& name, int* index) {
    if (name.empty() || name.size() > 9 || (name.size() > 1 && name[0] == '0')) return false;
    for (char c : name) {
        if (c < '0' || c > '9') return false;
    }
    *index = std::atoi(name.c_str());
    return true;
}

std::string AnswerForPage(CefRefPtr<V8ContextImpl> context, const CefString& exception,
                          CefRefPtr<CefV8Value> result) {
    if (!exception.empty()) return "{\"e\":" + JsonQuote(exception.ToString()) + "}";
    return result && result->IsValid() ? ResultForPage(context, result) : "{}";
}

std::string RunAccessor(CefRefPtr<V8ContextImpl> context, V8ValueImpl* object,
                        const std::string& kind, const std::string& name,
                        const CefV8ValueList& arguments) {
    CefRefPtr<CefV8Accessor> accessor = object->accessor();
    if (!accessor) return "{}";
    CefString exception;
    CefRefPtr<CefV8Value> result;
    if (kind == "set") {
        if (arguments.empty()) return "{}";
        accessor->Set(name, object, arguments[0], exception);
        return AnswerForPage(context, exception, nullptr);
    }
    // A getter that declines reads undefined.
    if (!accessor->Get(name, object, result, exception)) return ResultForPage(context, nullptr);
    return exception.empty() && !(result && result->IsValid())
               ? ResultForPage(context, CefV8Value::CreateUndefined())
               : AnswerForPage(context, exception, result);
}

std::string RunInterceptor(CefRefPtr<V8ContextImpl> context, V8ValueImpl* object,
                           const std::string& kind, const std::string& name,
                           const CefV8ValueList& arguments) {
    CefRefPtr<CefV8Interceptor> interceptor = object->interceptor();
    if (!interceptor) return "{}";
    CefString exception;
    CefRefPtr<CefV8Value> result;
    int index = 0;
    const bool by_index = AsIndex(name, &index);
    if (kind == "iset") {
        if (arguments.empty()) return "{}";
        if (by_index) {
            interceptor->Set(index, object, arguments[0], exception);
        } else {
            interceptor->Set(name, object, arguments[0], exception);
        }
        return AnswerForPage(context, exception, nullptr);
    }
    if (by_index) {
        interceptor->Get(index, object, result, exception);
    } else {
        interceptor->Get(name, object, result, exception);
    }
    return AnswerForPage(context, exception, result);
}

}  // namespace

std::string RunNativeCall(CefRefPtr<V8ContextImpl> context, const rapidjson::Value& call) {
    const DescribedFunction* described = context->Function(JsonGetInt(call, "f", -1));
    if (!described) return "{}";
    DescribedFunction function = *described;
    CefV8ValueList arguments;
    auto args = call.FindMember("a");
    if (args != call.MemberEnd() && args->value.IsArray()) {
        for (const auto& arg : args->value.GetArray()) arguments.push_back(ValueFromPage(arg));
    }
    ScopedPageWaiting waiting;
    ScopedCurrentContext scope(context);
    ScopedStackText stack(JsonGetString(call, "s"));
    const std::string kind = JsonGetString(call, "i");
    const std::string name = JsonGetString(call, "n");
    if (kind == "get" || kind == "set") {
        return RunAccessor(context, V8Impl(function.function), kind, name, arguments);
    }
    if (kind == "iget" || kind == "iset") {
        return RunInterceptor(context, V8Impl(function.function), kind, name, arguments);
    }
    CefRefPtr<CefV8Handler> handler = function.function->GetFunctionHandler();
    if (!handler) return "{}";
    // The page called it on the global object, else on the object it was
    // set on.
    CefRefPtr<CefV8Value> object =
        JsonGetBool(call, "g") || !function.holder ? context->GetGlobal() : function.holder;
    CefRefPtr<CefV8Value> retval;
    CefString exception;
    if (!handler->Execute(function.function->GetFunctionName(), object, arguments, retval,
                          exception)) {
        return "{}";
    }
    return AnswerForPage(context, exception, retval);
}

}  // namespace cef_standin
