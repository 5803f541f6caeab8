#include "test_app.h"

#include <windows.h>

#include <string>

const char* const kTestSwitches[] = {"no-proxy-server", "--disable-web-security",
                                     "--autoplay-policy=no-user-gesture-required",
                                     "--force-device-scale-factor=1.25"};
const size_t kTestSwitchCount = sizeof(kTestSwitches) / sizeof(kTestSwitches[0]);

namespace {

// "s:abc", "b:1", "i:7", "d:1.5", "n", "u", "o:a,b", "a:2", "f".
std::string Describe(CefRefPtr<CefV8Value> value) {
    if (value->IsString()) return "s:" + value->GetStringValue().ToString();
    if (value->IsBool()) return value->GetBoolValue() ? "b:1" : "b:0";
    if (value->IsInt()) return "i:" + std::to_string(value->GetIntValue());
    if (value->IsDouble()) {
        std::string text = std::to_string(value->GetDoubleValue());
        text.erase(text.find_last_not_of('0') + 1);
        return "d:" + text;
    }
    if (value->IsNull()) return "n";
    if (value->IsUndefined()) return "u";
    if (value->IsFunction()) return "f";
    if (value->IsArray()) return "a:" + std::to_string(value->GetArrayLength());
    std::vector<CefString> keys;
    value->GetKeys(keys);
    std::string text = "o:";
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i) text += ',';
        text += keys[i].ToString();
    }
    return text;
}

// echo(...): describes its arguments; pid(): this process's id; send(name,
// ...): a process message to the browser process; object(): an object
// (not a plain value); fail(): throws.
class TestHandler : public CefV8Handler {
  public:
    bool Execute(const CefString& name, CefRefPtr<CefV8Value> object,
                 const CefV8ValueList& arguments, CefRefPtr<CefV8Value>& retval,
                 CefString& exception) override {
        if (name == "echo") {
            std::string text;
            for (size_t i = 0; i < arguments.size(); ++i) {
                text += (i ? "|" : "") + Describe(arguments[i]);
            }
            retval = CefV8Value::CreateString(text + (object->HasValue("flag") ? "|this" : ""));
            return true;
        }
        if (name == "pid") {
            retval = CefV8Value::CreateInt(static_cast<int>(GetCurrentProcessId()));
            return true;
        }
        if (name == "send") {
            if (arguments.empty()) return false;
            CefRefPtr<CefProcessMessage> message =
                CefProcessMessage::Create(arguments[0]->GetStringValue());
            CefRefPtr<CefListValue> list = message->GetArgumentList();
            list->SetSize(arguments.size() - 1);
            for (size_t i = 1; i < arguments.size(); ++i) {
                CefRefPtr<CefV8Value> arg = arguments[i];
                if (arg->IsString())
                    list->SetString(i - 1, arg->GetStringValue());
                else if (arg->IsBool())
                    list->SetBool(i - 1, arg->GetBoolValue());
                else if (arg->IsInt())
                    list->SetInt(i - 1, arg->GetIntValue());
                else if (arg->IsDouble())
                    list->SetDouble(i - 1, arg->GetDoubleValue());
                else
                    list->SetNull(i - 1);
            }
            CefV8Context::GetCurrentContext()->GetFrame()->SendProcessMessage(PID_BROWSER, message);
            retval = CefV8Value::CreateBool(true);
            return true;
        }
        if (name == "object") {
            retval = CefV8Value::CreateObject(nullptr, nullptr);
            return true;
        }
        if (name == "fail") {
            exception = "refused by the handler";
            return true;
        }
        return false;
    }

  private:
    IMPLEMENT_REFCOUNTING(TestHandler);
};

// Keeps the last value set through it and gives it back.
class ProbeAccessor : public CefV8Accessor {
  public:
    bool Get(const CefString&, const CefRefPtr<CefV8Value>, CefRefPtr<CefV8Value>& retval,
             CefString&) override {
        retval = value_;
        return true;
    }
    bool Set(const CefString&, const CefRefPtr<CefV8Value>, const CefRefPtr<CefV8Value> value,
             CefString&) override {
        value_ = value;
        return true;
    }

  private:
    CefRefPtr<CefV8Value> value_;

  private:
    IMPLEMENT_REFCOUNTING(ProbeAccessor);
};

