#include "renderer/v8_value.h"

#include <cstdlib>

#include "renderer/page_values.h"
#include "renderer/v8_impl.h"

namespace cef_standin {
namespace {

// V8's array indices: canonical decimal numbers below 2^32 - 1.
bool IsIndex(const std::string& key, uint32_t* index) {
    if (key.empty() || key.size() > 10 || (key.size() > 1 && key[0] == '0')) return false;
    for (char c : key) {
        if (c < '0' || c > '9') return false;
    }
    const unsigned long long value = std::strtoull(key.c_str(), nullptr, 10);
    if (value >= 0xFFFFFFFFull) return false;
    if (index) *index = static_cast<uint32_t>(value);
    return true;
}

CefRefPtr<CefV8Value> IndexKey(int index) { return CefV8Value::CreateInt(index); }

}  // namespace

V8ExceptionImpl::V8ExceptionImpl(std::string message, std::string script, int line, int column)
    : message_(std::move(message)), script_(std::move(script)), line_(line), column_(column) {}

CefRefPtr<CefV8Exception> ThrownError(const std::string& text) {
    return new V8ExceptionImpl("Uncaught Error: " + text, std::string(), 0, 0);
}

V8ValueImpl::V8ValueImpl(Kind kind, CefRefPtr<V8ContextImpl> context, std::string object_id)
    : kind_(kind), context_(context), object_id_(std::move(object_id)) {}

CefRefPtr<V8ValueImpl> V8ValueImpl::Number(Kind kind, double number) {
    CefRefPtr<V8ValueImpl> value = new V8ValueImpl(kind);
    value->number_ = number;
    return value;
}

CefRefPtr<V8ValueImpl> V8ValueImpl::String(const CefString& text) {
    CefRefPtr<V8ValueImpl> value = new V8ValueImpl(Kind::kString);
    value->text_ = text;
    return value;
}

CefRefPtr<V8ValueImpl> V8ValueImpl::Bool(bool flag) {
    CefRefPtr<V8ValueImpl> value = new V8ValueImpl(Kind::kBool);
    value->flag_ = flag;
    return value;
}

bool V8ValueImpl::IsValid() { return !context_ || context_->IsValid(); }

bool V8ValueImpl::IsSame(CefRefPtr<CefV8Value> that) {
    V8ValueImpl* other = V8Impl(that);
    if (!other || !other->IsValid() || !IsValid()) return false;
    if (other == this) return true;
    switch (kind_) {
        case Kind::kUndefined:
        case Kind::kNull:
            return other->kind_ == kind_;
        case Kind::kBool:
            return other->kind_ == kind_ && other->flag_ == flag_;
        case Kind::kInt:
        case Kind::kUInt:
        case Kind::kDouble:
            return other->kind_ == kind_ && other->number_ == number_;
        case Kind::kString:
            return other->kind_ == kind_ && other->text_ == text_;
        default:
            break;
    }
    if (!other->IsObject() || !IsPage() || !other->IsPage()) return false;
    if (context_.get() == other->context_.get() && object_id_.empty() &&
        other->object_id_.empty()) {
        return true;
    }
    return PageSame(this, other);
}

int32_t V8ValueImpl::GetIntValue() {
    if (!IsInt()) return 0;
    return kind_ == Kind::kInt ? static_cast<int32_t>(number_)
                               : static_cast<int32_t>(static_cast<uint32_t>(number_));
}

uint32_t V8ValueImpl::GetUIntValue() {
    if (!IsInt()) return 0;
    return kind_ == Kind::kUInt ? static_cast<uint32_t>(number_)
                                : static_cast<uint32_t>(static_cast<int32_t>(number_));
}

bool V8ValueImpl::ClearException() {
    exception_ = nullptr;
    return true;
}

bool V8ValueImpl::SetRethrowExceptions(bool rethrow) {
    rethrow_ = rethrow;
    return true;
}

V8ValueImpl::Property* V8ValueImpl::Find(const std::string& key) {
    for (auto& property : properties_) {
        if (property.key == key) return &property;
    }
    return nullptr;
}

bool V8ValueImpl::InterceptGet(const std::string& key, CefRefPtr<CefV8Value>& retval) {
    retval = nullptr;
    if (!interceptor_) return true;
    CefString exception;
    uint32_t index = 0;
    if (IsIndex(key, &index)) {
        interceptor_->Get(static_cast<int>(index), this, retval, exception);
    } else {
        interceptor_->Get(key, this, retval, exception);
    }
    if (!exception.empty()) {
        retval = nullptr;
        exception_ = ThrownError(exception.ToString());
        return false;
    }
    if (retval && !retval->IsValid()) retval = nullptr;
    return true;
}

bool V8ValueImpl::InterceptSet(const std::string& key, CefRefPtr<CefV8Value> value) {
    if (!interceptor_) return true;
    CefString exception;
    uint32_t index = 0;
    if (IsIndex(key, &index)) {
        interceptor_->Set(static_cast<int>(index), this, value, exception);
    } else {
        interceptor_->Set(key, this, value, exception);
    }
    if (exception.empty()) return true;
    exception_ = ThrownError(exception.ToString());
    return false;
}

CefRefPtr<CefV8Value> V8ValueImpl::GetNative(const std::string& key) {
    exception_ = nullptr;
    CefRefPtr<CefV8Value> retval;
    if (!InterceptGet(key, retval)) return nullptr;
    if (retval) return retval;
    Property* property = Find(key);
    if (!property) return CefV8Value::CreateUndefined();
    if (!property->is_accessor) return property->value;
    CefString exception;
    if (accessor_ && accessor_->Get(key, this, retval, exception)) {
        if (!exception.empty()) {
            exception_ = ThrownError(exception.ToString());
            return nullptr;
        }
        if (retval && retval->IsValid()) return retval;
    }
    return CefV8Value::CreateUndefined();
}

bool V8ValueImpl::SetNative(const std::string& key, CefRefPtr<CefV8Value> value) {
    exception_ = nullptr;
    if (!InterceptSet(key, value)) return false;
    Property* property = Find(key);
    if (!property) return DefineNative(key, value, V8_PROPERTY_ATTRIBUTE_NONE, false);
    if (property->is_accessor) {
        // A read-only accessor has no setter: the assignment does nothing.
        if (property->attribute & V8_PROPERTY_ATTRIBUTE_READONLY) return true;
        CefString exception;
        if (accessor_) accessor_->Set(key, this, value, exception);
        if (exception.empty()) return true;
        exception_ = ThrownError(exception.ToString());
        return false;
    }
    if (property->attribute & V8_PROPERTY_ATTRIBUTE_READONLY) return false;
    property->value = value;
    return true;
}

bool V8ValueImpl::DefineNative(const std::string& key, CefRefPtr<CefV8Value> value,
                               PropertyAttribute attribute, bool is_accessor) {
    if (Property* property = Find(key)) {
        if (property->attribute & V8_PROPERTY_ATTRIBUTE_DONTDELETE) return false;
        *property = {key, value, attribute, is_accessor};
        return true;
    }
    // Indices come first, in ascending order; other keys in insertion order.
    uint32_t index = 0;
    auto position = properties_.end();
    if (IsIndex(key, &index)) {
        position = properties_.begin();
        uint32_t other = 0;
        while (position != properties_.end() && IsIndex(position->key, &other) && other < index) {
            ++position;
        }
    }
    properties_.insert(position, {key, value, attribute, is_accessor});
    return true;
}

bool V8ValueImpl::HasValue(const CefString& key) {
    if (!IsObject() || !IsValid()) return false;
    if (IsPage()) return PageHas(this, CefV8Value::CreateString(key));
    CefRefPtr<CefV8Value> retval;
    if (!InterceptGet(key.ToString(), retval)) return false;
    return retval || Find(key.ToString()) != nullptr;
}

bool V8ValueImpl::HasValue(int index) {
    if (index < 0 || !IsObject() || !IsValid()) return false;
    if (IsPage()) return PageHas(this, IndexKey(index));
    return HasValue(CefString(std::to_string(index)));
}

bool V8ValueImpl::DeleteValue(const CefString& key) {
    if (!IsObject() || !IsValid()) return false;
    if (IsPage()) return PageDelete(this, CefV8Value::CreateString(key));
    exception_ = nullptr;
    for (auto property = properties_.begin(); property != properties_.end(); ++property) {
        if (property->key != key.ToString()) continue;
        if (property->attribute & V8_PROPERTY_ATTRIBUTE_DONTDELETE) return false;
        properties_.erase(property);
        return true;
    }
    return true;
}

bool V8ValueImpl::DeleteValue(int index) {
    if (index < 0 || !IsObject() || !IsValid()) return false;
    if (IsPage()) return PageDelete(this, IndexKey(index));
    return DeleteValue(CefString(std::to_string(index)));
}

CefRefPtr<CefV8Value> V8ValueImpl::GetValue(const CefString& key) {
    if (!IsObject() || !IsValid()) return nullptr;
    if (IsPage()) return PageGet(this, CefV8Value::CreateString(key));
    return GetNative(key.ToString());
}

CefRefPtr<CefV8Value> V8ValueImpl::GetValue(int index) {
    if (index < 0 || !IsObject() || !IsValid()) return nullptr;
    if (IsPage()) return PageGet(this, IndexKey(index));
    return GetNative(std::to_string(index));
}

bool V8ValueImpl::SetValue(const CefString& key, CefRefPtr<CefV8Value> value,
                           PropertyAttribute attribute) {
    if (!IsObject() || !IsValid() || !value || !value->IsValid()) return false;
    if (IsPage()) return PageSet(this, CefV8Value::CreateString(key), value, attribute);
    // As CEF: a plain assignment goes through interceptors and accessors, a
    // property with attributes is defined as it is.
    if (attribute == V8_PROPERTY_ATTRIBUTE_NONE) return SetNative(key.ToString(), value);
    exception_ = nullptr;
    return DefineNative(key.ToString(), value, attribute, false);
}

bool V8ValueImpl::SetValue(int index, CefRefPtr<CefV8Value> value) {
    if (index < 0 || !IsObject() || !IsValid() || !value || !value->IsValid()) return false;
    if (IsPage()) return PageSet(this, IndexKey(index), value, V8_PROPERTY_ATTRIBUTE_NONE);
    return SetNative(std::to_string(index), value);
}

bool V8ValueImpl::SetValue(const CefString& key, AccessControl, PropertyAttribute attribute) {
    // Only an object made with an accessor takes accessor properties.
    if (!IsObject() || !IsValid() || IsPage() || !accessor_) return false;
    exception_ = nullptr;
    return DefineNative(key.ToString(), nullptr, attribute, true);
}

bool V8ValueImpl::GetKeys(std::vector<CefString>& keys) {
    if (!IsObject() || !IsValid()) return false;
    if (IsPage()) return PageKeys(this, keys);
    for (const auto& property : properties_) {
        if (!(property.attribute & V8_PROPERTY_ATTRIBUTE_DONTENUM)) keys.push_back(property.key);
    }
    return true;
}

bool V8ValueImpl::SetUserData(CefRefPtr<CefBaseRefCounted> user_data) {
    // Only objects made natively carry user data, as in CEF.
    if (!user_created_) return false;
    user_data_ = user_data;
    return true;
}

CefRefPtr<CefBaseRefCounted> V8ValueImpl::GetUserData() { return user_data_; }

int V8ValueImpl::GetArrayLength() {
    if (!IsArray() || !IsValid()) return 0;
    if (IsPage()) return PageArrayLength(this);
    int length = 0;
    for (const auto& property : properties_) {
        uint32_t index = 0;
        if (IsIndex(property.key, &index) && static_cast<int>(index) >= length) {
            length = static_cast<int>(index) + 1;
        }
    }
    return length;
}

CefRefPtr<CefV8Value> V8ValueImpl::ExecuteFunction(CefRefPtr<CefV8Value> object,
                                                   const CefV8ValueList& arguments) {
    return ExecuteFunctionWithContext(nullptr, object, arguments);
}

CefRefPtr<CefV8Value> V8ValueImpl::ExecuteFunctionWithContext(CefRefPtr<CefV8Context> context,
                                                              CefRefPtr<CefV8Value> object,
                                                              const CefV8ValueList& arguments) {
    if (!IsFunction() || !IsValid()) return nullptr;
    if (context && !context->IsValid()) return nullptr;
    if (object && (!object->IsValid() || !object->IsObject())) return nullptr;
    for (const auto& argument : arguments) {
        if (!argument || !argument->IsValid()) return nullptr;
    }
    CefRefPtr<V8ContextImpl> target =
        context ? static_cast<V8ContextImpl*>(context.get()) : CurrentContextImpl();
    if (IsPage()) return PageExecute(this, target, object, arguments);
    return CallNative(target, object, arguments);
}

CefRefPtr<CefV8Value> V8ValueImpl::CallNative(CefRefPtr<V8ContextImpl> context,
                                              CefRefPtr<CefV8Value> object,
                                              const CefV8ValueList& arguments) {
    exception_ = nullptr;
    if (!context || !handler_) return nullptr;
    ScopedCurrentContext current(context.get());
    CefRefPtr<CefV8Value> retval;
    CefString exception;
    // The receiver defaults to the global object, as a script call's does.
    if (!handler_->Execute(text_, object ? object : context->GetGlobal(), arguments, retval,
                           exception)) {
        return CefV8Value::CreateUndefined();
    }
    if (!exception.empty()) {
        exception_ = ThrownError(exception.ToString());
        return nullptr;
    }
    return retval && retval->IsValid() ? retval : CefV8Value::CreateUndefined();
}

void V8ValueImpl::BecomePage(CefRefPtr<V8ContextImpl> context, const std::string& object_id) {
    context_ = context;
    object_id_ = object_id;
    properties_.clear();
}

}  // namespace cef_standin

