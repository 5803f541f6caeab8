#include "browser/renderer_pool.h"

#include <vector>

namespace cef_standin {
namespace {

constexpr int64_t kPrepareDelayMs = 2000;

}  // namespace

bool RendererPool::Start(const std::wstring& program, std::shared_ptr<TaskThread> launcher) {
    program_ = program;
    launcher_ = std::move(launcher);
    std::shared_ptr<RendererHost> first = Launch();
    if (!first) return false;
    {
        std::lock_guard<SystemMutex> lock(mutex_);
        ahead_ = first;
    }
    ConnectAhead(first);
    return true;
}

void RendererPool::ConnectAhead(std::shared_ptr<RendererHost> renderer) {
    // A renderer whose pipe was never connected may not see it break under
    // Wine, and would outlive a host that dies: each is connected as soon as
    // it starts, not when a browser takes it.
    if (!launcher_ || !launcher_->Post([renderer] { renderer->Connect(); })) renderer->Connect();
}

std::shared_ptr<RendererHost> RendererPool::Launch() {
    auto renderer = std::make_shared<RendererHost>();
    return renderer->Launch(program_) ? renderer : nullptr;
}

std::shared_ptr<RendererHost> RendererPool::Take() {
    std::shared_ptr<RendererHost> renderer;
    {
        std::lock_guard<SystemMutex> lock(mutex_);
        renderer.swap(ahead_);
    }
    if (!renderer) renderer = Launch();
    if (!renderer || !renderer->Connect()) return nullptr;
    std::lock_guard<SystemMutex> lock(mutex_);
    in_use_[renderer] = 1;
    return renderer;
}

void RendererPool::Share(const std::shared_ptr<RendererHost>& renderer) {
    std::lock_guard<SystemMutex> lock(mutex_);
    auto entry = in_use_.find(renderer);
    if (entry != in_use_.end()) ++entry->second;
}

void RendererPool::Release(const std::shared_ptr<RendererHost>& renderer) {
    {
        std::lock_guard<SystemMutex> lock(mutex_);
        auto entry = in_use_.find(renderer);
        if (entry == in_use_.end() || --entry->second > 0) return;
        in_use_.erase(entry);
    }
    // Ending it waits for the process: not on the caller's thread.
    if (!launcher_ || !launcher_->Post([renderer] { renderer->Stop(); })) renderer->Stop();
}

void RendererPool::Prepare() {
    {
        std::lock_guard<SystemMutex> lock(mutex_);
        if (ahead_ || preparing_ || stopping_ || !launcher_) return;
        preparing_ = true;
    }
    // A moment after the page has loaded: its own work comes first, and a
    // process started just as its host dies can stay stuck in Wine's
    // start-up, out of reach of anything that would end it.
    const bool posted = launcher_->Post(
        [this] {
            std::shared_ptr<RendererHost> renderer = Launch();
            bool keep = false;
            {
                std::lock_guard<SystemMutex> lock(mutex_);
                preparing_ = false;
                keep = renderer && !ahead_ && !stopping_;
                if (keep) ahead_ = renderer;
            }
            if (keep) {
                renderer->Connect();
            } else if (renderer) {
                renderer->Stop();
            }
        },
        kPrepareDelayMs);
    if (posted) return;
    std::lock_guard<SystemMutex> lock(mutex_);
    preparing_ = false;
}

void RendererPool::StopAll() {
    std::vector<std::shared_ptr<RendererHost>> renderers;
    {
        std::lock_guard<SystemMutex> lock(mutex_);
        stopping_ = true;
        if (ahead_) renderers.push_back(ahead_);
        ahead_.reset();
        for (const auto& entry : in_use_) renderers.push_back(entry.first);
        in_use_.clear();
    }
    // All end at once; then each is waited for.
    for (const auto& renderer : renderers) renderer->Disconnect();
    for (const auto& renderer : renderers) renderer->Stop();
}

}  // namespace cef_standin
