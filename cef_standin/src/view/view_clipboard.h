// The system clipboard for a browser's page, as CEF's windowed browser has
// it: what the page copies or cuts (keys, execCommand, navigator.clipboard)
// goes to the Windows clipboard as text and, when the page copied HTML, as
// "HTML Format"; before a paste key reaches the page, the Windows
// clipboard's text and HTML become the engine's, so the engine's own paste
// (the page's paste event with its clipboardData) brings them in.
#ifndef CEF_STANDIN_SRC_VIEW_VIEW_CLIPBOARD_H_
#define CEF_STANDIN_SRC_VIEW_VIEW_CLIPBOARD_H_

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "include/internal/cef_types_wrappers.h"

namespace cef_standin {

class BrowserImpl;

// The bytes of "HTML Format" for the HTML fragment |html| (UTF-8), and the
// fragment of such bytes ("" when they are not in that format).
std::string HtmlClipboardFormat(const std::string& html);
std::string HtmlClipboardFragment(const std::string& data);

// True for the keys that paste: Ctrl+V and Shift+Insert pressed.
bool IsPasteKey(const CefKeyEvent& event);

class PageClipboard {
  public:
    // UI thread, before the page starts; |browser| outlives it.
    explicit PageClipboard(BrowserImpl& browser);
    ~PageClipboard();

    // UI thread: gives the engine the Windows clipboard's content, then runs
    // |then| (on any thread).
    void TakeSystemClipboard(std::function<void()> then);

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_SRC_VIEW_VIEW_CLIPBOARD_H_
