// Calls the payment bridge's result callback from a thread of its own after
// the bridge has been destroyed at exit, as a payment library answering late
// would. Exits with kProbeDone when the result was dropped, with 3 when a
// bridge was built for it on that thread.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "diagnostics/crash_handler.h"
#include "probe_exit.h"
#include "services/ly_sdk_manager.h"

namespace {

// A message-only window of the bridge's class made by the calling thread.
bool ThreadHasABridgeWindow() {
    HWND window = nullptr;
    while ((window = FindWindowExW(HWND_MESSAGE, window, L"LySdkResultWindow", nullptr))) {
        if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) return true;
    }
    return false;
}

DWORD WINAPI AnswerLate(void*) {
    std::vector<unsigned char> record(268 + sizeof(L"ok"), 0);
    std::memcpy(record.data() + 268, L"ok", sizeof(L"ok"));
    LySdkManager::OnPayResult(0, record.data());
    return ThreadHasABridgeWindow() ? 3 : kProbeDone;
}

void AfterTheBridge() {
    HANDLE thread = CreateThread(nullptr, 0, &AnswerLate, nullptr, 0, nullptr);
    WaitForSingleObject(thread, INFINITE);
    DWORD code = 1;
    GetExitCodeThread(thread, &code);
    std::_Exit(static_cast<int>(code));
}

}  // namespace

int main() {
    InstallCrashHandler();
    // Registered before the bridge exists, so it runs after the bridge's own
    // destruction at exit.
    std::atexit(&AfterTheBridge);
    LySdkManager::Instance();
    return 1;
}
