// The browser host window without a page: its creation, the host messages it
// forwards, its delayed showing, its close and its lifetime.
#include <gtest/gtest.h>
#include <windows.h>

#include "allocation_tracker.h"
#include "host_fixtures.h"
#include "message_pump.h"
#include "web_messages.h"

namespace {

constexpr UINT kShowTimer = 1001;

class BrowserHost : public ::testing::Test {
  protected:
    void TearDown() override {
        owner.Destroy();
        EXPECT_TRUE(PumpUntil([] { return CountedHost::Live() == 0; }, 10000));
        EXPECT_EQ(0, WatchedBlocks());
    }

    TestOwner owner;
};

TEST_F(BrowserHost, IsCreatedHiddenAtItsOwnersCornerWithTheLayoutSize) {
    CountedHost* host = CreateHost(owner);
    HWND hwnd = host->GetHWND();
    ASSERT_TRUE(IsWindow(hwnd));
    RECT ownerRect{};
    RECT hostRect{};
    GetWindowRect(owner.handle(), &ownerRect);
    GetWindowRect(hwnd, &hostRect);
    EXPECT_EQ(ownerRect.left, hostRect.left);
    EXPECT_EQ(ownerRect.top, hostRect.top);
    EXPECT_EQ(730, hostRect.right - hostRect.left);
    EXPECT_EQ(380, hostRect.bottom - hostRect.top);
    EXPECT_FALSE(IsWindowVisible(hwnd));
    EXPECT_EQ(owner.handle(), GetWindow(hwnd, GW_OWNER));
    EXPECT_EQ(0, GetWindowLongW(hwnd, GWL_STYLE) & WS_CAPTION);
    wchar_t className[32] = {};
    GetClassNameW(hwnd, className, 32);
    EXPECT_STREQ(L"MainWndClass", className);
    host->CloseHost();
}

TEST_F(BrowserHost, PassesOtherHostMessagesToItsOwnerUnchanged) {
    CountedHost* host = CreateHost(owner);
    HWND hwnd = host->GetHWND();
    const WPARAM blocked = NewWatchedPayload("https://game.example/enter?id=7");
    const WPARAM popup = NewWatchedPayload("https://ads.example/");
    const struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    } forwarded[] = {
        {WM_WEB_URL_BLOCKED, blocked, 0},
        {WM_WEB_POPUP, popup, 42},
        {WM_WEB_PAGE_SHOWN, 5, 6},
        {WM_USER + 105, 7, 8},
        {WM_APP + 3, 9, 10},
        {0xC123, 11, 12},
    };
    // Not host messages, or handled by the host itself.
    PostMessageW(hwnd, WM_USER, 1, 2);
    PostMessageW(hwnd, WM_USER - 24, 3, 4);
    PostMessageW(hwnd, WM_TIMER, kShowTimer + 1, 0);
    PostMessageW(hwnd, WM_WEB_ORDER_REQUEST, 0, 0);
    for (const auto& m : forwarded) PostMessageW(hwnd, m.message, m.wParam, m.lParam);
    PostMessageW(hwnd, WM_APP + 4, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return owner.Count(WM_APP + 4) == 1; }, 10000));

    const auto& received = owner.received();
    ASSERT_EQ(std::size(forwarded) + 1, received.size());
    for (size_t i = 0; i < std::size(forwarded); ++i) {
        SCOPED_TRACE(forwarded[i].message);
        EXPECT_EQ(forwarded[i].message, received[i].id);
        EXPECT_EQ(forwarded[i].wParam, received[i].wParam);
        EXPECT_EQ(forwarded[i].lParam, received[i].lParam);
    }
    EXPECT_EQ("https://game.example/enter?id=7", received[0].text);
    EXPECT_EQ("https://ads.example/", received[1].text);
    EXPECT_FALSE(IsWindowVisible(hwnd));
    host->CloseHost();
}

