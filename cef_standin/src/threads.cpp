// CEF's named threads: the runtime's UI, IO, file and process-launcher
// threads in the browser process and the renderer process's own thread.
#include "threads.h"

#include <windows.h>

#include "include/cef_task.h"
#include "include/internal/cef_thread_internal.h"
#include "renderer_main.h"
#include "runtime.h"

namespace cef_standin {

std::shared_ptr<TaskThread> NamedThread(CefThreadId id) {
    Runtime* runtime = Runtime::Get();
    return runtime ? runtime->Thread(id) : nullptr;
}

}  // namespace cef_standin

bool CefCurrentlyOn(CefThreadId threadId) {
    if (threadId == TID_RENDERER) return cef_standin::IsRendererThread();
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
