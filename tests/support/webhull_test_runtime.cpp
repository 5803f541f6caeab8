// The runtime of the test programs that host it through the browser module,
// started and shut down as the launcher does.
#include <windows.h>

#include "cef_browser_object.h"
#include "runtime_test_host.h"

int RunOtherProcess(int, char**) {
    if (CefBrowserObject::CefProcessType().empty()) return -1;
    CefInitParams params;
    params.hInstance = GetModuleHandleW(nullptr);
    int exitCode = -1;
    CefBrowserObject::CefInit(params, exitCode);
    return exitCode;
}

bool StartTestRuntime(const std::string& profile) {
    CefInitParams params;
    params.hInstance = GetModuleHandleW(nullptr);
    params.cachePath = profile + "\\cache";
    params.userDataPath = profile + "\\data";
    int exitCode = -1;
    return CefBrowserObject::CefInit(params, exitCode);
}

void StopTestRuntime() { CefBrowserObject::CefShutDown(); }
