// CefWaitableEvent: a Windows event. As in CEF, the UI and IO threads may not
// wait: there Wait and TimedWait return at once.
#include <windows.h>

#include <algorithm>

#include "include/cef_task.h"
#include "include/cef_waitable_event.h"

namespace {

bool AllowWait() { return !CefCurrentlyOn(TID_UI) && !CefCurrentlyOn(TID_IO); }

class WaitableEventImpl : public CefWaitableEvent {
  public:
    WaitableEventImpl(bool automatic_reset, bool initially_signaled)
        : event_(CreateEventW(nullptr, !automatic_reset, initially_signaled, nullptr)) {}
    ~WaitableEventImpl() override { CloseHandle(event_); }

    void Reset() override { ResetEvent(event_); }
    void Signal() override { SetEvent(event_); }
    // An automatic-reset event is reset by the answer, as a zero-time wait.
    bool IsSignaled() override { return WaitForSingleObject(event_, 0) == WAIT_OBJECT_0; }
    void Wait() override {
        if (AllowWait()) WaitForSingleObject(event_, INFINITE);
    }
    bool TimedWait(int64 max_ms) override {
        if (!AllowWait()) return false;
        const int64 wait = std::min<int64>(std::max<int64>(max_ms, 0), INFINITE - 1);
        return WaitForSingleObject(event_, static_cast<DWORD>(wait)) == WAIT_OBJECT_0;
    }

  private:
    const HANDLE event_;

    IMPLEMENT_REFCOUNTING(WaitableEventImpl);
};

}  // namespace

CefRefPtr<CefWaitableEvent> CefWaitableEvent::CreateWaitableEvent(bool automatic_reset,
                                                                  bool initially_signaled) {
    return new WaitableEventImpl(automatic_reset, initially_signaled);
}
