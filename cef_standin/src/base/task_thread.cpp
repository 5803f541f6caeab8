#include "base/task_thread.h"

namespace cef_standin {
namespace {

constexpr UINT kRunTasks = WM_APP + 1;
constexpr UINT_PTR kDelayTimer = 1;
constexpr wchar_t kTaskWindowClass[] = L"CefStandinTaskWindow";

thread_local TaskThread* g_current = nullptr;

}  // namespace

TaskThread::TaskThread(Kind kind) : kind_(kind) {}

TaskThread::~TaskThread() { Stop(); }

TaskThread* TaskThread::Current() { return g_current; }

bool TaskThread::CreateTaskWindow() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kTaskWindowClass;
    RegisterClassExW(&wc);
    window_ = CreateWindowExW(0, kTaskWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              wc.hInstance, nullptr);
    if (!window_) return false;
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return true;
}

bool TaskThread::Start() {
    Begin();
    return WaitStarted();
}

void TaskThread::Begin() {
    // The thread keeps its object alive until it ends, so the last reference
    // is never dropped on the thread itself while it runs.
    std::shared_ptr<TaskThread> self = shared_from_this();
    thread_ = std::thread([this, self] {
        thread_id_ = GetCurrentThreadId();
        if (kind_ == Kind::kUi && !CreateTaskWindow()) {
            started_.set_value(false);
            return;
        }
        {
            std::lock_guard<SystemMutex> lock(mutex_);
            accepting_ = true;
        }
        g_current = this;
        started_.set_value(true);
        Run();
        g_current = nullptr;
    });
}

bool TaskThread::WaitStarted() {
    if (started_.get_future().get()) return true;
    thread_.join();
    return false;
}

bool TaskThread::Adopt() {
    if (kind_ != Kind::kUi || thread_id_) return false;
    thread_id_ = GetCurrentThreadId();
    if (!CreateTaskWindow()) {
        thread_id_ = 0;
        return false;
    }
    adopted_ = true;
    {
        std::lock_guard<SystemMutex> lock(mutex_);
        accepting_ = true;
    }
    g_current = this;
    return true;
}

void TaskThread::RunLoop() {
    if (!adopted_ || !IsCurrent()) return;
    {
        std::lock_guard<SystemMutex> lock(mutex_);
        quit_ = false;
    }
    RunPending();
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        std::lock_guard<SystemMutex> lock(mutex_);
        if (quit_ || stopping_) break;
    }
}

void TaskThread::Quit() {
    {
        std::lock_guard<SystemMutex> lock(mutex_);
        quit_ = true;
    }
    if (window_) PostMessageW(window_, kRunTasks, 0, 0);
}

void TaskThread::Stop() {
    if (adopted_) {
        if (!IsCurrent() || !window_) return;
        {
            std::lock_guard<SystemMutex> lock(mutex_);
            stopping_ = true;
            accepting_ = false;
        }
        RunPending();
        DropDelayedTasks();
        DestroyWindow(window_);
        window_ = nullptr;
        g_current = nullptr;
        return;
    }
    if (!thread_.joinable()) return;
    {
        std::lock_guard<SystemMutex> lock(mutex_);
        stopping_ = true;
        accepting_ = false;
    }
    if (kind_ == Kind::kUi) PostMessageW(window_, kRunTasks, 0, 0);
    wake_.notify_all();
    if (IsCurrent()) {
        thread_.detach();
    } else {
        thread_.join();
    }
}

bool TaskThread::Post(std::function<void()> task, int64_t delay_ms) {
    {
        std::lock_guard<SystemMutex> lock(mutex_);
        if (!accepting_) return false;
        if (delay_ms > 0) {
            delayed_.emplace(Clock::now() + std::chrono::milliseconds(delay_ms), std::move(task));
        } else {
            tasks_.push_back(std::move(task));
        }
    }
    if (kind_ == Kind::kUi)
        PostMessageW(window_, kRunTasks, 0, 0);
    else
        wake_.notify_one();
    return true;
}

void TaskThread::RunAndWait(const std::function<void()>& task) {
    if (IsCurrent()) {
        task();
        return;
    }
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    if (!Post([&task, &done] {
            task();
            done.set_value();
        })) {
        return;
    }
    finished.wait();
}

void TaskThread::QueueDueTasks(Clock::time_point now) {
    while (!delayed_.empty() && delayed_.begin()->first <= now) {
        tasks_.push_back(std::move(delayed_.begin()->second));
        delayed_.erase(delayed_.begin());
    }
}

void TaskThread::RunPending() {
    // The UI flavour runs the tasks queued so far and leaves later ones to
    // the next turn of its loop, so window messages are not starved.
    size_t budget = 0;
    {
        std::lock_guard<SystemMutex> lock(mutex_);
        QueueDueTasks(Clock::now());
        budget = tasks_.size();
    }
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard<SystemMutex> lock(mutex_);
            if (kind_ == Kind::kIo) QueueDueTasks(Clock::now());
            if (tasks_.empty()) break;
            if (kind_ == Kind::kUi && budget-- == 0) {
                PostMessageW(window_, kRunTasks, 0, 0);
                break;
            }
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
    if (kind_ == Kind::kUi) ArmTimer();
}

void TaskThread::ArmTimer() {
    Clock::time_point next;
    {
        std::lock_guard<SystemMutex> lock(mutex_);
        if (delayed_.empty() || stopping_) {
            KillTimer(window_, kDelayTimer);
            return;
        }
        next = delayed_.begin()->first;
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count();
    SetTimer(window_, kDelayTimer, static_cast<UINT>(wait < 1 ? 1 : wait), nullptr);
}

void TaskThread::DropDelayedTasks() {
    std::multimap<Clock::time_point, std::function<void()>> dropped;
    {
        std::lock_guard<SystemMutex> lock(mutex_);
        dropped.swap(delayed_);
    }
    // |dropped| goes here, outside the lock: its tasks may post as they go.
}

void TaskThread::Run() {
    if (kind_ == Kind::kIo) {
        std::unique_lock<SystemMutex> lock(mutex_);
        for (;;) {
            QueueDueTasks(Clock::now());
            if (!tasks_.empty()) {
                lock.unlock();
                RunPending();
                lock.lock();
                continue;
            }
            if (stopping_) break;
            if (delayed_.empty()) {
                wake_.wait(lock,
                           [this] { return stopping_ || !tasks_.empty() || !delayed_.empty(); });
                continue;
            }
            const Clock::time_point first = delayed_.begin()->first;
            wake_.wait_for(lock, std::chrono::ceil<std::chrono::milliseconds>(first - Clock::now()),
                           [this, first] {
                               return stopping_ || !tasks_.empty() || delayed_.empty() ||
                                      delayed_.begin()->first < first;
                           });
        }
        lock.unlock();
        DropDelayedTasks();
        return;
    }
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        std::lock_guard<SystemMutex> lock(mutex_);
        if (stopping_ && tasks_.empty()) break;
    }
    DropDelayedTasks();
    KillTimer(window_, kDelayTimer);
    DestroyWindow(window_);
    window_ = nullptr;
}

LRESULT CALLBACK TaskThread::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kRunTasks || (message == WM_TIMER && wparam == kDelayTimer)) {
        auto* self = reinterpret_cast<TaskThread*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self) self->RunPending();
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace cef_standin