using cef_standin::V8ValueImpl;
using V8Kind = cef_standin::V8ValueImpl::Kind;

CefRefPtr<CefV8Value> CefV8Value::CreateUndefined() { return new V8ValueImpl(V8Kind::kUndefined); }

CefRefPtr<CefV8Value> CefV8Value::CreateNull() { return new V8ValueImpl(V8Kind::kNull); }

CefRefPtr<CefV8Value> CefV8Value::CreateBool(bool value) { return V8ValueImpl::Bool(value).get(); }

CefRefPtr<CefV8Value> CefV8Value::CreateInt(int32_t value) {
    return V8ValueImpl::Number(V8Kind::kInt, value).get();
}

CefRefPtr<CefV8Value> CefV8Value::CreateUInt(uint32_t value) {
    return V8ValueImpl::Number(V8Kind::kUInt, value).get();
}

CefRefPtr<CefV8Value> CefV8Value::CreateDouble(double value) {
    return V8ValueImpl::Number(V8Kind::kDouble, value).get();
}

CefRefPtr<CefV8Value> CefV8Value::CreateString(const CefString& value) {
    return V8ValueImpl::String(value).get();
}

CefRefPtr<CefV8Value> CefV8Value::CreateObject(CefRefPtr<CefV8Accessor> accessor,
                                               CefRefPtr<CefV8Interceptor> interceptor) {
    if (!cef_standin::CurrentContextImpl()) return nullptr;
    CefRefPtr<V8ValueImpl> result = new V8ValueImpl(V8Kind::kObject);
    result->accessor_ = accessor;
    result->interceptor_ = interceptor;
    result->user_created_ = true;
    return result.get();
}

CefRefPtr<CefV8Value> CefV8Value::CreateFunction(const CefString& name,
                                                 CefRefPtr<CefV8Handler> handler) {
    if (!cef_standin::CurrentContextImpl() || !handler) return nullptr;
    CefRefPtr<V8ValueImpl> result = new V8ValueImpl(V8Kind::kFunction);
    result->text_ = name;
    result->handler_ = handler;
    result->user_created_ = true;
    return result.get();
}
