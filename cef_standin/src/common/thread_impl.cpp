// CefThread: a task thread of the client's own. As in CEF it may be made only
// on a thread that runs tasks (its owner), and only the owner stops it.
#include <objbase.h>

#include <memory>

#include "common/threads.h"
#include "include/cef_thread.h"

namespace {

using cef_standin::TaskThread;

class ThreadImpl : public CefThread {
  public:
    ThreadImpl(std::shared_ptr<TaskThread> owner, std::shared_ptr<TaskThread> thread,
               cef_com_init_mode_t com_init_mode)
        : owner_(std::move(owner)),
          thread_(std::move(thread)),
          runner_(cef_standin::TaskRunnerFor(thread_)),
          thread_id_(thread_->thread_id()),
          com_init_mode_(com_init_mode) {}

    ~ThreadImpl() override {
        if (!thread_) return;
        if (owner_->IsCurrent()) {
            StopThread(thread_, com_init_mode_);
            return;
        }
        // Stopped on its owner, as CEF does; an owner that has ended leaves
        // it to end with the process.
        std::shared_ptr<TaskThread> thread = thread_;
        const cef_com_init_mode_t com_init_mode = com_init_mode_;
        owner_->Post([thread, com_init_mode] { StopThread(thread, com_init_mode); });
    }

    CefRefPtr<CefTaskRunner> GetTaskRunner() override { return runner_; }
    cef_platform_thread_id_t GetPlatformThreadId() override { return thread_id_; }
    void Stop() override {
        if (!owner_->IsCurrent() || !thread_) return;
        StopThread(thread_, com_init_mode_);
        thread_ = nullptr;
    }
    bool IsRunning() override { return owner_->IsCurrent() && thread_; }

    // Ends |thread|, leaving COM on it first when it was entered.
    static void StopThread(const std::shared_ptr<TaskThread>& thread,
                           cef_com_init_mode_t com_init_mode) {
        if (com_init_mode != COM_INIT_MODE_NONE) thread->Post([] { CoUninitialize(); });
        thread->Stop();
    }

  private:
    const std::shared_ptr<TaskThread> owner_;
    std::shared_ptr<TaskThread> thread_;  // null once stopped
    const CefRefPtr<CefTaskRunner> runner_;
    const cef_platform_thread_id_t thread_id_;
    const cef_com_init_mode_t com_init_mode_;

    IMPLEMENT_REFCOUNTING(ThreadImpl);
};

int SystemPriority(cef_thread_priority_t priority) {
    switch (priority) {
        case TP_BACKGROUND:
            return THREAD_PRIORITY_LOWEST;
        case TP_DISPLAY:
            return THREAD_PRIORITY_ABOVE_NORMAL;
        case TP_REALTIME_AUDIO:
            return THREAD_PRIORITY_TIME_CRITICAL;
        default:
            return THREAD_PRIORITY_NORMAL;
    }
}

}  // namespace

CefRefPtr<CefThread> CefThread::CreateThread(const CefString&, cef_thread_priority_t priority,
                                             cef_message_loop_type_t message_loop_type, bool,
                                             cef_com_init_mode_t com_init_mode) {
    TaskThread* owner = TaskThread::Current();
    if (!owner) return nullptr;
    // A UI loop, or a single-threaded COM apartment, needs a message loop.
    const bool ui = message_loop_type == ML_TYPE_UI || com_init_mode == COM_INIT_MODE_STA;
    auto thread = std::make_shared<TaskThread>(ui ? TaskThread::Kind::kUi : TaskThread::Kind::kIo);
    if (!thread->Start()) return nullptr;
    const int system_priority = SystemPriority(priority);
    thread->Post([system_priority, com_init_mode] {
        SetThreadPriority(GetCurrentThread(), system_priority);
        if (com_init_mode == COM_INIT_MODE_STA) CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        if (com_init_mode == COM_INIT_MODE_MTA) CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    });
    return new ThreadImpl(owner->shared_from_this(), thread, com_init_mode);
}
