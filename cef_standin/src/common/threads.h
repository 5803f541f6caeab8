// CEF's named threads as the runtime's task threads.
#ifndef CEF_STANDIN_SRC_COMMON_THREADS_H_
#define CEF_STANDIN_SRC_COMMON_THREADS_H_

#include <functional>
#include <memory>
#include <string>

#include "base/task_thread.h"
#include "include/cef_task.h"

namespace cef_standin {

// Makes |thread| the task thread of |id| in this process, as CefPostTask,
// CefCurrentlyOn and task runners find it; null removes it. The browser
// process's runtime registers its threads for as long as it runs.
void RegisterNamedThread(CefThreadId id, std::shared_ptr<TaskThread> thread);

// The task thread of |id| in this process, or null when it has none (no
// runtime, or an id of the other process).
std::shared_ptr<TaskThread> NamedThread(CefThreadId id);

// Runs the calling thread as the renderer process's thread (TID_RENDERER)
// until |read| fails. |read| runs on a thread of its own; each message it
// gives goes to |handle| as a task of the renderer thread, in turn with the
// tasks posted there.
void RunRendererThread(const std::function<bool(std::string&)>& read,
                       const std::function<void(const std::string&)>& handle);

// A task runner posting to |thread|, or null for none.
CefRefPtr<CefTaskRunner> TaskRunnerFor(std::shared_ptr<TaskThread> thread);

}  // namespace cef_standin

#endif  // CEF_STANDIN_SRC_COMMON_THREADS_H_
