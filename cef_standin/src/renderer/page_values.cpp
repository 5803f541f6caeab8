#include "renderer/page_values.h"

#include <rapidjson/document.h>

#include <cmath>
#include <cstdlib>

#include "base/json_text.h"
#include "renderer/v8_impl.h"
#include "renderer/v8_value.h"

namespace cef_standin {
namespace {

PageTransport& Transport() {
    static PageTransport transport;
    return transport;
}

int g_page_waiting = 0;

using Kind = V8ValueImpl::Kind;

// The engine's answer to one command: its result object, or none.
struct Answer {
    rapidjson::Document document;
    const rapidjson::Value* result = nullptr;
};

bool Ask(CefRefPtr<V8ContextImpl> context, const std::string& method, const std::string& params,
         Answer& answer) {
    if (g_page_waiting > 0 || !Transport() || !context || !context->IsValid()) return false;
    std::string text;
    if (!Transport()("\"b\":" + std::to_string(context->browser_id()) +
                         ",\"f\":" + std::to_string(context->frame_id()) +
                         ",\"m\":" + JsonQuote(method) + ",\"p\":" + params,
                     text)) {
        return false;
    }
    answer.document.Parse(text.c_str(), text.size());
    if (answer.document.HasParseError() || !answer.document.IsObject() ||
        !JsonGetBool(answer.document, "ok")) {
        return false;
    }
    auto result = answer.document.FindMember("r");
    if (result == answer.document.MemberEnd() || !result->value.IsObject()) return false;
    answer.result = &result->value;
    return true;
}

CefRefPtr<CefV8Value> NumberValue(double number) {
    if (number == std::trunc(number) && !(number == 0 && std::signbit(number))) {
        if (number >= INT32_MIN && number <= INT32_MAX) {
            return V8ValueImpl::Number(Kind::kInt, number).get();
        }
        if (number >= 0 && number <= UINT32_MAX) {
            return V8ValueImpl::Number(Kind::kUInt, number).get();
        }
    }
    return V8ValueImpl::Number(Kind::kDouble, number).get();
}

// A value of the engine (a RemoteObject) in |context|.
CefRefPtr<CefV8Value> FromRemote(CefRefPtr<V8ContextImpl> context, const rapidjson::Value& remote) {
    const std::string type = JsonGetString(remote, "type");
    const std::string subtype = JsonGetString(remote, "subtype");
    auto value = remote.FindMember("value");
    const bool has_value = value != remote.MemberEnd();
    if (type == "object" && subtype == "null") return CefV8Value::CreateNull();
    if (type == "boolean") return CefV8Value::CreateBool(has_value && value->value.IsTrue());
    if (type == "string" && has_value && value->value.IsString()) {
        return CefV8Value::CreateString(
            std::string(value->value.GetString(), value->value.GetStringLength()));
    }
    if (type == "number" || type == "bigint") {
        if (has_value && value->value.IsNumber()) return NumberValue(value->value.GetDouble());
        const std::string special = JsonGetString(remote, "unserializableValue");
        if (special == "-0") return V8ValueImpl::Number(Kind::kDouble, -0.0).get();
        if (special == "NaN") return V8ValueImpl::Number(Kind::kDouble, NAN).get();
        if (special == "Infinity") return V8ValueImpl::Number(Kind::kDouble, INFINITY).get();
        if (special == "-Infinity") return V8ValueImpl::Number(Kind::kDouble, -INFINITY).get();
        return NumberValue(std::strtod(special.c_str(), nullptr));
    }
    const std::string object_id = JsonGetString(remote, "objectId");
    if (object_id.empty()) return CefV8Value::CreateUndefined();
    const Kind kind = type == "function"   ? Kind::kFunction
                      : subtype == "array" ? Kind::kArray
                                           : Kind::kObject;
    return new V8ValueImpl(kind, context, object_id);
}

const rapidjson::Value* Member(const rapidjson::Value& object, const char* name) {
    auto member = object.FindMember(name);
    return member == object.MemberEnd() ? nullptr : &member->value;
}

bool EnsureObjectId(V8ValueImpl* value) {
    if (!value->object_id().empty()) return true;
    Answer answer;
    if (!Ask(value->context(), "Runtime.evaluate", "{\"expression\":\"globalThis\"}", answer)) {
        return false;
    }
    const rapidjson::Value* result = Member(*answer.result, "result");
    if (!result) return false;
    value->object_id() = JsonGetString(*result, "objectId");
    return !value->object_id().empty();
}

bool CallOn(V8ValueImpl* self, CefRefPtr<V8ContextImpl> context, const std::string& function,
            const CefV8ValueList& arguments, bool by_value, Answer& answer,
            const rapidjson::Value*& result, bool materialize = true);

// A native object the page is given becomes the page's: built there once
// (its accessors and interceptor calling back), it is a page value from then
// on.
bool Materialize(CefRefPtr<V8ContextImpl> context, V8ValueImpl* value) {
    Answer answer;
    const rapidjson::Value* result = nullptr;
    CefRefPtr<CefV8Value> global = context->GetGlobal();
    if (!CallOn(V8Impl(global), context, "function(v){return v}", {CefRefPtr<CefV8Value>(value)},
                false, answer, result, false) ||
        !result) {
        return false;
    }
    const std::string object_id = JsonGetString(*result, "objectId");
    if (object_id.empty()) return false;
    value->BecomePage(context, object_id);
    return true;
}

// One argument of Runtime.callFunctionOn; |built| when the page builds it
// from a description (a native object or function).
bool CallArgument(CefRefPtr<V8ContextImpl> context, CefRefPtr<CefV8Value> value, bool materialize,
                  std::string& out, bool& built) {
    built = false;
    V8ValueImpl* impl = V8Impl(value);
    if (materialize && impl->IsNativeObject() && !Materialize(context, impl)) return false;
    if (impl->IsPage()) {
        if (!EnsureObjectId(impl)) return false;
        out = "{\"objectId\":" + JsonQuote(impl->object_id()) + "}";
    } else if (value->IsObject()) {
        out = "{\"value\":" + DescribeValue(context, value, nullptr) + "}";
        built = true;
    } else if (value->IsUndefined()) {
        out = "{}";
    } else if (value->IsNull()) {
        out = "{\"value\":null}";
    } else if (value->IsBool()) {
        out = value->GetBoolValue() ? "{\"value\":true}" : "{\"value\":false}";
    } else if (value->IsString()) {
        out = "{\"value\":" + JsonQuote(value->GetStringValue().ToString()) + "}";
    } else {
        const double number = value->GetDoubleValue();
        if (std::isnan(number)) {
            out = "{\"unserializableValue\":\"NaN\"}";
        } else if (std::isinf(number)) {
            out = number > 0 ? "{\"unserializableValue\":\"Infinity\"}"
                             : "{\"unserializableValue\":\"-Infinity\"}";
        } else if (number == 0 && std::signbit(number)) {
            out = "{\"unserializableValue\":\"-0\"}";
        } else {
            out = "{\"value\":" + JsonWrite(rapidjson::Value(number)) + "}";
        }
    }
    return true;
}

// Runs |function| (a function's source) in the page with |self| as this;
// |result| is the engine's RemoteObject, null when the script threw (the
// exception is recorded on |self|).
bool CallOn(V8ValueImpl* self, CefRefPtr<V8ContextImpl> context, const std::string& function,
            const CefV8ValueList& arguments, bool by_value, Answer& answer,
            const rapidjson::Value*& result, bool materialize) {
    result = nullptr;
    if (!context || !EnsureObjectId(self)) return false;
    std::string list = "[";
    std::string builds;
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string argument;
        bool built = false;
        if (!CallArgument(context, arguments[i], materialize, argument, built)) return false;
        if (i > 0) list += ',';
        list += argument;
        if (built) builds += "a[" + std::to_string(i) + "]=b(a[" + std::to_string(i) + "]);";
    }
    list += "]";
    const std::string declaration = builds.empty()
                                        ? function
                                        : "function(){var a=Array.prototype.slice.call(arguments),"
                                          "b=globalThis[Symbol.for('cef-standin')];" +
                                              builds + "return (" + function + ").apply(this,a)}";
    const std::string params = "{\"objectId\":" + JsonQuote(self->object_id()) +
                               ",\"functionDeclaration\":" + JsonQuote(declaration) +
                               ",\"arguments\":" + list +
                               ",\"returnByValue\":" + (by_value ? "true" : "false") + "}";
    if (!Ask(context, "Runtime.callFunctionOn", params, answer)) return false;
    if (const rapidjson::Value* details = Member(*answer.result, "exceptionDetails")) {
        self->SetException(ExceptionFromDetails(*details));
        return true;
    }
    self->SetException(nullptr);
    result = Member(*answer.result, "result");
    return result != nullptr;
}

// A call answered by value: its result's "value", or null.
const rapidjson::Value* CallForValue(V8ValueImpl* self, const std::string& function,
                                     const CefV8ValueList& arguments, Answer& answer) {
    const rapidjson::Value* result = nullptr;
    if (!CallOn(self, self->context(), function, arguments, true, answer, result) || !result) {
        return nullptr;
    }
    return Member(*result, "value");
}

bool CallForBool(V8ValueImpl* self, const std::string& function, const CefV8ValueList& arguments) {
    Answer answer;
    const rapidjson::Value* value = CallForValue(self, function, arguments, answer);
    return value && value->IsTrue();
}

}  // namespace

