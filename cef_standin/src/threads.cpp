// CEF's named threads: the runtime's UI and IO threads in the browser
// process and the renderer process's own thread.
#include <windows.h>

#include "include/cef_task.h"
#include "include/internal/cef_thread_internal.h"
#include "renderer_main.h"
#include "renderer_queue.h"
#include "runtime.h"

namespace {

cef_standin::TaskThread* ThreadOf(CefThreadId id) {
    cef_standin::Runtime* runtime = cef_standin::Runtime::Get();
    if (!runtime) return nullptr;
    switch (id) {
        case TID_UI:
            return &runtime->ui();
        case TID_IO:
            return &runtime->io();
        default:
            return nullptr;
    }
}

}  // namespace

bool CefCurrentlyOn(CefThreadId threadId) {
    if (threadId == TID_RENDERER) return cef_standin::IsRendererThread();
    cef_standin::TaskThread* thread = ThreadOf(threadId);
    return thread && thread->IsCurrent();
}

bool CefPostTask(CefThreadId threadId, CefRefPtr<CefTask> task) {
    if (threadId == TID_RENDERER)
        return task && cef_standin::PostRendererTask([task] { task->Execute(); }, 0);
    cef_standin::TaskThread* thread = ThreadOf(threadId);
    if (!thread || !task) return false;
    return thread->Post([task] { task->Execute(); });
}

bool CefPostDelayedTask(CefThreadId threadId, CefRefPtr<CefTask> task, int64 delay_ms) {
    if (threadId == TID_RENDERER)
        return task && cef_standin::PostRendererTask([task] { task->Execute(); }, delay_ms);
    if (delay_ms > 0) return false;
    return CefPostTask(threadId, task);
}

cef_platform_thread_id_t cef_get_current_platform_thread_id() { return GetCurrentThreadId(); }

cef_platform_thread_handle_t cef_get_current_platform_thread_handle() {
    return GetCurrentThreadId();
}
