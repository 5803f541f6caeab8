// CefProcessMessage: a name and an argument list. Sending a message takes its
// arguments (DetachList), after which the message is invalid, as in CEF.
#include "include/cef_process_message.h"

#include "common/values.h"

namespace {

class ProcessMessageImpl : public CefProcessMessage {
  public:
    ProcessMessageImpl(const CefString& name, CefRefPtr<CefListValue> arguments)
        : name_(name), arguments_(arguments) {}

    bool IsValid() override { return arguments_->IsValid(); }
    bool IsReadOnly() override { return arguments_->IsReadOnly(); }
    CefRefPtr<CefProcessMessage> Copy() override {
        if (!IsValid()) return nullptr;
        return new ProcessMessageImpl(name_, arguments_->Copy());
    }
    CefString GetName() override { return name_; }
    CefRefPtr<CefListValue> GetArgumentList() override { return arguments_; }

  private:
    const CefString name_;
    const CefRefPtr<CefListValue> arguments_;

  public:
    // CefProcessMessage, not supported: CEF's failure values.
    CefRefPtr<CefSharedMemoryRegion> GetSharedMemoryRegion() override { return {}; }

  private:
    IMPLEMENT_REFCOUNTING(ProcessMessageImpl);
};

}  // namespace

CefRefPtr<CefProcessMessage> CefProcessMessage::Create(const CefString& name) {
    return new ProcessMessageImpl(name, CefListValue::Create());
}
