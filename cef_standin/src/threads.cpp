// CEF's named threads: the runtime's UI, IO, file and process-launcher
// threads in the browser process and the renderer process's own thread.
#include "threads.h"

#include <windows.h>

#include <thread>

#include "include/cef_task.h"
#include "include/internal/cef_thread_internal.h"
#include "runtime.h"

namespace cef_standin {
namespace {

SystemMutex g_renderer_mutex;
std::shared_ptr<TaskThread> g_renderer_thread;  // set while RunRendererThread runs

void SetRendererThread(std::shared_ptr<TaskThread> thread) {
    std::lock_guard<SystemMutex> lock(g_renderer_mutex);
    g_renderer_thread = std::move(thread);
}

}  // namespace

std::shared_ptr<TaskThread> NamedThread(CefThreadId id) {
    if (id == TID_RENDERER) {
        std::lock_guard<SystemMutex> lock(g_renderer_mutex);
        return g_renderer_thread;
    }
    Runtime* runtime = Runtime::Get();
    return runtime ? runtime->Thread(id) : nullptr;
}

void RunRendererThread(const std::function<bool(std::string&)>& read,
                       const std::function<void(const std::string&)>& handle) {
    auto thread = std::make_shared<TaskThread>(TaskThread::Kind::kUi);
    if (!thread->Adopt()) return;
    SetRendererThread(thread);
    TaskThread* renderer = thread.get();
    std::thread reader([renderer, &read, &handle] {
        std::string text;
        while (read(text)) renderer->Post([&handle, text] { handle(text); });
        renderer->Post([renderer] { renderer->Quit(); });
    });
    thread->RunLoop();
    reader.join();
    SetRendererThread(nullptr);
    thread->Stop();
}

}  // namespace cef_standin

bool CefCurrentlyOn(CefThreadId threadId) {
    std::shared_ptr<cef_standin::TaskThread> thread = cef_standin::NamedThread(threadId);
    return thread && thread->IsCurrent();
}

bool CefPostTask(CefThreadId threadId, CefRefPtr<CefTask> task) {
    return CefPostDelayedTask(threadId, task, 0);
}

bool CefPostDelayedTask(CefThreadId threadId, CefRefPtr<CefTask> task, int64 delay_ms) {
    std::shared_ptr<cef_standin::TaskThread> thread = cef_standin::NamedThread(threadId);
    if (!thread || !task) return false;
    return thread->Post([task] { task->Execute(); }, delay_ms);
}

cef_platform_thread_id_t cef_get_current_platform_thread_id() { return GetCurrentThreadId(); }

cef_platform_thread_handle_t cef_get_current_platform_thread_handle() {
    return GetCurrentThreadId();
}
