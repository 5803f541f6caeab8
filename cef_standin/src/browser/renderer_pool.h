// The renderer processes of the browser process. As in CEF, each browser
// gets a renderer process of its own (a page opened by script shares its
// opener's), which ends once its last browser is gone. One process is kept
// started ahead, so that a new browser seldom waits for a process start.
#ifndef CEF_STANDIN_SRC_BROWSER_RENDERER_POOL_H_
#define CEF_STANDIN_SRC_BROWSER_RENDERER_POOL_H_

#include <map>
#include <memory>
#include <string>

#include "base/system_lock.h"
#include "base/task_thread.h"
#include "browser/renderer_host.h"

namespace cef_standin {

class RendererPool {
  public:
    RendererPool() = default;
    ~RendererPool() { StopAll(); }
    RendererPool(const RendererPool&) = delete;
    RendererPool& operator=(const RendererPool&) = delete;

    // Starts the first renderer from |program| (the host executable unless
    // the settings name another); |launcher| starts and ends the later ones
    // off the caller's thread.
    bool Start(const std::wstring& program, std::shared_ptr<TaskThread> launcher);
    // A connected renderer for a new browser: the one started ahead, or a
    // new one; null when none could start.
    std::shared_ptr<RendererHost> Take();
    // One more browser of |renderer| (a page opened by script).
    void Share(const std::shared_ptr<RendererHost>& renderer);
    // A browser of |renderer| is gone; the process ends with its last one.
    void Release(const std::shared_ptr<RendererHost>& renderer);
    // Starts the next renderer ahead, unless one is waiting already or
    // starting.
    void Prepare();
    // Ends every renderer process and waits for them; none starts after.
    void StopAll();

  private:
    std::shared_ptr<RendererHost> Launch();
    void ConnectAhead(std::shared_ptr<RendererHost> renderer);

    std::wstring program_;
    std::shared_ptr<TaskThread> launcher_;
    SystemMutex mutex_;
    std::shared_ptr<RendererHost> ahead_;
    bool preparing_ = false;
    bool stopping_ = false;
    // Renderers in use, with their number of browsers.
    std::map<std::shared_ptr<RendererHost>, int> in_use_;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_SRC_BROWSER_RENDERER_POOL_H_