CefRefPtr<CefV8Exception> ExceptionFromDetails(const rapidjson::Value& details) {
    std::string text;
    auto thrown = details.FindMember("exception");
    if (thrown != details.MemberEnd() && thrown->value.IsObject()) {
        const rapidjson::Value& exception = thrown->value;
        auto value = exception.FindMember("value");
        if (JsonGetString(exception, "type") == "object") {
            text = JsonGetString(exception, "description");
            text = text.substr(0, text.find('\n'));
        } else if (value != exception.MemberEnd()) {
            text = value->value.IsString() ? value->value.GetString() : JsonWrite(value->value);
        } else {
            text = JsonGetString(exception, "description");
        }
    }
    if (text.empty()) text = JsonGetString(details, "text");
    return new V8ExceptionImpl("Uncaught " + text, JsonGetString(details, "url"),
                               static_cast<int>(JsonGetInt(details, "lineNumber", 0)) + 1,
                               static_cast<int>(JsonGetInt(details, "columnNumber", 0)));
}

void SetPageTransport(PageTransport transport) { Transport() = std::move(transport); }

ScopedPageWaiting::ScopedPageWaiting() { ++g_page_waiting; }

ScopedPageWaiting::~ScopedPageWaiting() { --g_page_waiting; }

bool PageEval(CefRefPtr<V8ContextImpl> context, const std::string& code, const std::string& url,
              int start_line, CefRefPtr<CefV8Value>& retval, CefRefPtr<CefV8Exception>& exception) {
    // The script's first line is |start_line|.
    std::string source(start_line > 1 ? static_cast<size_t>(start_line - 1) : 0, '\n');
    source += code;
    if (!url.empty()) source += "\n//# sourceURL=" + url;
    Answer answer;
    if (!Ask(context, "Runtime.evaluate", "{\"expression\":" + JsonQuote(source) + "}", answer)) {
        return false;
    }
    if (const rapidjson::Value* details = Member(*answer.result, "exceptionDetails")) {
        exception = ExceptionFromDetails(*details);
        return false;
    }
    const rapidjson::Value* result = Member(*answer.result, "result");
    if (!result) return false;
    retval = FromRemote(context, *result);
    return true;
}

