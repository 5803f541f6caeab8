// Messages from the browser process waiting for the renderer thread. The
// thread takes them in order, except while it waits for the answer to a
// request of its own: then what a page waits for, which the request may
// itself have caused (calls of native functions, a new frame's context made
// by the script), runs at once and the other messages wait their turn.
#ifndef CEF_STANDIN_SRC_RENDERER_RENDERER_INBOX_H_
#define CEF_STANDIN_SRC_RENDERER_RENDERER_INBOX_H_

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "base/system_lock.h"

namespace cef_standin {

class RendererInbox {
  public:
    // The pipe's reader thread: queues |text|.
    void Push(const std::string& text);
    // The pipe is gone: waits end.
    void Close();
    // The renderer thread: the oldest message still queued; false for none.
    bool Pop(std::string& text);
    // The renderer thread: waits up to |timeout_ms| for the answer (type
    // "page-reply") to request |id|, handing the page's calls and
    // contexts to |nested| meanwhile; false when none came.
    bool WaitForReply(int64_t id, const std::function<void(const std::string&)>& nested,
                      std::string& reply, int64_t timeout_ms);

  private:
    struct Entry {
        std::string text;
        std::string type;
        int64_t id;
    };

    SystemMutex mutex_;
    SystemCondition wake_;
    std::deque<Entry> entries_;
    uint64_t pushed_ = 0;
    bool closed_ = false;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_SRC_RENDERER_RENDERER_INBOX_H_
