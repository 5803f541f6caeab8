// The page's cursor on the browser window. The engine tells no cursor
// changes, so after each mouse event the page is asked for the cursor at
// the pointer (its computed CSS cursor, "auto" resolved as the engine does
// over text and fields); a change goes to the client's display handler
// (OnCursorChange) and, unless the handler takes it, becomes the window's
// cursor, set on WM_SETCURSOR as CEF's windowed browser does.
#ifndef CEF_STANDIN_SRC_VIEW_VIEW_CURSOR_H_
#define CEF_STANDIN_SRC_VIEW_VIEW_CURSOR_H_

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "include/internal/cef_types.h"

namespace cef_standin {

class BrowserImpl;

// The cursor of CSS keyword |keyword|: CEF's type and the system cursor
// shown for it (null for "none"). Keywords without a system cursor get the
// arrow.
struct CursorChoice {
    cef_cursor_type_t type;
    const wchar_t* system_cursor;
};
CursorChoice CursorForKeyword(const std::string& keyword);

class PageCursor {
  public:
    // UI thread, before the page starts; |browser| outlives it.
    explicit PageCursor(BrowserImpl& browser);
    ~PageCursor();

    // What to run, on any thread, once the page has had a mouse event at
    // |point| (client coordinates of the window): asks for the cursor there.
    std::function<void()> AfterMouseAt(POINT point);
    // UI thread: sets the page's cursor (WM_SETCURSOR in the client area).
    void Apply();

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_SRC_VIEW_VIEW_CURSOR_H_
