#include "browser/script_dialog.h"

#include <map>
#include <vector>

namespace cef_standin {
namespace {

constexpr int kMessageId = 100;
constexpr int kInputId = 101;

// Dialogs shown now, by owner; the UI thread's only.
std::map<HWND, HWND>& OpenDialogs() {
    static std::map<HWND, HWND> dialogs;
    return dialogs;
}

struct DialogState {
    bool with_input;
    std::wstring* input;
};

// A dialog template in memory: DLGTEMPLATE, its items, each DWORD-aligned.
class TemplateWriter {
  public:
    void Dialog(DWORD style, short width, short height, const std::wstring& title, WORD items) {
        Align();
        DLGTEMPLATE header{};
        header.style = style;
        header.cdit = items;
        header.cx = width;
        header.cy = height;
        Append(&header, sizeof(header));
        Word(0);  // no menu
        Word(0);  // the system's dialog class
        Text(title);
        Word(9);
        Text(L"MS Shell Dlg");
    }

    void Item(WORD control_class, DWORD style, short x, short y, short width, short height, WORD id,
              const std::wstring& text) {
        Align();
        DLGITEMTEMPLATE item{};
        item.style = style | WS_CHILD | WS_VISIBLE;
        item.x = x;
        item.y = y;
        item.cx = width;
        item.cy = height;
        item.id = id;
        Append(&item, sizeof(item));
        Word(0xFFFF);
        Word(control_class);
        Text(text);
        Word(0);  // no creation data
    }

    const DLGTEMPLATE* data() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }

  private:
    void Append(const void* data, size_t size) {
        const auto* begin = static_cast<const BYTE*>(data);
        bytes_.insert(bytes_.end(), begin, begin + size);
    }
    void Word(WORD word) { Append(&word, sizeof(word)); }
    void Text(const std::wstring& text) {
        Append(text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    }
    void Align() { bytes_.resize((bytes_.size() + 3) & ~size_t{3}); }

    std::vector<BYTE> bytes_;
};

// Dialog units of the message's height: its lines, long ones wrapped.
short MessageHeight(const std::wstring& message) {
    int lines = 1;
    int column = 0;
    for (wchar_t c : message) {
        if (c == L'\n' || ++column > 40) {
            ++lines;
            column = 0;
        }
    }
    return static_cast<short>(lines < 20 ? lines * 9 : 180);
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG: {
            SetWindowLongPtrW(dialog, DWLP_USER, lparam);
            state = reinterpret_cast<DialogState*>(lparam);
            HWND owner = GetWindow(dialog, GW_OWNER);
            OpenDialogs()[owner] = dialog;
            RECT owner_rect{};
            RECT rect{};
            GetWindowRect(owner, &owner_rect);
            GetWindowRect(dialog, &rect);
            SetWindowPos(dialog, nullptr,
                         (owner_rect.left + owner_rect.right - (rect.right - rect.left)) / 2,
                         (owner_rect.top + owner_rect.bottom - (rect.bottom - rect.top)) / 2, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER);
            if (state->with_input) {
                HWND edit = GetDlgItem(dialog, kInputId);
                SetFocus(edit);
                SendMessageW(edit, EM_SETSEL, 0, -1);
                return FALSE;
            }
            return TRUE;
        }
        case WM_COMMAND:
            if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) {
                if (LOWORD(wparam) == IDOK && state->with_input) {
                    HWND edit = GetDlgItem(dialog, kInputId);
                    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
                    text.resize(static_cast<size_t>(
                        GetWindowTextW(edit, &text[0], static_cast<int>(text.size()))));
                    *state->input = text;
                }
                EndDialog(dialog, LOWORD(wparam) == IDOK);
                return TRUE;
            }
            return FALSE;
        case WM_DESTROY:
            OpenDialogs().erase(GetWindow(dialog, GW_OWNER));
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

ScriptDialogText ScriptDialogTexts(ScriptDialogKind kind, const std::string& origin,
                                   const std::wstring& message,
                                   const std::string& accept_language) {
    const bool chinese = accept_language.compare(0, 2, "zh") == 0;
    ScriptDialogText text;
    text.accept = chinese ? L"确定" : L"OK";
    text.cancel = chinese ? L"取消" : L"Cancel";
    if (kind == ScriptDialogKind::kBeforeUnload) {
        text.title = chinese ? L"要离开此网站吗？" : L"Leave site?";
        text.message =
            chinese ? L"系统可能不会保存您所做的更改。" : L"Changes you made may not be saved.";
        text.accept = chinese ? L"离开" : L"Leave";
        return text;
    }
    // The title names the page's host (and port) without its scheme.
    const size_t host = origin.find("://");
    const bool web = host != std::string::npos && (origin.compare(0, host, "http") == 0 ||
                                                   origin.compare(0, host, "https") == 0);
    if (web) {
        const std::wstring name(origin.begin() + static_cast<std::ptrdiff_t>(host) + 3,
                                origin.end());
        text.title = name + (chinese ? L" 显示" : L" says");
    } else {
        text.title = chinese ? L"此网页显示" : L"This page says";
    }
    text.message = message;
    if (kind == ScriptDialogKind::kAlert) text.cancel.clear();
    return text;
}

bool RunScriptDialog(HWND owner, const ScriptDialogText& text, bool with_input,
                     std::wstring& input) {
    constexpr short kWidth = 240;
    constexpr short kMargin = 10;
    constexpr short kButtonWidth = 50;
    constexpr short kButtonHeight = 14;
    const short message_height = MessageHeight(text.message);
    short y = kMargin + message_height + 6;
    short input_y = y;
    if (with_input) y += 14 + 6;
    const short buttons_y = y;
    const short height = buttons_y + kButtonHeight + kMargin;
    const bool cancel = !text.cancel.empty();

    TemplateWriter writer;
    writer.Dialog(DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, kWidth, height,
                  text.title, static_cast<WORD>(2 + (with_input ? 1 : 0) + (cancel ? 1 : 0)));
    writer.Item(0x0082, SS_LEFT | SS_NOPREFIX, kMargin, kMargin, kWidth - 2 * kMargin,
                message_height, kMessageId, text.message);
    if (with_input) {
        writer.Item(0x0081, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, kMargin, input_y,
                    kWidth - 2 * kMargin, 14, kInputId, input);
    }
    short x = kWidth - kMargin - kButtonWidth;
    if (cancel) {
        writer.Item(0x0080, BS_PUSHBUTTON | WS_TABSTOP, x, buttons_y, kButtonWidth, kButtonHeight,
                    IDCANCEL, text.cancel);
        x -= kButtonWidth + 6;
    }
    writer.Item(0x0080, BS_DEFPUSHBUTTON | WS_TABSTOP, x, buttons_y, kButtonWidth, kButtonHeight,
                IDOK, text.accept);

    DialogState state{with_input, &input};
    return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), writer.data(), owner, DialogProc,
                                   reinterpret_cast<LPARAM>(&state)) == 1;
}

void CancelScriptDialog(HWND owner) {
    auto it = OpenDialogs().find(owner);
    if (it != OpenDialogs().end()) PostMessageW(it->second, WM_COMMAND, IDCANCEL, 0);
}

}  // namespace cef_standin
