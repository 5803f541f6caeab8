// Input of a browser window in CEF's order for keys: OnPreKeyEvent before
// the page, the page next, then OnKeyEvent and the system's default handling
// for the keys the page did not handle. One key is with the page at a time;
// mouse events that come meanwhile wait behind it, so input keeps its order.
#ifndef CEF_STANDIN_SRC_VIEW_VIEW_KEYS_H_
#define CEF_STANDIN_SRC_VIEW_VIEW_KEYS_H_

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "include/internal/cef_types_wrappers.h"

namespace cef_standin {

class BrowserImpl;

class PageInput {
  public:
    // Made on the UI thread before the page starts; |browser| outlives it.
    explicit PageInput(BrowserImpl& browser);
    ~PageInput();

    // UI thread: the parameters of Input.dispatchMouseEvent; |delivered|,
    // when given, runs on the connection's reader thread once the page has
    // had the event.
    void Mouse(const std::string& params, std::function<void()> delivered = nullptr);
    // UI thread: the key message |os_event| as |event| (OnPreKeyEvent has
    // declined it); |text| is the UTF-8 text of a character.
    void Key(const MSG& os_event, const CefKeyEvent& event, const std::string& text);

    // UI thread: |step| runs before each paste key goes to the page, which
    // waits until |step| calls its argument (from any thread).
    void BeforePaste(std::function<void(std::function<void()>)> step);

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_SRC_VIEW_VIEW_KEYS_H_
