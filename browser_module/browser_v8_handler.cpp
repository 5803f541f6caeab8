#include "browser_v8_handler.h"

#include "message_handlers.h"
#include "web_messages.h"
#include "include/wrapper/cef_helpers.h"

bool CBrowserV8Handler::Execute(const CefString& name, CefRefPtr<CefV8Value>,
                                const CefV8ValueList& arguments, CefRefPtr<CefV8Value>& retval,
                                CefString&) {
    CEF_REQUIRE_RENDERER_THREAD();
    if (messageHandlers.count(name.ToWString()) == 0) {
        return false;
    }
    SendToBrowser(name, arguments);
    retval = CefV8Value::CreateBool(true);
    return true;
}

void CBrowserV8Handler::SendToBrowser(const CefString& name, const CefV8ValueList& arguments) {
    CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create(name);
    if (!ConvertScriptArguments(arguments, message->GetArgumentList())) {
        return;
    }
    CefRefPtr<CefV8Context> context = CefV8Context::GetCurrentContext();
    CefRefPtr<CefFrame> frame = context ? context->GetFrame() : nullptr;
    if (frame) {
        frame->SendProcessMessage(PID_BROWSER, message);
    }
}

bool ConvertScriptArguments(const CefV8ValueList& arguments, CefRefPtr<CefListValue> list) {
    list->SetSize(arguments.size());
    for (size_t index = 0; index < arguments.size(); ++index) {
        const CefRefPtr<CefV8Value>& value = arguments[index];
        if (value->IsString()) {
            const CefString text = value->GetStringValue();
            // The browser process takes no text longer than an order may be,
            // and every UTF-16 unit is at least one byte in the ANSI code
            // page: a longer one never crosses to the browser process.
            if (text.length() > kMaxOrderTextBytes) {
                return false;
            }
            list->SetString(index, text);
        } else if (value->IsBool()) {
            list->SetBool(index, value->GetBoolValue());
        } else if (value->IsInt()) {
            list->SetInt(index, value->GetIntValue());
        } else {
            list->SetNull(index);
        }
    }
    return true;
}
