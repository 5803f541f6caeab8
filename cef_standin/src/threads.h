// CEF's named threads as the runtime's task threads.
#ifndef CEF_STANDIN_SRC_THREADS_H_
#define CEF_STANDIN_SRC_THREADS_H_

#include <memory>

#include "include/cef_task.h"
#include "task_thread.h"

namespace cef_standin {

// The task thread of |id| in this process, or null when it has none (no
// runtime, or an id of the other process).
std::shared_ptr<TaskThread> NamedThread(CefThreadId id);

// A task runner posting to |thread|, or null for none.
CefRefPtr<CefTaskRunner> TaskRunnerFor(std::shared_ptr<TaskThread> thread);

}  // namespace cef_standin

#endif  // CEF_STANDIN_SRC_THREADS_H_
