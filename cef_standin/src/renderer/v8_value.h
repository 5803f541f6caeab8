// Script values of the renderer process, as CEF's: a plain value is kept
// here; an object or function made natively keeps its properties, accessor,
// interceptor and user data here and behaves as V8 makes such an object
// behave; a page value (the global object, what Eval or a page function
// returns) is a live object of the engine, reached through the browser
// process (page_values.h).
#ifndef CEF_STANDIN_SRC_RENDERER_V8_VALUE_H_
#define CEF_STANDIN_SRC_RENDERER_V8_VALUE_H_

#include <string>
#include <vector>

#include "include/cef_v8.h"
#include "v8_value_defaults.h"

namespace cef_standin {

class V8ContextImpl;

// An exception as CEF reports it: V8's message text ("Uncaught Error: ...")
// and where it was thrown.
class V8ExceptionImpl : public CefV8Exception {
  public:
    V8ExceptionImpl(std::string message, std::string script, int line, int column);

    // CefV8Exception
    CefString GetMessage() override { return message_; }
    CefString GetSourceLine() override { return CefString(); }
    CefString GetScriptResourceName() override { return script_; }
    int GetLineNumber() override { return line_; }
    int GetStartPosition() override { return 0; }
    int GetEndPosition() override { return 0; }
    int GetStartColumn() override { return column_; }
    int GetEndColumn() override { return column_; }

  private:
    const std::string message_;
    const std::string script_;
    const int line_;
    const int column_;

  private:
    IMPLEMENT_REFCOUNTING(V8ExceptionImpl);
};

class V8ValueImpl : public V8ValueDefaults {
  public:
    enum class Kind {
        kUndefined,
        kNull,
        kBool,
        kInt,
        kUInt,
        kDouble,
        kString,
        kObject,
        kArray,
        kFunction
    };

    explicit V8ValueImpl(Kind kind) : kind_(kind) {}
    // A page value of |context|: the remote object |object_id|, or the
    // context's global object when |object_id| is empty.
    V8ValueImpl(Kind kind, CefRefPtr<V8ContextImpl> context, std::string object_id);

    // CefV8Value: types and plain values.
    bool IsValid() override;
    bool IsUndefined() override { return kind_ == Kind::kUndefined; }
    bool IsNull() override { return kind_ == Kind::kNull; }
    bool IsBool() override { return kind_ == Kind::kBool; }
    bool IsInt() override { return kind_ == Kind::kInt || kind_ == Kind::kUInt; }
    bool IsUInt() override { return IsInt(); }
    bool IsDouble() override { return IsInt() || kind_ == Kind::kDouble; }
    bool IsString() override { return kind_ == Kind::kString; }
    bool IsObject() override {
        return kind_ == Kind::kObject || kind_ == Kind::kArray || kind_ == Kind::kFunction;
    }
    bool IsArray() override { return kind_ == Kind::kArray; }
    bool IsFunction() override { return kind_ == Kind::kFunction; }
    bool IsSame(CefRefPtr<CefV8Value> that) override;
    bool GetBoolValue() override { return kind_ == Kind::kBool && flag_; }
    int32_t GetIntValue() override;
    uint32_t GetUIntValue() override;
    double GetDoubleValue() override { return IsDouble() ? number_ : 0; }
    CefString GetStringValue() override { return kind_ == Kind::kString ? text_ : CefString(); }
    bool IsUserCreated() override { return user_created_; }

    // CefV8Value: exceptions of the last operation.
    bool HasException() override { return exception_ != nullptr; }
    CefRefPtr<CefV8Exception> GetException() override { return exception_; }
    bool ClearException() override;
    bool WillRethrowExceptions() override { return rethrow_; }
    bool SetRethrowExceptions(bool rethrow) override;

    // CefV8Value: properties.
    bool HasValue(const CefString& key) override;
    bool HasValue(int index) override;
    bool DeleteValue(const CefString& key) override;
    bool DeleteValue(int index) override;
    CefRefPtr<CefV8Value> GetValue(const CefString& key) override;
    CefRefPtr<CefV8Value> GetValue(int index) override;
    bool SetValue(const CefString& key, CefRefPtr<CefV8Value> value,
                  PropertyAttribute attribute) override;
    bool SetValue(int index, CefRefPtr<CefV8Value> value) override;
    bool SetValue(const CefString& key, AccessControl settings,
                  PropertyAttribute attribute) override;
    bool GetKeys(std::vector<CefString>& keys) override;
    bool SetUserData(CefRefPtr<CefBaseRefCounted> user_data) override;
    CefRefPtr<CefBaseRefCounted> GetUserData() override;
    int GetArrayLength() override;