// Answers names starting with "x" with "got:" and the name; others are the
// object's own.
class ProbeInterceptor : public CefV8Interceptor {
  public:
    bool Get(const CefString& name, const CefRefPtr<CefV8Value>, CefRefPtr<CefV8Value>& retval,
             CefString&) override {
        if (name.ToString().compare(0, 1, "x") == 0) {
            retval = CefV8Value::CreateString("got:" + name.ToString());
        }
        return true;
    }
    bool Get(int, const CefRefPtr<CefV8Value>, CefRefPtr<CefV8Value>&, CefString&) override {
        return true;
    }
    bool Set(const CefString&, const CefRefPtr<CefV8Value>, const CefRefPtr<CefV8Value>,
             CefString&) override {
        return true;
    }
    bool Set(int, const CefRefPtr<CefV8Value>, const CefRefPtr<CefV8Value>, CefString&) override {
        return true;
    }

  private:
    IMPLEMENT_REFCOUNTING(ProbeInterceptor);
};

std::string Evaluate(CefRefPtr<CefV8Context> context, const std::string& code) {
    CefRefPtr<CefV8Value> global = context->GetGlobal();
    if (!global->HasValue("probe")) {
        CefRefPtr<CefV8Value> probe = CefV8Value::CreateObject(new ProbeAccessor(), nullptr);
        probe->SetValue("v", V8_ACCESS_CONTROL_DEFAULT, V8_PROPERTY_ATTRIBUTE_NONE);
        global->SetValue("probe", probe, V8_PROPERTY_ATTRIBUTE_NONE);
        CefRefPtr<CefV8Value> intercepted =
            CefV8Value::CreateObject(nullptr, new ProbeInterceptor());
        intercepted->SetValue("own", CefV8Value::CreateInt(4), V8_PROPERTY_ATTRIBUTE_NONE);
        global->SetValue("intercepted", intercepted, V8_PROPERTY_ATTRIBUTE_NONE);
    }
    CefRefPtr<CefV8Value> result;
    CefRefPtr<CefV8Exception> exception;
    if (context->Eval(code, CefString(), 0, result, exception)) return Describe(result);
    if (!exception) return "failed";
    return "throw:" + exception->GetMessage().ToString() + "@" +
           std::to_string(exception->GetLineNumber());
}

}  // namespace

void TestApp::OnBeforeCommandLineProcessing(const CefString&,
                                            CefRefPtr<CefCommandLine> command_line) {
    for (size_t i = 0; i < kTestSwitchCount; ++i) {
        std::string sw = kTestSwitches[i];
        size_t eq = sw.find('=');
        if (eq == std::string::npos)
            command_line->AppendSwitch(sw);
        else
            command_line->AppendSwitchWithValue(sw.substr(0, eq), sw.substr(eq + 1));
    }
}

void TestApp::OnContextCreated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                               CefRefPtr<CefV8Context> context) {
    CefRefPtr<CefV8Value> object = CefV8Value::CreateObject(nullptr, nullptr);
    context->GetGlobal()->SetValue("cefTest", object, V8_PROPERTY_ATTRIBUTE_NONE);
    for (const char* name : {"echo", "pid", "send", "object", "fail"}) {
        object->SetValue(name, CefV8Value::CreateFunction(name, new TestHandler()),
                         V8_PROPERTY_ATTRIBUTE_NONE);
    }
    object->SetValue("flag", CefV8Value::CreateBool(true), V8_PROPERTY_ATTRIBUTE_NONE);
    object->SetValue("label", CefV8Value::CreateString("标签"), V8_PROPERTY_ATTRIBUTE_READONLY);
    CefRefPtr<CefV8Value> nested = CefV8Value::CreateObject(nullptr, nullptr);
    nested->SetValue("depth", CefV8Value::CreateInt(2), V8_PROPERTY_ATTRIBUTE_NONE);
    object->SetValue("nested", nested, V8_PROPERTY_ATTRIBUTE_NONE);

    // Tell the browser process where this context lives.
    CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create("ContextCreated");
    CefRefPtr<CefListValue> args = message->GetArgumentList();
    args->SetBool(0, frame->IsMain());
    args->SetInt(1, static_cast<int>(GetCurrentProcessId()));
    args->SetInt(2, browser->GetIdentifier());
    args->SetString(3, frame->GetURL());
    frame->SendProcessMessage(PID_BROWSER, message);
}

bool TestApp::OnProcessMessageReceived(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame,
                                       CefProcessId, CefRefPtr<CefProcessMessage> message) {
    if (message->GetName() != "eval") return false;
    const std::string code = message->GetArgumentList()->GetString(0);
    CefRefPtr<CefV8Context> context = frame->GetV8Context();
    std::string text = "no context";
    if (context && context->Enter()) {
        text = Evaluate(context, code);
        context->Exit();
    }
    CefRefPtr<CefProcessMessage> answer = CefProcessMessage::Create("eval-result");
    answer->GetArgumentList()->SetString(0, code);
    answer->GetArgumentList()->SetString(1, text);
    frame->SendProcessMessage(PID_BROWSER, answer);
    return true;
}
