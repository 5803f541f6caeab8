// How the runtime's test host starts the runtime, and the --host-mode runs
// that the lifecycle script (process_lifecycle_test.py) drives.
#include <windows.h>

#include <cstdio>
#include <string>

#include "probe_exit.h"
#include "runtime_test_host.h"
#include "include/cef_app.h"
#include "message_pump.h"
#include "test_app.h"
#include "test_client.h"
#include "test_settings.h"

namespace {

// Lifecycle runs: "run", "open" and "crash" start the runtime with the
// profile folder argv[2] and make one browser; when the file "release"
// appears in that folder, "run" closes the browser, shuts down and ends with
// kProbeDone, "open" shuts down with the browser still open (a fatal check),
// and "crash" exits with 3 without shutting down, with a DevTools window open (whose page makes the
// engine a client of its own DevTools port); "start" only reports whether the runtime started.
int HostMode(const std::string& mode, const std::string& profile) {
    CefMainArgs args(GetModuleHandleW(nullptr));
    const bool started = CefInitialize(args, TestSettings(profile), new TestApp(), nullptr);
    if (mode == "start") return started ? 6 : 5;
    if (!started) return 2;
    HWND parent = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                  400, 300, nullptr, nullptr, nullptr, nullptr);
    CefRefPtr<TestClient> client = new TestClient();
    CefWindowInfo info;
    info.SetAsChild(parent, CefRect(0, 0, 300, 200));
    CefBrowserHost::CreateBrowser(info, client.get(), "about:blank", CefBrowserSettings(), nullptr,
                                  nullptr);
    if (!client->WaitForBrowser()) return 4;
    std::printf("CREATED\n");
    std::fflush(stdout);
    const std::string release = profile + "\\release";
    while (GetFileAttributesA(release.c_str()) == INVALID_FILE_ATTRIBUTES) PumpFor(100);
    if (mode == "crash") {
        CefWindowInfo devtools;
        devtools.SetAsPopup(nullptr, "devtools");
        client->WaitForBrowser()->GetHost()->ShowDevTools(devtools, client.get(),
                                                          CefBrowserSettings(), CefPoint());
        client->WaitFor(
            "load", [](const Report& r) { return r.url.find("/devtools/") != std::string::npos; });
        ExitProcess(3);
    }
    if (mode == "open") {
        CefShutdown();
        return 0;
    }
    CefRefPtr<CefBrowser> browser = client->WaitForBrowser();
    browser->GetHost()->CloseBrowser(true);
    client->WaitFor("closed", [](const Report&) { return true; });
    browser = nullptr;
    DestroyWindow(parent);
    TestClient::WaitForUiThread();
    // The client's references to the runtime's objects go before shutdown.
    client = nullptr;
    CefShutdown();
    return kProbeDone;
}

}  // namespace

int RunOtherProcess(int argc, char** argv) {
    const int sub_process =
        CefExecuteProcess(CefMainArgs(GetModuleHandleW(nullptr)), new TestApp(), nullptr);
    if (sub_process >= 0) return sub_process;
    const std::string mode_switch = "--host-mode=";
    if (argc >= 2 && std::string(argv[1]).rfind(mode_switch, 0) == 0) {
        return HostMode(std::string(argv[1]).substr(mode_switch.size()), argc >= 3 ? argv[2] : "");
    }
    return -1;
}

bool StartTestRuntime(const std::string& profile) {
    return CefInitialize(CefMainArgs(GetModuleHandleW(nullptr)), TestSettings(profile),
                         new TestApp(), nullptr);
}

void StopTestRuntime() {
    TestClient::WaitForUiThread();
    CefShutdown();
}
