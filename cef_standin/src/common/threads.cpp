// CEF's named threads: the runtime's UI, IO, file and process-launcher
// threads in the browser process and the renderer process's own thread.
#include "common/threads.h"

#include <windows.h>

#include <map>
#include <thread>

#include "base/system_lock.h"
#include "include/cef_task.h"
#include "include/internal/cef_thread_internal.h"

namespace cef_standin {
namespace {

SystemMutex g_threads_mutex;
std::map<CefThreadId, std::shared_ptr<TaskThread>> g_threads;

}  // namespace

void RegisterNamedThread(CefThreadId id, std::shared_ptr<TaskThread> thread) {
    std::lock_guard<SystemMutex> lock(g_threads_mutex);
    if (thread) {
        g_threads[id] = std::move(thread);
    } else {
        g_threads.erase(id);
    }
}

std::shared_ptr<TaskThread> NamedThread(CefThreadId id) {
    std::lock_guard<SystemMutex> lock(g_threads_mutex);
    auto found = g_threads.find(id);
    return found == g_threads.end() ? nullptr : found->second;
}

void RunRendererThread(const std::function<bool(std::string&)>& read,
                       const std::function<void(const std::string&)>& handle) {
    auto thread = std::make_shared<TaskThread>(TaskThread::Kind::kUi);
    if (!thread->Adopt()) return;
    RegisterNamedThread(TID_RENDERER, thread);
    TaskThread* renderer = thread.get();
    std::thread reader([renderer, &read, &handle] {
        std::string text;
        while (read(text)) renderer->Post([&handle, text] { handle(text); });
        renderer->Post([renderer] { renderer->Quit(); });
    });
    thread->RunLoop();
    reader.join();
    RegisterNamedThread(TID_RENDERER, nullptr);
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