CefRefPtr<CefV8Value> PageGet(V8ValueImpl* self, CefRefPtr<CefV8Value> key) {
    Answer answer;
    const rapidjson::Value* result = nullptr;
    if (!CallOn(self, self->context(), "function(k){return this[k]}", {key}, false, answer,
                result) ||
        !result) {
        return nullptr;
    }
    return FromRemote(self->context(), *result);
}

bool PageSet(V8ValueImpl* self, CefRefPtr<CefV8Value> key, CefRefPtr<CefV8Value> value,
             cef_v8_propertyattribute_t attribute) {
    if (attribute == V8_PROPERTY_ATTRIBUTE_NONE) {
        return CallForBool(self, "function(k,v){return Reflect.set(this,k,v)}", {key, value});
    }
    return CallForBool(self,
                       "function(k,v,a){return Reflect.defineProperty(this,k,{value:v,"
                       "writable:!(a&1),enumerable:!(a&2),configurable:!(a&4)})}",
                       {key, value, CefV8Value::CreateInt(attribute)});
}

bool PageHas(V8ValueImpl* self, CefRefPtr<CefV8Value> key) {
    return CallForBool(self, "function(k){return k in this}", {key});
}

bool PageDelete(V8ValueImpl* self, CefRefPtr<CefV8Value> key) {
    return CallForBool(self, "function(k){return delete this[k]}", {key});
}

bool PageKeys(V8ValueImpl* self, std::vector<CefString>& keys) {
    Answer answer;
    const rapidjson::Value* value =
        CallForValue(self, "function(){var r=[];for(var k in this)r.push(k);return r}", {}, answer);
    if (!value || !value->IsArray()) return false;
    for (const auto& key : value->GetArray()) {
        if (key.IsString()) keys.push_back(std::string(key.GetString(), key.GetStringLength()));
    }
    return true;
}

int PageArrayLength(V8ValueImpl* self) {
    Answer answer;
    const rapidjson::Value* value =
        CallForValue(self, "function(){return this.length}", {}, answer);
    return value && value->IsInt() ? value->GetInt() : 0;
}

bool PageSame(V8ValueImpl* self, V8ValueImpl* other) {
    return CallForBool(self, "function(o){return this===o}", {CefRefPtr<CefV8Value>(other)});
}

CefRefPtr<CefV8Value> PageExecute(V8ValueImpl* self, CefRefPtr<V8ContextImpl> context,
                                  CefRefPtr<CefV8Value> object, const CefV8ValueList& arguments) {
    CefV8ValueList all;
    all.push_back(object ? object : CefV8Value::CreateUndefined());
    all.insert(all.end(), arguments.begin(), arguments.end());
    Answer answer;
    const rapidjson::Value* result = nullptr;
    ScopedEnteredContext entered(context ? context : self->context());
    if (!CallOn(self, self->context(),
                "function(t){return this.apply(t===undefined?globalThis:t,"
                "Array.prototype.slice.call(arguments,1))}",
                all, false, answer, result) ||
        !result) {
        return nullptr;
    }
    return FromRemote(self->context(), *result);
}

}  // namespace cef_standin
