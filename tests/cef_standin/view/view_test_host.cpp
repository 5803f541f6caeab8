// The runtime as the view's test host starts it.
#include <windows.h>

#include "include/cef_app.h"
#include "runtime_test_host.h"

namespace {

class HostApp : public CefApp {
    IMPLEMENT_REFCOUNTING(HostApp);
};

}  // namespace

int RunOtherProcess(int, char**) {
    return CefExecuteProcess(CefMainArgs(GetModuleHandleW(nullptr)), new HostApp(), nullptr);
}

bool StartTestRuntime(const std::string& profile) {
    CefSettings settings;
    settings.no_sandbox = 1;
    settings.multi_threaded_message_loop = 1;
    CefString(&settings.user_data_path) = profile;
    return CefInitialize(CefMainArgs(GetModuleHandleW(nullptr)), settings, new HostApp(), nullptr);
}

void StopTestRuntime() { CefShutdown(); }
