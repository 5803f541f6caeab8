// The exported browser object against the module's one client handler, with
// fake browsers and no runtime: what its calls do when CEF's UI thread
// closes a browser meanwhile, and when it shuts the runtime down.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

#include "cef_browser_object.h"
#include "cef_client_handler.h"
#include "fakes.h"
#include "include/capi/cef_app_capi.h"

namespace {

bool g_runtimeShutDown = false;

}  // namespace

// Takes the place of libcef.dll's export, as cef_currently_on does.
void cef_shutdown() { g_runtimeShutDown = true; }

namespace {

// A browser whose entry in the module's table CEF's UI thread drops
// (OnBeforeClose) at the moment the table's reference becomes the only one
// left. It is not freed when its last reference goes: it records whether it
// was used after that.
class VanishingBrowser : public FakeBrowser {
  public:
    explicit VanishingBrowser(HWND window) {
        id = 1;
        host = new FakeBrowserHost(window);
    }

    void AddRef() const override {
        Use();
        ++refs;
    }
    bool Release() const override {
        if (dropOnLastButOne && refs == 2) {
            dropOnLastButOne = false;
            GetClientHandler()->OnBeforeClose(const_cast<VanishingBrowser*>(this));
        }
        return --refs == 0;
    }
    bool HasOneRef() const override { return refs == 1; }
    bool HasAtLeastOneRef() const override { return refs > 0; }

    CefRefPtr<CefBrowserHost> GetHost() override {
        Use();
        return host;
    }
    CefRefPtr<CefFrame> GetMainFrame() override {
        Use();
        return FakeFrame::Make(true);
    }

    mutable bool dropOnLastButOne = false;
    mutable int refs = 0;
    // Set once the table holds it; before that a count of zero is the start.
    bool recorded = false;
    mutable bool usedAfterEnd = false;

  private:
    void Use() const { usedAfterEnd = usedAfterEnd || (recorded && refs == 0); }
};

// Gives object the host window host and has the module's one client handler
// record browser for it.
void Record(CefBrowserObject& object, HWND host, CefRefPtr<CefBrowser> browser) {
    // Without a running runtime creation fails, but the host is taken.
    object.CreateBrowser(host, "about:blank", RECT{0, 0, 50, 50});
    GetClientHandler()->OnAfterCreated(browser);
}

}  // namespace

TEST(BrowserObject, ScriptCallsOnABrowserWithoutMainFrameDoNothing) {
    // CEF answers GetMainFrame with null once the browser is closing.
    HostWithChild a;
    CefBrowserObject object;
    CefRefPtr<FakeBrowser> browser = FakeBrowser::Make(1, a.child);
    Record(object, a.host, browser);
    object.CallJSFunction(L"f", L"x");
    GetClientHandler()->OnBeforeClose(browser);
    EXPECT_EQ(GetClientHandler()->FindBrowser(a.host).get(), nullptr);
}

TEST(BrowserObject, CallsKeepTheBrowserWhileCefForgetsIt) {
    const struct {
        const char* name;
        std::function<void(CefBrowserObject&)> call;
    } cases[] = {
        {"ResizeBrowser",
         [](CefBrowserObject& o) {
             o.ResizeBrowser(RECT{0, 0, 40, 40});
         }},
        {"ShowWebWindow", [](CefBrowserObject& o) { o.ShowWebWindow(true); }},
        {"CloseBrowser", [](CefBrowserObject& o) { o.CloseBrowser(false); }},
        {"CallJSFunction", [](CefBrowserObject& o) { o.CallJSFunction(L"f", L"x"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostWithChild a;
        CefBrowserObject object;
        auto* browser = new VanishingBrowser(a.child);
        Record(object, a.host, browser);
        browser->recorded = true;
        ASSERT_EQ(browser->refs, 1);
        browser->dropOnLastButOne = true;

        c.call(object);

        EXPECT_FALSE(browser->usedAfterEnd);
        EXPECT_EQ(browser->refs, 0);
        EXPECT_EQ(GetClientHandler()->FindBrowser(a.host).get(), nullptr);
        delete browser;
    }
}

// CEF's wrapper allows one CefShutdown per process: each case runs in a
// process of its own, which tells by its exit code whether it shut down.
TEST(BrowserObject, RuntimeShutsDownOnlyWithEveryBrowserClosed) {
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    constexpr int kShutDown = 10;
    constexpr int kLeftRunning = 11;
    const struct {
        const char* name;
        bool browserOpen;
        bool closes;
        int exitCode;
    } cases[] = {
        {"no browser", false, false, kShutDown},
        {"a browser that closes", true, true, kShutDown},
        {"a browser that never closes", true, false, kLeftRunning},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shutDown = [&c] {
            HostWithChild a;
            CefBrowserObject object;
            CefRefPtr<FakeBrowser> browser = FakeBrowser::Make(1, a.child);
            if (c.browserOpen) Record(object, a.host, browser);
            FakeBrowser* closing = browser.get();
            if (c.closes) {
                browser->host->onClose = [closing] { GetClientHandler()->OnBeforeClose(closing); };
            }
            CefBrowserObject::CefShutDown();
            ExitProcess(g_runtimeShutDown ? kShutDown : kLeftRunning);
        };
        EXPECT_EXIT(shutDown(), testing::ExitedWithCode(c.exitCode), "");
    }
}