    // CefV8Value: functions.
    CefString GetFunctionName() override { return text_; }
    CefRefPtr<CefV8Handler> GetFunctionHandler() override { return handler_; }
    CefRefPtr<CefV8Value> ExecuteFunction(CefRefPtr<CefV8Value> object,
                                          const CefV8ValueList& arguments) override;
    CefRefPtr<CefV8Value> ExecuteFunctionWithContext(CefRefPtr<CefV8Context> context,
                                                     CefRefPtr<CefV8Value> object,
                                                     const CefV8ValueList& arguments) override;

    // A property kept natively: a value, or the object's accessor.
    struct Property {
        std::string key;
        CefRefPtr<CefV8Value> value;
        PropertyAttribute attribute;
        bool is_accessor;
    };

    bool IsPage() const { return context_ != nullptr; }
    // The engine's object id; empty for a context's global object until
    // first asked for (page_values.h).
    std::string& object_id() { return object_id_; }
    CefRefPtr<V8ContextImpl> context() { return context_; }
    // Natively kept properties, in V8's order (indices first).
    const std::vector<Property>& properties() const { return properties_; }
    // Records that the last operation threw |exception| (null: it did not).
    void SetException(CefRefPtr<CefV8Exception> exception) { exception_ = exception; }
    // The value lives in the page from now on, as |object_id| of |context|
    // (empty: its global object); what was kept natively is the page's now.
    void BecomePage(CefRefPtr<V8ContextImpl> context, const std::string& object_id);
    // An object made natively that the page does not hold yet.
    bool IsNativeObject() const { return !context_ && kind_ == Kind::kObject; }
    CefRefPtr<CefV8Accessor> accessor() const { return accessor_; }
    CefRefPtr<CefV8Interceptor> interceptor() const { return interceptor_; }

    static CefRefPtr<V8ValueImpl> Number(Kind kind, double number);
    static CefRefPtr<V8ValueImpl> String(const CefString& text);
    static CefRefPtr<V8ValueImpl> Bool(bool flag);

  private:
    friend class CefV8Value;

    Property* Find(const std::string& key);
    // Interceptor and accessor calls; false when one threw (recorded).
    bool InterceptGet(const std::string& key, CefRefPtr<CefV8Value>& retval);
    bool InterceptSet(const std::string& key, CefRefPtr<CefV8Value> value);
    CefRefPtr<CefV8Value> GetNative(const std::string& key);
    bool SetNative(const std::string& key, CefRefPtr<CefV8Value> value);
    bool DefineNative(const std::string& key, CefRefPtr<CefV8Value> value,
                      PropertyAttribute attribute, bool is_accessor);
    CefRefPtr<CefV8Value> CallNative(CefRefPtr<V8ContextImpl> context, CefRefPtr<CefV8Value> object,
                                     const CefV8ValueList& arguments);

    const Kind kind_;
    bool flag_ = false;
    double number_ = 0;
    CefString text_;
    CefRefPtr<V8ContextImpl> context_;
    std::string object_id_;
    CefRefPtr<CefV8Handler> handler_;
    CefRefPtr<CefV8Accessor> accessor_;
    CefRefPtr<CefV8Interceptor> interceptor_;
    CefRefPtr<CefBaseRefCounted> user_data_;
    std::vector<Property> properties_;
    CefRefPtr<CefV8Exception> exception_;
    bool rethrow_ = false;
    bool user_created_ = false;

  private:
    IMPLEMENT_REFCOUNTING(V8ValueImpl);
};

inline V8ValueImpl* V8Impl(const CefRefPtr<CefV8Value>& value) {
    return static_cast<V8ValueImpl*>(value.get());
}

// V8's message for an error thrown with |text|, as a script sees it.
CefRefPtr<CefV8Exception> ThrownError(const std::string& text);

}  // namespace cef_standin

#endif  // CEF_STANDIN_SRC_RENDERER_V8_VALUE_H_
