#include "renderer/v8_impl.h"

#include <cmath>
#include <cstdlib>
#include <set>

#include "base/json_text.h"
#include "common/threads.h"
#include "renderer/page_values.h"

namespace cef_standin {
namespace {

// Contexts scripts run in, innermost last; the renderer thread's only.
std::vector<CefRefPtr<V8ContextImpl>>& CurrentStack() {
    static std::vector<CefRefPtr<V8ContextImpl>> stack;
    return stack;
}

// Contexts the renderer entered itself (Enter, Eval), innermost last.
std::vector<CefRefPtr<V8ContextImpl>>& EnteredStack() {
    static std::vector<CefRefPtr<V8ContextImpl>> stack;
    return stack;
}

std::string PlainJson(CefRefPtr<CefV8Value> value) {
    if (value->IsNull()) return "null";
    if (value->IsBool()) return value->GetBoolValue() ? "true" : "false";
    if (value->IsString()) return JsonQuote(value->GetStringValue().ToString());
    if (value->IsDouble()) {
        const double number = value->GetDoubleValue();
        if (!std::isfinite(number)) return "null";
        return JsonWrite(rapidjson::Value(number));
    }
    return std::string();
}

void Describe(CefRefPtr<V8ContextImpl> context, CefRefPtr<CefV8Value> value,
              CefRefPtr<CefV8Value> holder, std::set<CefV8Value*>& visiting, std::string& out);

// An accessor property is {t:"g", f}: the page's getter and setter call
// back with the object's number |f|.
void DescribeProperties(CefRefPtr<V8ContextImpl> context, CefRefPtr<CefV8Value> object,
                        std::set<CefV8Value*>& visiting, std::string& out) {
    out += '[';
    bool first = true;
    int accessor_id = -1;
    visiting.insert(object.get());
    for (const auto& property : V8Impl(object)->properties()) {
        CefRefPtr<CefV8Value> value = property.value;
        std::string entry;
        if (property.is_accessor) {
            if (accessor_id < 0) accessor_id = context->AddFunction(object, nullptr);
            entry = "{\"t\":\"g\",\"f\":" + std::to_string(accessor_id) + "}";
        } else if (visiting.count(value.get())) {
            continue;
        } else {
            Describe(context, value, object, visiting, entry);
        }
        if (entry.empty()) continue;
        if (!first) out += ',';
        first = false;
        out += "{\"n\":" + JsonQuote(property.key) +
               ",\"a\":" + std::to_string(static_cast<int>(property.attribute)) + "," +
               entry.substr(1);
    }
    visiting.erase(object.get());
    out += ']';
}

void Describe(CefRefPtr<V8ContextImpl> context, CefRefPtr<CefV8Value> value,
              CefRefPtr<CefV8Value> holder, std::set<CefV8Value*>& visiting, std::string& out) {
    if (!value || V8Impl(value)->IsPage()) return;
    if (value->IsFunction()) {
        const int id = context->AddFunction(value, holder);
        out += "{\"t\":\"f\",\"f\":" + std::to_string(id) +
               ",\"fn\":" + JsonQuote(value->GetFunctionName().ToString()) + "}";
    } else if (value->IsObject() && !value->IsArray()) {
        out += "{\"t\":\"o\",\"p\":";
        DescribeProperties(context, value, visiting, out);
        // An object with an interceptor is a proxy calling back with its
        // number "x".
        if (V8Impl(value)->interceptor()) {
            out += ",\"x\":" + std::to_string(context->AddFunction(value, nullptr));
        }
        out += "}";
    } else {
        const std::string json = PlainJson(value);
        out += json.empty() ? "{\"t\":\"v\"}" : "{\"t\":\"v\",\"v\":" + json + "}";
    }
}

}  // namespace

V8ContextImpl::V8ContextImpl(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame)
    : browser_(browser), frame_(frame), global_(new V8ValueImpl(V8ValueImpl::Kind::kObject)) {}

CefRefPtr<CefTaskRunner> V8ContextImpl::GetTaskRunner() {
    return TaskRunnerFor(NamedThread(TID_RENDERER));
}

bool V8ContextImpl::Enter() {
    if (!valid_) return false;
    CurrentStack().push_back(this);
    EnteredStack().push_back(this);
    return true;
}

bool V8ContextImpl::Exit() {
    auto& entered = EnteredStack();
    auto& current = CurrentStack();
    if (entered.empty() || entered.back().get() != this || current.empty() ||
        current.back().get() != this) {
        return false;
    }
    entered.pop_back();
    current.pop_back();
    return true;
}

bool V8ContextImpl::Eval(const CefString& code, const CefString& script_url, int start_line,
                         CefRefPtr<CefV8Value>& retval, CefRefPtr<CefV8Exception>& exception) {
    retval = nullptr;
    exception = nullptr;
    if (!valid_ || code.empty()) return false;
    ScopedEnteredContext entered(this);
    return PageEval(this, code.ToString(), script_url.ToString(), start_line, retval, exception);
}

void V8ContextImpl::PageReady() { global_->BecomePage(this, std::string()); }

int V8ContextImpl::AddFunction(CefRefPtr<CefV8Value> function, CefRefPtr<CefV8Value> holder) {
    functions_.push_back({function, holder});
    return static_cast<int>(functions_.size() - 1);
}

const DescribedFunction* V8ContextImpl::Function(int64_t index) const {
    if (index < 0 || index >= static_cast<int64_t>(functions_.size())) return nullptr;
    return &functions_[static_cast<size_t>(index)];
}

CefRefPtr<V8ContextImpl> CurrentContextImpl() {
    auto& current = CurrentStack();
    return current.empty() ? nullptr : current.back();
}

ScopedCurrentContext::ScopedCurrentContext(CefRefPtr<V8ContextImpl> context) {
    CurrentStack().push_back(context);
}

ScopedCurrentContext::~ScopedCurrentContext() { CurrentStack().pop_back(); }

ScopedEnteredContext::ScopedEnteredContext(CefRefPtr<V8ContextImpl> context) {
    CurrentStack().push_back(context);
    EnteredStack().push_back(context);
}

ScopedEnteredContext::~ScopedEnteredContext() {
    EnteredStack().pop_back();
    CurrentStack().pop_back();
}

std::string DescribeGlobal(CefRefPtr<V8ContextImpl> context) {
    std::string out = "{\"p\":";
    std::set<CefV8Value*> visiting;
    DescribeProperties(context, context->GetGlobal(), visiting, out);
    return out + "}";
}

std::string DescribeValue(CefRefPtr<V8ContextImpl> context, CefRefPtr<CefV8Value> value,
                          CefRefPtr<CefV8Value> holder) {
    std::string out;
    std::set<CefV8Value*> visiting;
    Describe(context, value, holder, visiting, out);
    return out;
}

CefRefPtr<CefV8Value> ValueFromPage(const rapidjson::Value& json) {
    const std::string type = JsonGetString(json, "t");
    auto v = json.IsObject() ? json.FindMember("v") : json.MemberEnd();
    const bool has_value = json.IsObject() && v != json.MemberEnd();
    if (type == "n") return CefV8Value::CreateNull();
    if (type == "b" && has_value && v->value.IsBool()) {
        return CefV8Value::CreateBool(v->value.GetBool());
    }
    if (type == "i" && has_value && v->value.IsInt()) {
        return CefV8Value::CreateInt(v->value.GetInt());
    }
    if (type == "d" && has_value) {
        if (v->value.IsNumber()) return CefV8Value::CreateDouble(v->value.GetDouble());
        if (v->value.IsString()) {
            return CefV8Value::CreateDouble(std::strtod(v->value.GetString(), nullptr));
        }
    }
    if (type == "s" && has_value && v->value.IsString()) {
        return CefV8Value::CreateString(
            std::string(v->value.GetString(), v->value.GetStringLength()));
    }
    if (type == "a") {
        CefRefPtr<V8ValueImpl> array = new V8ValueImpl(V8ValueImpl::Kind::kArray);
        if (has_value && v->value.IsArray()) {
            int index = 0;
            for (const auto& element : v->value.GetArray()) {
                array->SetValue(index++, ValueFromPage(element));
            }
        }
        return array.get();
    }
    if (type == "o") {
        CefRefPtr<V8ValueImpl> object = new V8ValueImpl(V8ValueImpl::Kind::kObject);
        if (has_value && v->value.IsObject()) {
            for (auto member = v->value.MemberBegin(); member != v->value.MemberEnd(); ++member) {
                object->SetValue(std::string(member->name.GetString()),
                                 ValueFromPage(member->value), V8_PROPERTY_ATTRIBUTE_NONE);
            }
        }
        return object.get();
    }
    if (type == "f") return new V8ValueImpl(V8ValueImpl::Kind::kFunction);
    return CefV8Value::CreateUndefined();
}

std::string ResultForPage(CefRefPtr<V8ContextImpl> context, CefRefPtr<CefV8Value> value) {
    const std::string description = value ? DescribeValue(context, value, nullptr) : "";
    return description.empty() ? "{}" : "{\"d\":" + description + "}";
}

}  // namespace cef_standin

CefRefPtr<CefV8Context> CefV8Context::GetCurrentContext() {
    return cef_standin::CurrentContextImpl().get();
}

CefRefPtr<CefV8Context> CefV8Context::GetEnteredContext() {
    auto& entered = cef_standin::EnteredStack();
    if (!entered.empty()) return entered.back().get();
    return cef_standin::CurrentContextImpl().get();
}

bool CefV8Context::InContext() { return cef_standin::CurrentContextImpl() != nullptr; }
