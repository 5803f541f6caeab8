// CefBrowserHost::GetNavigationEntries: the engine's session history, with
// what the browser recorded of each entry's last commit (its transition,
// answer status and time).
#include "base/json_text.h"
#include "browser/browser_impl.h"
#include "browser/runtime.h"
#include "include/cef_navigation_entry.h"

namespace cef_standin {
namespace {

class NavigationEntryImpl : public CefNavigationEntry {
  public:
    NavigationEntryImpl(const std::string& url, const std::string& title,
                        const BrowserImpl::EntryRecord& record)
        : url_(url), title_(title), record_(record) {}

    // As in CEF, an entry is valid only while the visitor has it.
    void Invalidate() { valid_ = false; }

    // CefNavigationEntry
    bool IsValid() override { return valid_; }
    CefString GetURL() override { return valid_ ? url_ : std::string(); }
    CefString GetDisplayURL() override { return GetURL(); }
    CefString GetOriginalURL() override { return GetURL(); }
    CefString GetTitle() override { return valid_ ? title_ : std::string(); }
    TransitionType GetTransitionType() override { return valid_ ? record_.transition : TT_LINK; }
    bool HasPostData() override { return false; }
    CefBaseTime GetCompletionTime() override {
        return valid_ ? record_.completion_time : CefBaseTime();
    }
    int GetHttpStatusCode() override { return valid_ ? record_.status : 0; }
    CefRefPtr<CefSSLStatus> GetSSLStatus() override { return nullptr; }

  private:
    const std::string url_;
    const std::string title_;
    const BrowserImpl::EntryRecord record_;
    bool valid_ = true;

    IMPLEMENT_REFCOUNTING(NavigationEntryImpl);
};

}  // namespace

void BrowserImpl::RecordEntry(int64_t entry_id, cef_transition_type_t transition, int status) {
    EntryRecord& record = entry_records_[entry_id];
    record.transition = transition;
    record.status = status;
    record.completion_time = cef_basetime_now();
}

void BrowserImpl::GetNavigationEntries(CefRefPtr<CefNavigationEntryVisitor> visitor,
                                       bool current_only) {
    Runtime* runtime = Runtime::Get();
    if (!visitor || !runtime || !runtime->ui().IsCurrent()) return;
    const DevToolsMessage answer = session_->Send("Page.getNavigationHistory");
    if (!answer.ok) return;
    auto entries = answer.value().FindMember("entries");
    if (entries == answer.value().MemberEnd() || !entries->value.IsArray()) return;
    // The blank page a new target starts with is no entry of CEF's.
    std::vector<const rapidjson::Value*> listed;
    for (const auto& entry : entries->value.GetArray()) {
        if (listed.empty() && JsonGetString(entry, "url") == "about:blank") continue;
        listed.push_back(&entry);
    }
    const int skipped = static_cast<int>(entries->value.Size() - listed.size());
    const int current = static_cast<int>(JsonGetInt(answer.value(), "currentIndex", -1)) - skipped;
    const int total = static_cast<int>(listed.size());
    if (current < 0 || current >= total) return;
    auto visit = [&](int index) {
        const rapidjson::Value& entry = *listed[static_cast<size_t>(index)];
        auto record = entry_records_.find(JsonGetInt(entry, "id", 0));
        CefRefPtr<NavigationEntryImpl> visited = new NavigationEntryImpl(
            JsonGetString(entry, "url"), JsonGetString(entry, "title"),
            record == entry_records_.end() ? EntryRecord() : record->second);
        const bool go_on = visitor->Visit(visited.get(), index == current, index, total);
        visited->Invalidate();
        return go_on;
    };
    if (current_only) {
        visit(current);
        return;
    }
    for (int index = 0; index < total && visit(index); ++index) {
    }
}

}  // namespace cef_standin
