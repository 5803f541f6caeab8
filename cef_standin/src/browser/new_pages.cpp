#include "browser/new_pages.h"

#include <algorithm>

namespace cef_standin {

void NewPages::Attached(const std::string& target_id, const std::string& session_id,
                        const std::string& opener_target, const std::string& url) {
    {
        std::lock_guard<SystemMutex> lock(mutex_);
        Page& page = pages_[target_id];
        page.state = State::kWaiting;
        page.session_id = session_id;
        page.opener_target = opener_target;
        page.url = url;
    }
    attached_.notify_all();
}

bool NewPages::Claim(const std::string& target_id, std::chrono::milliseconds timeout,
                     std::string& session_id, std::vector<std::string>& held_documents) {
    std::unique_lock<SystemMutex> lock(mutex_);
    const bool attached =
        attached_.wait_for(lock, timeout, [&] { return pages_.count(target_id) != 0; });
    if (!attached) return false;
    Page& page = pages_[target_id];
    session_id = page.session_id;
    held_documents.swap(page.held_documents);
    pages_.erase(target_id);
    return true;
}

void NewPages::Requested(const std::string& opener_target, const WindowOpenRequest& request) {
    std::lock_guard<SystemMutex> lock(mutex_);
    requests_.push_back({opener_target, request, std::chrono::steady_clock::now()});
}

std::vector<NewPages::Pairing> NewPages::Pair(
    const std::function<bool(const std::string&)>& is_browser) {
    std::lock_guard<SystemMutex> lock(mutex_);
    const auto now = std::chrono::steady_clock::now();
    requests_.erase(
        std::remove_if(requests_.begin(), requests_.end(),
                       [&](const PendingRequest& r) { return now - r.at > kRequestLifetime; }),
        requests_.end());
    std::vector<Pairing> pairings;
    for (auto& entry : pages_) {
        Page& page = entry.second;
        if (page.state != State::kWaiting) continue;
        const bool has_opener = !page.opener_target.empty() && is_browser(page.opener_target);
        auto mine = [&](const PendingRequest& r) {
            return !has_opener || r.opener_target == page.opener_target;
        };
        auto request = std::find_if(requests_.begin(), requests_.end(), [&](const auto& r) {
            return mine(r) && !page.url.empty() && r.request.url == page.url;
        });
        if (request == requests_.end())
            request = std::find_if(requests_.begin(), requests_.end(), mine);
        Pairing pairing{entry.first, page.session_id, std::string(), {}};
        if (request != requests_.end()) {
            pairing.opener_target = request->opener_target;
            pairing.request = request->request;
            requests_.erase(request);
        } else if (has_opener) {
            continue;  // its request is still on its way
        }
        if (pairing.request.url.empty()) pairing.request.url = page.url;
        page.state = State::kDeciding;
        pairings.push_back(pairing);
    }
    return pairings;
}

std::vector<std::string> NewPages::Taken(const std::string& target_id) {
    std::lock_guard<SystemMutex> lock(mutex_);
    auto it = pages_.find(target_id);
    if (it == pages_.end()) return {};
    std::vector<std::string> held;
    held.swap(it->second.held_documents);
    pages_.erase(it);
    return held;
}

std::vector<std::string> NewPages::Refused(const std::string& target_id) {
    std::lock_guard<SystemMutex> lock(mutex_);
    auto it = pages_.find(target_id);
    if (it == pages_.end()) return {};
    it->second.state = State::kRefused;
    std::vector<std::string> held;
    held.swap(it->second.held_documents);
    return held;
}

NewPages::Document NewPages::OnDocument(const std::string& target_id,
                                        const std::string& request_id) {
    std::lock_guard<SystemMutex> lock(mutex_);
    auto it = pages_.find(target_id);
    if (it == pages_.end()) return Document::kGoOn;
    if (it->second.state == State::kRefused) return Document::kFail;
    it->second.held_documents.push_back(request_id);
    return Document::kHold;
}

void NewPages::Detached(const std::string& target_id) {
    std::lock_guard<SystemMutex> lock(mutex_);
    pages_.erase(target_id);
}

std::vector<NewPages::Pairing> NewPages::OpenerGone(const std::string& opener_target) {
    std::lock_guard<SystemMutex> lock(mutex_);
    requests_.erase(
        std::remove_if(requests_.begin(), requests_.end(),
                       [&](const PendingRequest& r) { return r.opener_target == opener_target; }),
        requests_.end());
    std::vector<Pairing> orphans;
    for (auto& entry : pages_) {
        Page& page = entry.second;
        if (page.state != State::kWaiting || page.opener_target != opener_target) continue;
        page.state = State::kDeciding;
        orphans.push_back({entry.first, page.session_id, std::string(), {page.url, "", false}});
    }
    return orphans;
}

}  // namespace cef_standin