TEST_F(BrowserHost, ShowsItselfOnce400MsAfterTheLastPageLoad) {
    CountedHost* host = CreateHost(owner);
    HWND hwnd = host->GetHWND();
    PostMessageW(hwnd, WM_WEB_LOAD_END, 1, 0);
    PumpFor(300);
    EXPECT_FALSE(IsWindowVisible(hwnd));
    const ULONGLONG secondLoad = GetTickCount64();
    PostMessageW(hwnd, WM_WEB_LOAD_END, 1, 0);
    ASSERT_TRUE(PumpUntil([&] { return owner.Count(WM_WEB_PAGE_SHOWN) == 1; }, 10000));

    const auto& shown = owner.received().back();
    EXPECT_GE(shown.time - secondLoad, 390u);
    EXPECT_EQ(kShowTimer, shown.wParam);
    EXPECT_EQ(0, shown.lParam);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    PumpFor(1000);
    EXPECT_EQ(1u, owner.Count(WM_WEB_PAGE_SHOWN));
    host->CloseHost();
}

TEST_F(BrowserHost, ShowsAgainAfterEveryLaterPageLoad) {
    CountedHost* host = CreateHost(owner);
    for (size_t loads = 1; loads <= 2; ++loads) {
        PostMessageW(host->GetHWND(), WM_WEB_LOAD_END, 1, 0);
        ASSERT_TRUE(PumpUntil([&] { return owner.Count(WM_WEB_PAGE_SHOWN) == loads; }, 10000));
    }
    host->CloseHost();
}

TEST_F(BrowserHost, ReportsNothingAfterCloseHost) {
    CountedHost* host = CreateHost(owner);
    HWND hwnd = host->GetHWND();
    PostMessageW(hwnd, WM_WEB_LOAD_END, 1, 0);
    ASSERT_TRUE(PumpUntil([&] { return owner.Count(WM_WEB_PAGE_SHOWN) == 1; }, 10000));
    // A load whose show timer is running, and one still queued, when the host closes.
    PostMessageW(hwnd, WM_WEB_LOAD_END, 1, 0);
    PumpFor(50);
    PostMessageW(hwnd, WM_WEB_LOAD_END, 1, 0);
    host->CloseHost();
    ASSERT_TRUE(PumpUntil([] { return CountedHost::Live() == 0; }, 10000));
    EXPECT_FALSE(IsWindow(hwnd));
    PumpFor(1000);
    EXPECT_EQ(1u, owner.Count(WM_WEB_PAGE_SHOWN));
}

TEST_F(BrowserHost, HandsSystemClosesToItsOwnerAndStays) {
    CountedHost* host = CreateHost(owner);
    HWND hwnd = host->GetHWND();
    bool gone = false;
    host->SetGoneHandler([&gone] { gone = true; });
    // Alt+F4 or the system menu while the page has the keyboard, then a
    // close request from outside.
    SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return owner.Count(WM_SYSCOMMAND) == 2; }, 10000));
    for (const HostMessageWindow::Message& received : owner.received()) {
        EXPECT_EQ(static_cast<WPARAM>(SC_CLOSE), received.wParam);
    }
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(1, CountedHost::Live());
    EXPECT_FALSE(gone);
    host->CloseHost();
    ASSERT_TRUE(PumpUntil([] { return CountedHost::Live() == 0; }, 10000));
    EXPECT_FALSE(gone) << "the owner had let go before";
    EXPECT_EQ(2u, owner.Count(WM_SYSCOMMAND));
}

TEST_F(BrowserHost, TellsItsOwnerWhenItGoesWithIt) {
    CountedHost* host = CreateHost(owner);
    int liveWhenGone = -1;
    host->SetGoneHandler([&liveWhenGone] { liveWhenGone = CountedHost::Live(); });
    owner.Destroy();
    ASSERT_TRUE(PumpUntil([] { return CountedHost::Live() == 0; }, 10000));
    EXPECT_EQ(1, liveWhenGone) << "told before the host object is deleted";
}

TEST_F(BrowserHost, GoesAwayWithItsOwnerAndReleasesItsPayloads) {
    TestOwner secondOwner;
    CountedHost* first = CreateHost(owner);
    CreateHost(secondOwner);
    EXPECT_EQ(2, CountedHost::Live());
    PostMessageW(first->GetHWND(), WM_WEB_URL_BLOCKED, NewWatchedPayload("https://x.example/"), 0);
    PostMessageW(first->GetHWND(), WM_WEB_ORDER_REQUEST, NewWatchedPayload("not an order"), 0);
    first->CloseHost();
    secondOwner.Destroy();
    ASSERT_TRUE(PumpUntil([] { return CountedHost::Live() == 0; }, 10000));
    EXPECT_EQ(0, WatchedBlocks());
}

}  // namespace
