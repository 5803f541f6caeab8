// The work of the renderer process's thread (CEF's TID_RENDERER): messages
// from the browser process and tasks posted to the thread, in the order they
// come; a delayed task once its time has come.
#ifndef CEF_STANDIN_SRC_RENDERER_QUEUE_H_
#define CEF_STANDIN_SRC_RENDERER_QUEUE_H_

#include <windows.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>

namespace cef_standin {

class RendererQueue {
  public:
    // Any thread; false once the queue has stopped.
    bool Post(std::function<void()> task, int64_t delay_ms);
    // Runs tasks on the calling thread until Stop; tasks still waiting for
    // their time then are dropped.
    void Run();
    // Any thread: Run returns once the tasks due now have run.
    void Stop();

  private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> ready_;
    // Due time (GetTickCount64) -> task, in posting order for equal times.
    std::multimap<ULONGLONG, std::function<void()>> delayed_;
    bool stopping_ = false;
};

// Posts to the running renderer process's queue; false when there is none.
bool PostRendererTask(std::function<void()> task, int64_t delay_ms);

}  // namespace cef_standin

#endif  // CEF_STANDIN_SRC_RENDERER_QUEUE_H_
