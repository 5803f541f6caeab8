// CEF's single-threaded message loop: with multi_threaded_message_loop off
// the host's thread that called CefInitialize is the UI thread, and these
// run its loop.
#include <windows.h>

#include "browser/runtime.h"
#include "include/cef_app.h"

namespace {

cef_standin::TaskThread* UiThreadHere() {
    cef_standin::Runtime* runtime = cef_standin::Runtime::Get();
    if (!runtime || !runtime->ui().IsCurrent()) return nullptr;
    return &runtime->ui();
}

}  // namespace

void CefRunMessageLoop() {
    if (cef_standin::TaskThread* ui = UiThreadHere()) ui->RunLoop();
}

void CefQuitMessageLoop() {
    if (cef_standin::TaskThread* ui = UiThreadHere()) ui->Quit();
}

void CefDoMessageLoopWork() {
    if (!UiThreadHere()) return;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}
