// The view of a browser window: paints the page's screencast, follows the
// window's size, and hands mouse and keys to the page after the client's
// keyboard and context-menu handlers have had their say; shows the page's
// cursor, and joins the page to the system's clipboard and open-file box.

#include "base/json_text.h"
#include "base/wide_text.h"
#include "browser/browser_impl.h"
#include "browser/browser_view.h"
#include "browser/runtime.h"
#include "view/menu_model.h"
#include "view/view_clipboard.h"
#include "view/view_context_menu.h"
#include "view/view_cursor.h"
#include "view/view_file_chooser.h"
#include "view/view_input.h"
#include "view/view_keys.h"
#include "view/view_screencast.h"

// After CEF's headers: its macros (GetNextSibling, ...) clash with CEF's method names.
#include <windowsx.h>

namespace cef_standin {
namespace {

class WindowView : public BrowserView {
  public:
    explicit WindowView(BrowserImpl& browser)
        : browser_(browser),
          window_(browser.GetWindowHandle()),
          screencast_(browser.session(), window_),
          clipboard_(browser),
          input_(browser),
          cursor_(browser),
          file_chooser_(browser) {
        input_.BeforePaste(
            [this](std::function<void()> go) { clipboard_.TakeSystemClipboard(std::move(go)); });
        // The page behaves as focused; keyboard focus is the window's own.
        browser_.session().SendAsync("Emulation.setFocusEmulationEnabled", "{\"enabled\":true}");
        // The engine draws only the page it has in front.
        browser_.session().SendAsync("Page.bringToFront", "");
        RECT client{};
        GetClientRect(window_, &client);
        screencast_.Start(client.right, client.bottom);
    }

    bool HandleMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override {
        result = 0;
        switch (message) {
            case WM_PAINT:
                Paint();
                return true;
            case WM_ERASEBKGND:
                result = 1;
                return true;
            case WM_SETCURSOR:
                if (reinterpret_cast<HWND>(wparam) != window_ || LOWORD(lparam) != HTCLIENT)
                    return false;
                cursor_.Apply();
                result = TRUE;
                return true;
            case WM_SIZE:
                ResizeLater();
                return false;
            case WM_LBUTTONDOWN:
            case WM_MBUTTONDOWN:
            case WM_RBUTTONDOWN:
            case WM_LBUTTONDBLCLK:
            case WM_MBUTTONDBLCLK:
            case WM_RBUTTONDBLCLK:
                SetFocus(window_);
                SetCapture(window_);
                click_count_ = clicks_.Press(PressedButton(message), ClientPoint(lparam),
                                             static_cast<DWORD>(GetMessageTime()));
                Mouse(message, wparam, lparam, ClientPoint(lparam));
                return true;
            case WM_LBUTTONUP:
            case WM_MBUTTONUP:
                ReleaseCapture();
                Mouse(message, wparam, lparam, ClientPoint(lparam));
                return true;
            case WM_RBUTTONUP:
                ReleaseCapture();
                Mouse(message, wparam, lparam, ClientPoint(lparam));
                ContextMenu(ClientPoint(lparam));
                return true;
            case WM_MOUSEMOVE:
                Mouse(message, wparam, lparam, ClientPoint(lparam));
                return true;
            case WM_MOUSEWHEEL:
            case WM_MOUSEHWHEEL: {
                POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
                ScreenToClient(window_, &point);
                Mouse(message, wparam, lparam, point);
                return true;
            }
            case WM_KEYDOWN:
            case WM_KEYUP:
            case WM_CHAR:
            case WM_SYSKEYDOWN:
            case WM_SYSKEYUP:
            case WM_SYSCHAR:
                return Key(message, wparam, lparam);
            default:
                return false;
        }
    }

  private:
    static POINT ClientPoint(LPARAM lparam) {
        return POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    }

    void Paint() {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window_, &paint);
        RECT client{};
        GetClientRect(window_, &client);
        screencast_.Paint(dc, client);
        EndPaint(window_, &paint);
    }

    // The runtime's own size handling runs after the view's, so the page
    // has its new size before the screencast restarts.
    void ResizeLater() {
        const HWND window = window_;
        CefRefPtr<BrowserImpl> browser(&browser_);
        Runtime::Get()->ui().Post([browser, window] {
            BrowserView* view = browser->view();
            if (!view || !IsWindow(window)) return;
            RECT client{};
            GetClientRect(window, &client);
            static_cast<WindowView*>(view)->screencast_.Start(client.right, client.bottom);
        });
    }

