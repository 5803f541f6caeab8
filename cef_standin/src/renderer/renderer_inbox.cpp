#include "renderer/renderer_inbox.h"

#include <rapidjson/document.h>

#include <chrono>

#include "base/json_text.h"

namespace cef_standin {

void RendererInbox::Push(const std::string& text) {
    rapidjson::Document message;
    message.Parse(text.c_str(), text.size());
    const bool is_object = !message.HasParseError() && message.IsObject();
    Entry entry{text, is_object ? JsonGetString(message, "t") : std::string(),
                is_object ? JsonGetInt(message, "id", 0) : 0};
    {
        std::lock_guard<SystemMutex> lock(mutex_);
        entries_.push_back(std::move(entry));
        ++pushed_;
    }
    wake_.notify_all();
}

void RendererInbox::Close() {
    {
        std::lock_guard<SystemMutex> lock(mutex_);
        closed_ = true;
    }
    wake_.notify_all();
}

bool RendererInbox::Pop(std::string& text) {
    std::lock_guard<SystemMutex> lock(mutex_);
    if (entries_.empty()) return false;
    text = std::move(entries_.front().text);
    entries_.pop_front();
    return true;
}

bool RendererInbox::WaitForReply(int64_t id, const std::function<void(const std::string&)>& nested,
                                 std::string& reply, int64_t timeout_ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    std::unique_lock<SystemMutex> lock(mutex_);
    for (;;) {
        auto found = entries_.end();
        for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
            if ((entry->type == "page-reply" && entry->id == id) || entry->type == "call" ||
                entry->type == "context") {
                found = entry;
                break;
            }
        }
        if (found != entries_.end()) {
            Entry entry = std::move(*found);
            entries_.erase(found);
            if (entry.type == "page-reply") {
                reply = std::move(entry.text);
                return true;
            }
            lock.unlock();
            nested(entry.text);
            lock.lock();
            continue;
        }
        if (closed_) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        const uint64_t seen = pushed_;
        wake_.wait_for(lock, left, [this, seen] { return pushed_ != seen || closed_; });
    }
}

}  // namespace cef_standin
