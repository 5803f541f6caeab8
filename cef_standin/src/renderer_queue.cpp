#include "renderer_queue.h"

#include <chrono>

namespace cef_standin {

bool RendererQueue::Post(std::function<void()> task, int64_t delay_ms) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return false;
        if (delay_ms > 0) {
            delayed_.emplace(GetTickCount64() + static_cast<ULONGLONG>(delay_ms), std::move(task));
        } else {
            ready_.push_back(std::move(task));
        }
    }
    wake_.notify_one();
    return true;
}

void RendererQueue::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        while (!delayed_.empty() && delayed_.begin()->first <= now) {
            ready_.push_back(std::move(delayed_.begin()->second));
            delayed_.erase(delayed_.begin());
        }
        if (!ready_.empty()) {
            std::function<void()> task = std::move(ready_.front());
            ready_.pop_front();
            lock.unlock();
            task();
            lock.lock();
            continue;
        }
        if (stopping_) return;
        if (delayed_.empty()) {
            wake_.wait(lock);
        } else {
            wake_.wait_for(lock, std::chrono::milliseconds(delayed_.begin()->first - now));
        }
    }
}

void RendererQueue::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
}

}  // namespace cef_standin
