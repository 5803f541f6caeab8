// A browser's session history and loading state: going back and forward,
// reloading, stopping, and OnLoadingStateChange as CEF reports it.
#include <algorithm>

#include "base/json_text.h"
#include "browser/browser_impl.h"
#include "browser/resource_load.h"
#include "browser/runtime.h"

namespace cef_standin {

bool BrowserImpl::CanGoBack() {
    std::lock_guard<std::mutex> lock(mutex_);
    return can_go_back_;
}

bool BrowserImpl::CanGoForward() {
    std::lock_guard<std::mutex> lock(mutex_);
    return can_go_forward_;
}

bool BrowserImpl::IsLoading() {
    std::lock_guard<std::mutex> lock(mutex_);
    return is_loading_;
}

bool BrowserImpl::HasDocument() {
    std::lock_guard<std::mutex> lock(mutex_);
    return has_document_;
}

void BrowserImpl::GoBack() {
    CefRefPtr<BrowserImpl> self(this);
    Runtime::Get()->ui().Post([self] { self->GoToOffset(-1); });
}

void BrowserImpl::GoForward() {
    CefRefPtr<BrowserImpl> self(this);
    Runtime::Get()->ui().Post([self] { self->GoToOffset(1); });
}

void BrowserImpl::GoToOffset(int offset) {
    int64_t entry = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const int index = history_index_ + offset;
        if (closed_ || index < 0 || index >= static_cast<int>(history_.size())) return;
        entry = history_[static_cast<size_t>(index)];
    }
    pending_offset_ = offset;
    // As in Chromium: the entry's own transition, marked as a history step.
    auto known = entry_transitions_.find(entry);
    const cef_transition_type_t original = known == entry_transitions_.end()
                                               ? static_cast<cef_transition_type_t>(TT_LINK)
                                               : known->second;
    if (CefRefPtr<FrameImpl> main = FrameFor(target_id()))
        main->ExpectTransition(static_cast<cef_transition_type_t>(original | TT_FORWARD_BACK_FLAG));
    session_->SendAsync("Page.navigateToHistoryEntry",
                        "{\"entryId\":" + std::to_string(entry) + "}");
}

void BrowserImpl::Reload() {
    CefRefPtr<BrowserImpl> self(this);
    Runtime::Get()->ui().Post([self] {
        if (CefRefPtr<FrameImpl> main = self->FrameFor(self->target_id()))
            main->ExpectTransition(TT_RELOAD);
        self->session().SendAsync("Page.reload", "{\"ignoreCache\":false}");
    });
}

void BrowserImpl::ReloadIgnoreCache() {
    CefRefPtr<BrowserImpl> self(this);
    Runtime::Get()->ui().Post([self] {
        if (CefRefPtr<FrameImpl> main = self->FrameFor(self->target_id()))
            main->ExpectTransition(TT_RELOAD);
        self->session().SendAsync("Page.reload", "{\"ignoreCache\":true}");
    });
}

void BrowserImpl::StopLoad() {
    // A navigation still waiting for the client's answer fails first, as
    // the engine's own do when stopped.
    CefRefPtr<BrowserImpl> self(this);
    ResourceLoad::AbortNavigations(id_, [self] {
        Runtime::Get()->ui().Post([self] { self->session().SendAsync("Page.stopLoading", ""); });
    });
}

void BrowserImpl::OnMainFrameCommitted(cef_transition_type_t transition) {
    committed_transition_ = transition;
    const int offset = pending_offset_;
    pending_offset_ = 0;
    std::lock_guard<std::mutex> lock(mutex_);
    if (transition & TT_FORWARD_BACK_FLAG) {
        history_index_ = std::max(0, std::min(history_index_ + offset, history_size_ - 1));
    } else if ((transition & TT_SOURCE_MASK) != TT_RELOAD || history_size_ == 0) {
        // A new entry replaces those ahead of the current one.
        history_size_ = ++history_index_ + 1;
    }
    can_go_back_ = history_index_ > 0;
    can_go_forward_ = history_index_ + 1 < history_size_;
}

void BrowserImpl::RefreshHistory() {
    const DevToolsMessage answer = session_->Send("Page.getNavigationHistory");
    if (!answer.ok) {
        return;
    }
    std::vector<int64_t> history;
    int skipped = 0;
    auto entries = answer.value().FindMember("entries");
    if (entries != answer.value().MemberEnd() && entries->value.IsArray()) {
        for (const auto& entry : entries->value.GetArray()) {
            // The blank page a new target starts with is no entry of CEF's.
            if (history.empty() && JsonGetString(entry, "url") == "about:blank") {
                ++skipped;
                continue;
            }
            history.push_back(JsonGetInt(entry, "id", 0));
        }
    }
    const int index = static_cast<int>(JsonGetInt(answer.value(), "currentIndex", -1)) - skipped;
    if (index < 0 || index >= static_cast<int>(history.size())) return;
    // A history step keeps the transition its entry was first made with.
    const int64_t current = history[static_cast<size_t>(index)];
    if (!(committed_transition_ & TT_FORWARD_BACK_FLAG))
        entry_transitions_[current] = committed_transition_;
    CefRefPtr<FrameImpl> main = FrameFor(target_id());
    RecordEntry(current, committed_transition_, main ? main->status : 0);
    std::lock_guard<std::mutex> lock(mutex_);
    history_ = history;
    history_index_ = index;
    history_size_ = static_cast<int>(history.size());
    can_go_back_ = index > 0;
    can_go_forward_ = index + 1 < history_size_;
}

void BrowserImpl::ReportLoadingState(bool is_loading) {
    bool back = false;
    bool forward = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A browser's first report is a load beginning; repeats are dropped.
        if (is_loading_ == is_loading && (loading_reported_ || !is_loading)) return;
        loading_reported_ = true;
        is_loading_ = is_loading;
        back = can_go_back_;
        forward = can_go_forward_;
    }
    if (!is_loading) {
        CefRefPtr<CefFrame> main = GetMainFrame();
        renderer()->LoadingStateChanged(id_, false, back, forward,
                                        main ? main->GetURL().ToString() : "");
        // The next browser's renderer starts once this page has loaded.
        Runtime::Get()->renderers().Prepare();
    }
    CefRefPtr<CefClient> client = this->client();
    CefRefPtr<CefLoadHandler> load = client ? client->GetLoadHandler() : nullptr;
    if (load) load->OnLoadingStateChange(this, is_loading, back, forward);
}

}  // namespace cef_standin
