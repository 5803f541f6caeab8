// A browser's renderer process: the one it was created with, replaced by a
// new one when the main frame commits a document of another site, as
// Chromium does for a cross-site navigation. The renderer left behind hears
// that the browser is gone; the new one hears of it as of a new browser,
// with the client's extra information again.
#include "browser/browser_impl.h"
#include "browser/renderer_site.h"
#include "browser/runtime.h"

namespace cef_standin {

std::shared_ptr<RendererHost> BrowserImpl::renderer() {
    std::lock_guard<std::mutex> lock(renderer_mutex_);
    return renderer_;
}

void BrowserImpl::FollowSite(const std::string& url) {
    const std::string site = SiteOf(url);
    if (site.empty()) return;
    std::shared_ptr<RendererHost> previous;
    {
        std::lock_guard<std::mutex> lock(renderer_mutex_);
        if (renderer_released_ || site == renderer_site_) return;
        const bool first = renderer_site_.empty();
        renderer_site_ = site;
        // The first document is the renderer's own.
        if (first) return;
        previous = renderer_;
    }
    Runtime* runtime = Runtime::Get();
    std::shared_ptr<RendererHost> next = runtime->renderers().Take();
    if (!next) return;
    CefRefPtr<FrameImpl> main = FrameFor(target_id());
    {
        std::lock_guard<std::mutex> lock(renderer_mutex_);
        if (renderer_released_) {
            runtime->renderers().Release(next);
            return;
        }
        renderer_ = next;
    }
    previous->BrowserGone(id_);
    runtime->renderers().Release(previous);
    next->BrowserCreated(id_, main ? main->GetIdentifier() : 0, is_popup_, extra_info_);
}

void BrowserImpl::ReleaseRenderer() {
    std::shared_ptr<RendererHost> renderer;
    {
        std::lock_guard<std::mutex> lock(renderer_mutex_);
        if (renderer_released_) return;
        renderer_released_ = true;
        renderer = renderer_;
    }
    renderer->BrowserGone(id_);
    Runtime::Get()->renderers().Release(renderer);
}

}  // namespace cef_standin
