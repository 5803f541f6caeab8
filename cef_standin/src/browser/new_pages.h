// The engine's new page targets that no browser owns yet, each in one
// state, and the pages' requests for new windows that wait for their page.
// One object owns all of it, under one lock: the connection's reader thread
// reports targets, requests and documents; the UI thread pairs pages with
// requests and decides. The states and their transitions are written down
// in cef_standin/README.md ("New pages").
#ifndef CEF_STANDIN_SRC_BROWSER_NEW_PAGES_H_
#define CEF_STANDIN_SRC_BROWSER_NEW_PAGES_H_

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/system_lock.h"

namespace cef_standin {

// What a page's request for a new window carried (Page.windowOpen).
struct WindowOpenRequest {
    std::string url;
    std::string name;
    bool user_gesture = false;
};

class NewPages {
  public:
    // A new page paired with the request that opened it, for the UI thread to
    // decide on. |opener_target| is empty when no page asked for it.
    struct Pairing {
        std::string target_id;
        std::string session_id;
        std::string opener_target;
        WindowOpenRequest request;
    };
    // What becomes of an engine-wide paused document request.
    enum class Document { kHold, kGoOn, kFail };

    // A request that found no page within this time is dropped.
    static constexpr std::chrono::seconds kRequestLifetime{10};

    NewPages() = default;
    NewPages(const NewPages&) = delete;
    NewPages& operator=(const NewPages&) = delete;

    // A page target attached, paused before its first load. |opener_target|
    // is the target of the page that opened it ("" when none); |url| the
    // address it is about to load ("" or about:blank when not known yet).
    void Attached(const std::string& target_id, const std::string& session_id,
                  const std::string& opener_target, const std::string& url);
    // Takes the host's own new target once attached, waiting up to |timeout|:
    // its session and the document requests held for it. False on timeout.
    bool Claim(const std::string& target_id, std::chrono::milliseconds timeout,
               std::string& session_id, std::vector<std::string>& held_documents);
    // The page with target |opener_target| asked for a new window.
    void Requested(const std::string& opener_target, const WindowOpenRequest& request);
    // Pairs each waiting page with a request of its opener: the oldest one
    // for the page's address, else the oldest one. A page whose opener is
    // no browser's page (|is_browser| says) takes a request of any page, and
    // without any is given with no opener, to be refused. Every page
    // returned is then being decided on.
    std::vector<Pairing> Pair(const std::function<bool(const std::string&)>& is_browser);
    // The decision on a paired page: taken by a browser (its held documents
    // go on, and it leaves the table) or refused (its documents fail, and so
    // do any later ones, until it is gone).
    std::vector<std::string> Taken(const std::string& target_id);
    std::vector<std::string> Refused(const std::string& target_id);
    // An engine-wide paused document request of |target_id|.
    Document OnDocument(const std::string& target_id, const std::string& request_id);
    // The target is gone from the engine.
    void Detached(const std::string& target_id);
    // The page with target |opener_target| is gone: its requests are dropped,
    // and the pages waiting for one of them are returned with no opener.
    std::vector<Pairing> OpenerGone(const std::string& opener_target);

  private:
    enum class State {
        kWaiting,   // attached, paused; no request paired with it yet
        kDeciding,  // paired; the UI thread asks the client
        kRefused,   // no browser takes it; closing
    };
    struct Page {
        State state = State::kWaiting;
        std::string session_id;
        std::string opener_target;
        std::string url;
        std::vector<std::string> held_documents;
    };
    struct PendingRequest {
        std::string opener_target;
        WindowOpenRequest request;
        std::chrono::steady_clock::time_point at;
    };

    SystemMutex mutex_;
    SystemCondition attached_;
    std::map<std::string, Page> pages_;  // by target id
    std::deque<PendingRequest> requests_;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_SRC_BROWSER_NEW_PAGES_H_
