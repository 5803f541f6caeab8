// A page's file fields (<input type=file>), as CEF's windowed browser has
// them without a dialog handler: the engine's file chooser is intercepted
// and becomes the system's open-file box (a folder box for a directory
// field), owned by the browser's top-level window; the chosen files reach
// the page by their paths in the engine's file system, Cancel gives the page
// its cancel event, and a document that goes away ends its box.
#ifndef CEF_STANDIN_SRC_VIEW_VIEW_FILE_CHOOSER_H_
#define CEF_STANDIN_SRC_VIEW_VIEW_FILE_CHOOSER_H_

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace cef_standin {

class BrowserImpl;

// The open-file box's filter patterns ("*.txt;*.png") for a file field's
// accept attribute; "" when it names nothing the box can filter by.
std::wstring AcceptPatterns(const std::string& accept);

class PageFileChooser {
  public:
    // UI thread, before the page starts; |browser| outlives it.
    explicit PageFileChooser(BrowserImpl& browser);
    // Ends a box still open.
    ~PageFileChooser();

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_SRC_VIEW_VIEW_FILE_CHOOSER_H_
