// Links the user clicks. For another tab or window (Ctrl-, Shift- or
// middle-click) the page's first script stops the engine from opening a
// tab of its own and reports the click; as in CEF, the client's request
// handler is asked first (OnOpenURLFromTab) and, unless it takes the
// address, the address loads in the browser's main frame as a link. A plain click
// loads in its frame: that navigation is the user's.
#include "base/json_text.h"
#include "browser/browser_impl.h"
#include "browser/runtime.h"

namespace cef_standin {
namespace {

// Where a click sends a link, as the engine decides it on Windows.
cef_window_open_disposition_t DispositionFromClick(bool middle, bool ctrl, bool shift) {
    if (middle || ctrl) return shift ? WOD_NEW_FOREGROUND_TAB : WOD_NEW_BACKGROUND_TAB;
    return shift ? WOD_NEW_WINDOW : WOD_CURRENT_TAB;
}

}  // namespace

void BrowserImpl::OnLinkClickedElsewhere(const std::string& body, CefRefPtr<FrameImpl> frame) {
    rapidjson::Document click;
    click.Parse(body.c_str());
    if (click.HasParseError() || !click.IsObject()) return;
    const std::string url = JsonGetString(click, "u");
    const cef_window_open_disposition_t disposition = DispositionFromClick(
        JsonGetBool(click, "m"), JsonGetBool(click, "c"), JsonGetBool(click, "s"));
    if (url.empty()) return;
    if (disposition == WOD_CURRENT_TAB) {
        // Marked on the reader thread, before the navigation's request.
        frame->MarkUserGesture();
        return;
    }
    CefRefPtr<BrowserImpl> self(this);
    Runtime::Get()->ui().Post([self, frame, url, disposition] {
        CefRefPtr<CefClient> client = self->client();
        CefRefPtr<CefRequestHandler> handler = client ? client->GetRequestHandler() : nullptr;
        if (handler && handler->OnOpenURLFromTab(self.get(), frame.get(), url, disposition, true)) {
            return;
        }
        // CEF loads the link's address in the main frame as the link's own
        // navigation: a link transition, started by the browser (no gesture).
        CefRefPtr<FrameImpl> main = self->FrameFor(self->target_id());
        if (!main || !main->IsValid()) return;
        main->ExpectTransition(TT_LINK);
        self->Navigate(url, self->target_id());
    });
}

}  // namespace cef_standin
