// Delayed tasks, task runners of the named threads and waitable events, as
// far as CEF's test harness needs them to run a browser test.
#include <windows.h>

#include "include/cef_task.h"
#include "include/cef_waitable_event.h"

namespace {

struct DelayedTask {
    CefThreadId thread;
    CefRefPtr<CefTask> task;
    HANDLE timer = nullptr;
};

void CALLBACK RunDelayedTask(void* context, BOOLEAN) {
    auto* delayed = static_cast<DelayedTask*>(context);
    CefPostTask(delayed->thread, delayed->task);
    // Non-blocking delete: allowed from the timer's own callback.
    DeleteTimerQueueTimer(nullptr, delayed->timer, nullptr);
    delete delayed;
}

class NamedTaskRunner : public CefTaskRunner {
  public:
    explicit NamedTaskRunner(CefThreadId thread) : thread_(thread) {}

    bool IsSame(CefRefPtr<CefTaskRunner> that) override {
        return that && that->BelongsToThread(thread_);
    }
    bool BelongsToCurrentThread() override { return CefCurrentlyOn(thread_); }
    bool BelongsToThread(CefThreadId thread) override { return thread == thread_; }
    bool PostTask(CefRefPtr<CefTask> task) override { return CefPostTask(thread_, task); }
    bool PostDelayedTask(CefRefPtr<CefTask> task, int64 delay_ms) override {
        return CefPostDelayedTask(thread_, task, delay_ms);
    }

  private:
    const CefThreadId thread_;
    IMPLEMENT_REFCOUNTING(NamedTaskRunner);
};

class WaitableEventImpl : public CefWaitableEvent {
  public:
    WaitableEventImpl(bool automatic_reset, bool initially_signaled)
        : event_(CreateEventW(nullptr, !automatic_reset, initially_signaled, nullptr)) {}
    ~WaitableEventImpl() override { CloseHandle(event_); }

    void Reset() override { ResetEvent(event_); }
    void Signal() override { SetEvent(event_); }
    bool IsSignaled() override { return WaitForSingleObject(event_, 0) == WAIT_OBJECT_0; }
    void Wait() override { WaitForSingleObject(event_, INFINITE); }
    bool TimedWait(int64 max_ms) override {
        return WaitForSingleObject(event_, max_ms < 0 ? 0 : static_cast<DWORD>(max_ms)) ==
               WAIT_OBJECT_0;
    }

  private:
    const HANDLE event_;
    IMPLEMENT_REFCOUNTING(WaitableEventImpl);
};

}  // namespace

bool CefPostDelayedTask(CefThreadId threadId, CefRefPtr<CefTask> task, int64 delay_ms) {
    if (delay_ms <= 0) return CefPostTask(threadId, task);
    if (!task) return false;
    auto* delayed = new DelayedTask{threadId, task};
    if (!CreateTimerQueueTimer(&delayed->timer, nullptr, RunDelayedTask, delayed,
                               static_cast<DWORD>(delay_ms), 0, WT_EXECUTEONLYONCE)) {
        delete delayed;
        return false;
    }
    return true;
}

CefRefPtr<CefTaskRunner> CefTaskRunner::GetForCurrentThread() {
    for (CefThreadId thread : {TID_UI, TID_IO, TID_RENDERER}) {
        if (CefCurrentlyOn(thread)) return new NamedTaskRunner(thread);
    }
    return nullptr;
}

CefRefPtr<CefTaskRunner> CefTaskRunner::GetForThread(CefThreadId threadId) {
    return new NamedTaskRunner(threadId);
}

CefRefPtr<CefWaitableEvent> CefWaitableEvent::CreateWaitableEvent(bool automatic_reset,
                                                                  bool initially_signaled) {
    return new WaitableEventImpl(automatic_reset, initially_signaled);
}
