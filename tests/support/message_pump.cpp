#include "message_pump.h"

#include <algorithm>

namespace {

// The longest wait for a new message between two checks of done().
constexpr ULONGLONG kRoundMs = 10;

void RunQueuedMessages(bool* quit) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            if (quit) *quit = true;
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

}  // namespace

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs, bool* quit) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    for (;;) {
        RunQueuedMessages(quit);
        if (done()) return true;
        const ULONGLONG now = GetTickCount64();
        if (now >= end) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE,
                                  static_cast<DWORD>(std::min(end - now, kRoundMs)), QS_ALLINPUT);
    }
}

void PumpFor(DWORD ms) {
    PumpUntil([] { return false; }, ms);
}
