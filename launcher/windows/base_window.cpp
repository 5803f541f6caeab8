#include "windows/base_window.h"

#include "endpoints.h"
#include "text/text_codec.h"
#include "web_messages.h"

#include <shellapi.h>

#include <memory>

const char kFlashHelpPage[] = "https://" HLVN_FLASH_HOST "/help/service2.html";
const char kFlashUpdatePage[] = "https://" HLVN_FLASH_HOST "/flashupdate";

namespace {

constexpr UINT kSkinPackageResource = 129;
constexpr UINT_PTR kCloseTimer = 100;
constexpr UINT kCloseDelayMs = 200;
// Posted to the window itself once it has been activated.
constexpr UINT kRaiseOwnedMessage = WM_APP + 2;

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    size_t length = std::char_traits<char>::length(prefix);
    return text.size() >= length && _strnicmp(text.c_str(), prefix, length) == 0;
}

// Opens a page address in the user's default browser. Only web addresses are
// handed to the shell: a page must not be able to start local programs or
// open files through it.
void OpenInSystemBrowser(const std::string& url) {
    if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) return;
    ShellExecuteW(nullptr, L"open", Utf8ToWide(url).c_str(), nullptr, nullptr, SW_SHOW);
}

BOOL CALLBACK RaiseIfOwnedBy(HWND window, LPARAM owner) {
    if (GetWindow(window, GW_OWNER) != reinterpret_cast<HWND>(owner) || !IsWindowVisible(window)) {
        return TRUE;
    }
    // Through the topmost band and back: the pop-up ends up first among the
    // windows that are not topmost, just above its owner.
    constexpr UINT kKeep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, kKeep);
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, kKeep);
    return TRUE;
}

}  // namespace

UINT BaseWindow::GetResourceID() const { return kSkinPackageResource; }

void BaseWindow::OnFinalMessage(HWND) { delete this; }

LRESULT BaseWindow::OnClose(UINT, WPARAM, LPARAM, bool& handled) {
    // The window's own request, or the default handling of an SC_CLOSE that
    // the derived window leaves to the system: the window goes.
    if (closingForGood_ || passingClose_) {
        handled = false;
        return 0;
    }
    passingClose_ = true;
    SendWindowMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    passingClose_ = false;
    return 0;
}

LRESULT BaseWindow::HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) {
        // Raised once the activation, and whatever stacking comes with it, is over.
        PostMessageW(GetHWND(), kRaiseOwnedMessage, 0, 0);
    } else if (message == kRaiseOwnedMessage) {
        RaiseOwnedPopups();
        handled = true;
        return 0;
    }
    return HandleHostMessage(message, wParam, lParam, handled);
}

void BaseWindow::RaiseOwnedPopups() {
    // A box that holds this window disabled stays above everything, and a
    // window activated since is not covered.
    const HWND hwnd = GetHWND();
    const HWND active = GetActiveWindow();
    if (!IsWindowEnabled(hwnd) || (active != hwnd && GetWindow(active, GW_OWNER) != hwnd)) return;
    EnumThreadWindows(GetCurrentThreadId(), RaiseIfOwnedBy, reinterpret_cast<LPARAM>(hwnd));
}

LRESULT BaseWindow::HandleHostMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    if (message == WM_WEB_URL_BLOCKED) {
        std::unique_ptr<std::string> url(reinterpret_cast<std::string*>(wParam));
        if (!url) return 0;
        if (*url == kFlashHelpPage || *url == kFlashUpdatePage) {
            OpenInSystemBrowser(*url);
            return 0;
        }
        if (!pageShown_) return 0;
        auto* copy = new std::string(*url);
        return OnHostMessage(message, reinterpret_cast<WPARAM>(copy), lParam, handled);
    }
    if (message == WM_WEB_POPUP) {
        std::unique_ptr<std::string> url(reinterpret_cast<std::string*>(wParam));
        if (url) OpenInSystemBrowser(*url);
        return 0;
    }
    if (message == WM_TIMER) {
        OnWindowTimer(message, wParam, lParam, handled);
        return 0;
    }
    if (message == WM_WEB_PAGE_SHOWN) {
        pageShown_ = true;
        return 0;
    }
    return OnHostMessage(message, wParam, lParam, handled);
}

LRESULT BaseWindow::OnHostMessage(UINT message, WPARAM wParam, LPARAM, bool&) {
    if (message == WM_WEB_URL_BLOCKED) delete reinterpret_cast<std::string*>(wParam);
    return 0;
}

LRESULT BaseWindow::OnWindowTimer(UINT, WPARAM wParam, LPARAM, bool&) {
    if (wParam == kCloseTimer) {
        KillTimer(GetHWND(), kCloseTimer);
        CloseForGood(1);
    }
    return 0;
}

void BaseWindow::CloseSoon() {
    ShowWindow(SW_HIDE);
    SetTimer(GetHWND(), kCloseTimer, kCloseDelayMs, nullptr);
}

void BaseWindow::CloseForGood(UINT resultCode) {
    closingForGood_ = true;
    Close(resultCode);
}
