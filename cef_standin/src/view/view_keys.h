// Input of a browser window in CEF's order for keys: OnPreKeyEvent before
// the page, the page next, then OnKeyEvent and the system's default handling
// for the keys the page did not handle. One key is with the page at a time;
// mouse events that come meanwhile wait behind it, so input keeps its order.
#ifndef CEF_STANDIN_SRC_VIEW_VIEW_KEYS_H_
#define CEF_STANDIN_SRC_VIEW_VIEW_KEYS_H_

#include <windows.h>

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

    // UI thread: the parameters of Input.dispatchMouseEvent.
    void Mouse(const std::string& params);
    // UI thread: the key message |os_event| as |event| (OnPreKeyEvent has
    // declined it); |text| is the UTF-8 text of a character.
    void Key(const MSG& os_event, const CefKeyEvent& event, const std::string& text);

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_SRC_VIEW_VIEW_KEYS_H_
