// Link clicks with real input: clicks meant for another tab or window reach
// OnOpenURLFromTab first, and what the client leaves to the runtime loads
// in the same browser, as in CEF.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "include/cef_app.h"
#include "message_pump.h"
#include "server_log.h"
#include "test_client.h"

namespace {

struct ClickCase {
    const char* name;
    bool middle;
    bool ctrl;
    bool shift;
    // WOD_CURRENT_TAB: the click is an ordinary navigation, never reported.
    cef_window_open_disposition_t disposition;
    bool taken;
};

const ClickCase kClickCases[] = {
    {"ctrl", false, true, false, WOD_NEW_BACKGROUND_TAB, false},
    {"ctrl-taken", false, true, false, WOD_NEW_BACKGROUND_TAB, true},
    {"shift", false, false, true, WOD_NEW_WINDOW, false},
    {"shift-taken", false, false, true, WOD_NEW_WINDOW, true},
    {"ctrl-shift", false, true, true, WOD_NEW_FOREGROUND_TAB, false},
    {"middle", true, false, false, WOD_NEW_BACKGROUND_TAB, false},
    {"middle-taken", true, false, false, WOD_NEW_BACKGROUND_TAB, true},
    {"plain", false, false, false, WOD_CURRENT_TAB, false},
};

INPUT Key(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

INPUT Button(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    return input;
}

// Clicks the middle of |window| as a user would, with the case's keys held.
bool Click(HWND window, const ClickCase& c) {
    RECT rect;
    GetWindowRect(window, &rect);
    if (!SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2)) return false;
    std::vector<INPUT> inputs;
    if (c.ctrl) inputs.push_back(Key(VK_CONTROL, false));
    if (c.shift) inputs.push_back(Key(VK_SHIFT, false));
    inputs.push_back(Button(c.middle ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_LEFTDOWN));
    inputs.push_back(Button(c.middle ? MOUSEEVENTF_MIDDLEUP : MOUSEEVENTF_LEFTUP));
    if (c.shift) inputs.push_back(Key(VK_SHIFT, true));
    if (c.ctrl) inputs.push_back(Key(VK_CONTROL, true));
    return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) ==
           inputs.size();
}

}  // namespace

TEST(LinkClick, OtherPlacesGoThroughOnOpenURLFromTab) {
    for (const ClickCase& c : kClickCases) {
        SCOPED_TRACE(c.name);
        const std::string query = std::string("?case=") + c.name;
        HWND parent = CreateWindowExW(0, L"STATIC", L"links", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                      0, 700, 500, nullptr, nullptr, nullptr, nullptr);
        SetForegroundWindow(parent);
        CefRefPtr<TestClient> client = new TestClient();
        client->take_opened_urls = c.taken;
        CefWindowInfo info;
        info.SetAsChild(parent, CefRect(0, 0, 600, 400));
        ASSERT_TRUE(CefBrowserHost::CreateBrowser(info, client.get(),
                                                  ServerUrl() + "/links.html" + query,
                                                  CefBrowserSettings(), nullptr, nullptr));
        CefRefPtr<CefBrowser> browser = client->WaitForBrowser();
        ASSERT_TRUE(browser);
        ASSERT_TRUE(client->WaitFor("load", [](const Report& r) {
            return r.is_main && r.url.find("/links.html") != std::string::npos;
        }));

        ASSERT_TRUE(Click(browser->GetHost()->GetWindowHandle(), c));
        const std::string target = "/page2.html" + query;
        if (c.disposition != WOD_CURRENT_TAB) {
            ASSERT_TRUE(client->WaitFor("open", [](const Report&) { return true; }));
            const Report open = client->Reports("open").front();
            EXPECT_EQ(open.browser, browser->GetIdentifier());
            EXPECT_NE(open.url.find(target), std::string::npos) << open.url;
            EXPECT_EQ(open.status, c.disposition);
            EXPECT_TRUE(open.flag);
            EXPECT_TRUE(open.is_main);
        }
        if (c.taken) {
            // Nothing of the address loads: a later load of the same browser
            // comes first and alone.
            browser->GetMainFrame()->LoadURL(ServerUrl() + "/index.html" + query);
            EXPECT_TRUE(client->WaitFor("load", [](const Report& r) {
                return r.is_main && r.url.find("/index.html") != std::string::npos;
            }));
            EXPECT_TRUE(RequestsContaining(target).empty());
        } else {
            EXPECT_TRUE(client->WaitFor("load", [&](const Report& r) {
                return r.is_main && r.url.find(target) != std::string::npos &&
                       r.browser == browser->GetIdentifier();
            }));
        }
        PumpFor(200);
        EXPECT_TRUE(client->Reports("popup").empty());
        EXPECT_EQ(client->Reports("created").size(), 1u);
        if (c.disposition == WOD_CURRENT_TAB) {
            EXPECT_TRUE(client->Reports("open").empty());
        }

        browser->GetHost()->CloseBrowser(true);
        browser = nullptr;
        EXPECT_TRUE(client->WaitFor("closed", [](const Report&) { return true; }));
        DestroyWindow(parent);
    }
}
