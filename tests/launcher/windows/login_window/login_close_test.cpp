// The login window's close against its hand-over to the game window. Both
// reach the window as posted messages, as its browser host forwards them, so
// posting them together puts them in the queue in the same moment.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "message_pump.h"
#include "web_messages.h"
#include "windows/login_dialog.h"

namespace {

constexpr wchar_t kTitle[] = L"Halvane";
constexpr wchar_t kClass[] = L"MainWndClass";
constexpr DWORD kTimeoutMs = 30000;

// A visible window of this thread titled and classed as the login and game
// windows are, other than `other`; null if there is none.
HWND OwnWindow(HWND other) {
    struct Search {
        HWND other;
        HWND found;
    } search{other, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM lParam) {
            auto* s = reinterpret_cast<Search*>(lParam);
            wchar_t className[32] = {};
            wchar_t title[32] = {};
            GetClassNameW(hwnd, className, 32);
            GetWindowTextW(hwnd, title, 32);
            if (hwnd != s->other && IsWindowVisible(hwnd) && std::wstring(className) == kClass &&
                std::wstring(title) == kTitle)
                s->found = hwnd;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

struct CloseCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    bool closeFirst;  // queued ahead of the page's request for the game
    bool handedOver;  // the game window stays and the launcher goes on
};

TEST(LoginWindow, CloseQueuedWithTheHandOver) {
    const CloseCase cases[] = {
        {"system close behind the request", WM_SYSCOMMAND, SC_CLOSE, false, true},
        {"close from outside behind the request", WM_CLOSE, 0, false, true},
        {"system close ahead of the request", WM_SYSCOMMAND, SC_CLOSE, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(LoginDialog::Open());
        const HWND login = OwnWindow(nullptr);
        ASSERT_TRUE(login);
        PostMessageW(login, WM_WEB_PAGE_SHOWN, 0, 0);
        if (c.closeFirst) PostMessageW(login, c.message, c.wParam, 0);
        auto* url = new std::string("https://127.0.0.1:9/game.html?client=1");
        PostMessageW(login, WM_WEB_URL_BLOCKED, reinterpret_cast<WPARAM>(url), 0);
        if (!c.closeFirst) PostMessageW(login, c.message, c.wParam, 0);

        bool quit = false;
        ASSERT_TRUE(PumpUntil([&] { return !IsWindow(login); }, kTimeoutMs, &quit));
        // The quit message is posted while the window is destroyed.
        PumpUntil([] { return true; }, 0, &quit);
        const HWND game = OwnWindow(login);
        EXPECT_EQ(c.handedOver, game != nullptr);
        EXPECT_TRUE(!game || IsZoomed(game));
        EXPECT_EQ(c.handedOver, !quit);
        if (!game) continue;
        // The game window now ends the launcher.
        quit = false;
        PostMessageW(game, WM_SYSCOMMAND, SC_CLOSE, 0);
        EXPECT_TRUE(PumpUntil([&] { return quit && !IsWindow(game); }, kTimeoutMs, &quit));
    }
}

}  // namespace
