// CefTaskRunner: a handle on one task thread; two runners are the same when
// they post to the same thread.
#include <memory>

#include "common/threads.h"
#include "include/cef_task.h"

namespace {

using cef_standin::TaskThread;

class TaskRunnerImpl : public CefTaskRunner {
  public:
    explicit TaskRunnerImpl(std::shared_ptr<TaskThread> thread) : thread_(std::move(thread)) {}

    bool IsSame(CefRefPtr<CefTaskRunner> that) override {
        auto* other = static_cast<TaskRunnerImpl*>(that.get());
        return other && other->thread_ == thread_;
    }
    bool BelongsToCurrentThread() override { return thread_->IsCurrent(); }
    bool BelongsToThread(CefThreadId threadId) override {
        return cef_standin::NamedThread(threadId) == thread_;
    }
    bool PostTask(CefRefPtr<CefTask> task) override { return PostDelayedTask(task, 0); }
    bool PostDelayedTask(CefRefPtr<CefTask> task, int64 delay_ms) override {
        if (!task) return false;
        return thread_->Post([task] { task->Execute(); }, delay_ms);
    }

  private:
    const std::shared_ptr<TaskThread> thread_;

    IMPLEMENT_REFCOUNTING(TaskRunnerImpl);
};

}  // namespace

namespace cef_standin {

CefRefPtr<CefTaskRunner> TaskRunnerFor(std::shared_ptr<TaskThread> thread) {
    if (!thread) return nullptr;
    return new TaskRunnerImpl(std::move(thread));
}

}  // namespace cef_standin

CefRefPtr<CefTaskRunner> CefTaskRunner::GetForCurrentThread() {
    TaskThread* current = TaskThread::Current();
    return current ? cef_standin::TaskRunnerFor(current->shared_from_this()) : nullptr;
}

CefRefPtr<CefTaskRunner> CefTaskRunner::GetForThread(CefThreadId threadId) {
    return cef_standin::TaskRunnerFor(cef_standin::NamedThread(threadId));
}
