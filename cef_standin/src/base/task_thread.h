// A thread that runs posted tasks in order, delayed ones once their time has
// come. The UI flavour runs a Windows message loop (it owns the browser
// windows); tasks reach it through a message-only window, so they also run
// inside modal loops such as menus. A task thread is always owned by a
// shared_ptr: its task runners share it.
#ifndef CEF_STANDIN_SRC_BASE_TASK_THREAD_H_
#define CEF_STANDIN_SRC_BASE_TASK_THREAD_H_

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "base/system_lock.h"

namespace cef_standin {

class TaskThread : public std::enable_shared_from_this<TaskThread> {
  public:
    enum class Kind { kUi, kIo };

    explicit TaskThread(Kind kind);
    ~TaskThread();
    TaskThread(const TaskThread&) = delete;
    TaskThread& operator=(const TaskThread&) = delete;

    // Starts a thread of its own; returns false when it could not start.
    bool Start();
    // Start in two halves, so several threads set themselves up at once:
    // Begin creates the thread, WaitStarted waits for its set-up and joins a
    // thread that failed. Each is called once, in that order.
    void Begin();
    bool WaitStarted();
    // UI flavour: makes the calling thread this one; its loop runs inside
    // RunLoop (CEF's single-threaded message loop).
    bool Adopt();
    // Adopted thread: runs messages and tasks until Quit or Stop.
    void RunLoop();
    // Ends the current RunLoop once the task running now returns.
    void Quit();
    // Runs the tasks already due, then ends the thread; delayed tasks not yet
    // due are dropped. Tasks posted afterwards are dropped.
    void Stop();

    // Queues |task| to run once |delay_ms| has passed (at once when 0 or
    // less); false when the thread no longer takes tasks.
    bool Post(std::function<void()> task, int64_t delay_ms = 0);
    // Runs |task| on this thread and waits for it (runs it at once when
    // called on this thread).
    void RunAndWait(const std::function<void()>& task);
    bool IsCurrent() const { return GetCurrentThreadId() == thread_id_; }
    // The system's identifier of the thread, 0 before it starts.
    DWORD thread_id() const { return thread_id_; }

    // The task thread the caller runs on, or null.
    static TaskThread* Current();

  private:
    using Clock = std::chrono::steady_clock;

    bool CreateTaskWindow();
    void Run();
    void RunPending();
    // Queues the delayed tasks whose time has come; called with |mutex_| held.
    void QueueDueTasks(Clock::time_point now);
    // UI flavour: sets the window's timer to the next delayed task.
    void ArmTimer();
    void DropDelayedTasks();
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    const Kind kind_;
    std::thread thread_;
    std::promise<bool> started_;
    DWORD thread_id_ = 0;
    bool adopted_ = false;
    SystemMutex mutex_;
    SystemCondition wake_;
    std::deque<std::function<void()>> tasks_;
    // Delayed tasks by due time; tasks of one time keep their order.
    std::multimap<Clock::time_point, std::function<void()>> delayed_;
    bool stopping_ = false;
    bool accepting_ = false;
    bool quit_ = false;
    HWND window_ = nullptr;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_SRC_BASE_TASK_THREAD_H_