    void Mouse(UINT message, WPARAM wparam, LPARAM lparam, POINT point) {
        const std::string params = MouseEventParams(message, wparam, lparam, point, click_count_,
                                                    CurrentEventFlags(GET_KEYSTATE_WPARAM(wparam)));
        if (!params.empty()) input_.Mouse(params, cursor_.AfterMouseAt(point));
    }

    // Gives the key to the client's OnPreKeyEvent, then, when it did not
    // take it, to the page (and after the page to OnKeyEvent). True when
    // the message is a key event.
    bool Key(UINT message, WPARAM wparam, LPARAM lparam) {
        CefKeyEvent event;
        if (!KeyEventFromMessage(message, wparam, lparam, CurrentEventFlags(0), event))
            return false;
        const MSG os_event{window_, message, wparam, lparam, static_cast<DWORD>(GetMessageTime()),
                           {}};
        CefRefPtr<CefClient> client = browser_.GetClient();
        if (CefRefPtr<CefKeyboardHandler> handler =
                client ? client->GetKeyboardHandler() : nullptr) {
            MSG pre_event = os_event;
            bool is_shortcut = false;
            if (handler->OnPreKeyEvent(&browser_, event, &pre_event, &is_shortcut)) return true;
        }
        std::string text;
        if (event.type == KEYEVENT_CHAR && !CharText(static_cast<wchar_t>(wparam), text))
            return true;
        input_.Key(os_event, event, text);
        return true;
    }

    // The UTF-8 text of a character message; false while the first half of
    // a surrogate pair waits for the second.
    bool CharText(wchar_t unit, std::string& text) {
        if (IS_HIGH_SURROGATE(unit)) {
            high_surrogate_ = unit;
            return false;
        }
        std::wstring wide;
        if (IS_LOW_SURROGATE(unit) && high_surrogate_) wide += high_surrogate_;
        wide += unit;
        high_surrogate_ = 0;
        text = WideToUtf8(wide);
        return true;
    }

    void ContextMenu(POINT point) {
        CefRefPtr<CefClient> client = browser_.GetClient();
        CefRefPtr<CefContextMenuHandler> handler =
            client ? client->GetContextMenuHandler() : nullptr;
        CefRefPtr<CefFrame> frame = browser_.GetMainFrame();
        CefRefPtr<CefContextMenuParams> params =
            CreateContextMenuParams(point, LinkAt(point), frame ? frame->GetURL().ToString() : "");
        CefRefPtr<CefMenuModel> model = CreateMenuModel();
        FillDefaultMenu(*model);
        if (handler) handler->OnBeforeContextMenu(&browser_, frame, params, model);
        POINT screen = point;
        ClientToScreen(window_, &screen);
        const int command = RunPopupMenu(window_, *model, screen);
        if (command == 0) return;
        if (handler && handler->OnContextMenuCommand(&browser_, frame, params, command,
                                                     static_cast<cef_event_flags_t>(0))) {
            return;
        }
        RunDefaultCommand(command);
    }

    // The address of the link under |point|, or "".
    std::string LinkAt(POINT point) {
        const std::string expression = "(function(){var e=document.elementFromPoint(" +
                                       std::to_string(point.x) + "," + std::to_string(point.y) +
                                       ");e=e&&e.closest('a[href]');return e?e.href:'';})()";
        const DevToolsMessage answer =
            browser_.session().Send("Runtime.evaluate", "{\"expression\":" + JsonQuote(expression) +
                                                            ",\"returnByValue\":true}");
        auto result = answer.value().FindMember("result");
        if (!answer.ok || result == answer.value().MemberEnd()) return "";
        return JsonGetString(result->value, "value");
    }

    void RunDefaultCommand(int command) {
        switch (command) {
            case kMenuBack:
                browser_.session().SendAsync("Runtime.evaluate",
                                             "{\"expression\":\"history.back()\"}");
                break;
            case kMenuForward:
                browser_.session().SendAsync("Runtime.evaluate",
                                             "{\"expression\":\"history.forward()\"}");
                break;
            case kMenuReload:
                browser_.session().SendAsync("Page.reload", "");
                break;
            default:
                break;
        }
    }

    BrowserImpl& browser_;
    const HWND window_;
    Screencast screencast_;
    PageClipboard clipboard_;
    PageInput input_;
    PageCursor cursor_;
    PageFileChooser file_chooser_;
    ClickCounter clicks_;
    int click_count_ = 1;
    wchar_t high_surrogate_ = 0;
};

}  // namespace

std::unique_ptr<BrowserView> CreateBrowserView(BrowserImpl& browser) {
    return std::make_unique<WindowView>(browser);
}

}  // namespace cef_standin
