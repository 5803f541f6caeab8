// The runtime's behaviour seen through CEF's API, against the loopback
// server: windows, navigation and request handlers, popups, loads, script
// contexts and native functions, closing.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "include/cef_app.h"
#include "message_pump.h"
#include "server_log.h"
#include "test_client.h"
#include "test_settings.h"

namespace {

constexpr int kLeft = 10;
constexpr int kTop = 20;
constexpr int kWidth = 640;
constexpr int kHeight = 400;

bool HasMessage(TestClient& client, const std::string& name) {
    return client.WaitFor("message", [&](const Report& r) { return r.url == name; });
}

Report Message(TestClient& client, const std::string& name) {
    for (const auto& report : client.Reports("message")) {
        if (report.url == name) return report;
    }
    return Report{};
}

bool WaitForServer(const std::string& fragment) {
    return PumpUntil([&] { return !RequestsContaining(fragment).empty(); }, 20000);
}

// A loopback port that nothing listens on: one the system just gave out and
// took back.
int UnusedLoopbackPort() {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return 0;
    int port = 0;
    SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof(address);
    if (probe != INVALID_SOCKET &&
        bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    if (probe != INVALID_SOCKET) closesocket(probe);
    WSACleanup();
    return port;
}

class BrowserTest : public ::testing::Test {
  protected:
    void SetUp() override {
        parent_ = MakeParent();
        client_ = new TestClient();
    }

    void TearDown() override {
        if (CefRefPtr<CefBrowser> browser = browser_) {
            browser_ = nullptr;
            browser->GetHost()->CloseBrowser(true);
            client_->WaitFor("closed", [](const Report&) { return true; });
        }
        DestroyWindow(parent_);
    }

    static HWND MakeParent() {
        return CreateWindowExW(0, L"STATIC", L"parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900,
                               700, nullptr, nullptr, nullptr, nullptr);
    }

    // Makes the browser on |path| and waits for its main frame to load.
    void Open(const std::string& path) {
        CefWindowInfo info;
        info.SetAsChild(parent_, CefRect(kLeft, kTop, kWidth, kHeight));
        ASSERT_TRUE(CefBrowserHost::CreateBrowser(info, client_.get(), ServerUrl() + path,
                                                  CefBrowserSettings(), nullptr, nullptr));
        browser_ = client_->WaitForBrowser();
        ASSERT_TRUE(browser_);
        ASSERT_TRUE(MainLoaded(path));
    }

    bool MainLoaded(const std::string& path) {
        return client_->WaitFor("load", [&](const Report& r) {
            return r.is_main && r.url.find(path) != std::string::npos;
        });
    }

    void Run(const std::string& script) {
        browser_->GetMainFrame()->ExecuteJavaScript(script, CefString(), 0);
    }

    DWORD UiThread() { return client_->Reports("created").front().thread; }

    // |code| evaluated in the main frame's script context by the renderer
    // process, described as the test application does ("s:text", "i:3").
    std::string Evaluate(const std::string& code) {
        const size_t seen = Answers(code).size();
        CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create("eval");
        message->GetArgumentList()->SetString(0, code);
        browser_->GetMainFrame()->SendProcessMessage(PID_RENDERER, message);
        if (!PumpUntil([&] { return Answers(code).size() > seen; }, 20000)) return "no answer";
        return Answers(code).back();
    }

    std::vector<std::string> Answers(const std::string& code) {
        std::vector<std::string> answers;
        for (const auto& report : client_->Reports("message")) {
            if (report.url == "eval-result" && report.args->GetString(0).ToString() == code) {
                answers.push_back(report.args->GetString(1).ToString());
            }
        }
        return answers;
    }

    // Evaluates |code| until it gives |expected| (the page may still be on
    // its way); the last answer.
    std::string EvaluateUntil(const std::string& code, const std::string& expected) {
        std::string answer;
        PumpUntil(
            [&] {
                answer = Evaluate(code);
                return answer == expected;
            },
            20000);
        return answer;
    }

    HWND parent_ = nullptr;
    CefRefPtr<TestClient> client_;
    CefRefPtr<CefBrowser> browser_;
};

TEST_F(BrowserTest, MakesChildWindowSizedPageAndReportsOnUiThread) {
    Open("/index.html");
    HWND window = browser_->GetHost()->GetWindowHandle();
    ASSERT_TRUE(IsWindow(window));
    EXPECT_EQ(GetParent(window), parent_);
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN),
              WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN);
    RECT rect;
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, parent_, reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, kLeft);
    EXPECT_EQ(rect.top, kTop);
    EXPECT_EQ(rect.right - rect.left, kWidth);
    EXPECT_EQ(rect.bottom - rect.top, kHeight);

    EXPECT_NE(UiThread(), GetCurrentThreadId());
    EXPECT_EQ(UiThread(), GetWindowThreadProcessId(window, nullptr));
    EXPECT_TRUE(client_->preference_result);

    Run("cefTest.send('size', innerWidth, innerHeight, devicePixelRatio)");
    ASSERT_TRUE(HasMessage(*client_, "size"));
    Report size = Message(*client_, "size");
    EXPECT_EQ(size.args->GetInt(0), kWidth);
    EXPECT_EQ(size.args->GetInt(1), kHeight);
    // The test application's command line forces the scale factor 1.25.
    EXPECT_EQ(size.args->GetDouble(2), 1.25);
    EXPECT_EQ(size.thread, UiThread());
}

// The main frame's addresses of one kind of report, in order.
std::vector<std::string> MainUrls(TestClient& client, const std::string& kind) {
    std::vector<std::string> urls;
    for (const Report& r : client.Reports(kind)) {
        if (r.is_main) urls.push_back(r.url);
    }
    return urls;
}

TEST_F(BrowserTest, LoadAskedRightAfterCreationIsTheOneThatStays) {
    CefWindowInfo info;
    info.SetAsChild(parent_, CefRect(kLeft, kTop, kWidth, kHeight));
    ASSERT_TRUE(CefBrowserHost::CreateBrowser(info, client_.get(), ServerUrl() + "/index.html",
                                              CefBrowserSettings(), nullptr, nullptr));
    browser_ = client_->WaitForBrowser();
    ASSERT_TRUE(browser_);
    browser_->GetMainFrame()->LoadURL(ServerUrl() + "/page2.html");
    ASSERT_TRUE(MainLoaded("/page2.html"));
    // A navigation the page starts itself reaches the engine through the
    // page, after any load the runtime asked before it: that load's document
    // request is reported first, and its load too unless the page's
    // navigation cancelled it.
    Run("location.href = '/page2.html?marker'");
    ASSERT_TRUE(MainLoaded("/page2.html?marker"));
    const std::vector<std::string> last_two = {ServerUrl() + "/page2.html",
                                               ServerUrl() + "/page2.html?marker"};
    for (const char* kind : {"browse", "load"}) {
        SCOPED_TRACE(kind);
        const std::vector<std::string> urls = MainUrls(*client_, kind);
        ASSERT_GE(urls.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(urls.end() - 2, urls.end()), last_two);
    }
}

TEST_F(BrowserTest, GivesEachBrowserItsOwnIdentifier) {
    Open("/index.html");
    CefRefPtr<TestClient> other_client = new TestClient();
    CefWindowInfo info;
    info.SetAsChild(parent_, CefRect(0, 0, 100, 100));
    ASSERT_TRUE(CefBrowserHost::CreateBrowser(info, other_client.get(), ServerUrl() + "/page2.html",
                                              CefBrowserSettings(), nullptr, nullptr));
    CefRefPtr<CefBrowser> other = other_client->WaitForBrowser();
    ASSERT_TRUE(other);
    EXPECT_NE(other->GetIdentifier(), browser_->GetIdentifier());
    EXPECT_FALSE(other->IsSame(browser_));
    EXPECT_TRUE(browser_->IsSame(browser_->GetHost()->GetBrowser()));
    other->GetHost()->CloseBrowser(true);
    EXPECT_TRUE(other_client->WaitFor("closed", [](const Report&) { return true; }));
}

TEST_F(BrowserTest, ReportsEveryDocumentRequestAndRedirectOnUiThread) {
    Open("/index.html");
    Run("location.href = '/__redirect?to=/page2.html%3Fredirected'");
    ASSERT_TRUE(MainLoaded("/page2.html?redirected"));
    auto browses = client_->Reports("browse");
    ASSERT_GE(browses.size(), 3u);
    for (const auto& report : browses) {
        EXPECT_TRUE(report.is_main);
        EXPECT_EQ(report.thread, UiThread());
    }
    bool saw_first = false;
    bool saw_redirect = false;
    for (const auto& report : browses) {
        if (report.url.find("/__redirect") != std::string::npos) saw_first = !report.flag;
        if (report.url.find("/page2.html?redirected") != std::string::npos) {
            saw_redirect = report.flag;
        }
    }
    EXPECT_TRUE(saw_first);
    EXPECT_TRUE(saw_redirect);

    Run("location.href = '/frames.html'");
    ASSERT_TRUE(MainLoaded("/frames.html"));
    EXPECT_TRUE(client_->WaitFor("browse", [](const Report& r) {
        return !r.is_main && r.url.find("/child.html") != std::string::npos;
    }));
}

TEST_F(BrowserTest, CancelledNavigationLeavesPageWhereItWas) {
    client_->block_fragment = "client=1";
    Open("/index.html");
    Run("location.href = '/page2.html?client=1'");
    ASSERT_TRUE(client_->WaitFor(
        "browse", [](const Report& r) { return r.url.find("client=1") != std::string::npos; }));
    Run("cefTest.send('where', location.pathname)");
    ASSERT_TRUE(HasMessage(*client_, "where"));
    EXPECT_EQ(Message(*client_, "where").args->GetString(0).ToString(), "/index.html");
    EXPECT_EQ(browser_->GetMainFrame()->GetURL().ToString().find("client=1"), std::string::npos);
    EXPECT_TRUE(RequestsContaining("client=1").empty());
}

TEST_F(BrowserTest, HeaderEditsReachServerForEverySubResource) {
    // Entries are applied in order, names without case: the last one counts.
    client_->extra_headers.insert(std::make_pair("X-Test", "one"));
    client_->extra_headers.insert(std::make_pair("X-Test", "two"));
    client_->extra_headers.insert(std::make_pair("x-test", "three"));
    client_->extra_headers.insert(std::make_pair("payment", "360pay"));
    Open("/resources.html");
    for (const char* path :
         {"/resources.html", "/style.css?sub", "/script.js?sub", "/image.svg?sub"}) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(WaitForServer(path));
        LoggedRequest request = RequestsContaining(path).front();
        EXPECT_EQ(request.Header("X-Test"), std::vector<std::string>{"three"});
        EXPECT_EQ(request.Header("payment"), std::vector<std::string>{"360pay"});
        EXPECT_EQ(request.Header("User-Agent"), std::vector<std::string>{kTestUserAgent});
        ASSERT_EQ(request.Header("Accept-Language").size(), 1u);
        EXPECT_EQ(request.Header("Accept-Language")[0].rfind("zh-CN", 0), 0u);
        EXPECT_TRUE(client_->WaitFor(
            "resource", [&](const Report& r) { return r.url.find(path) != std::string::npos; }));
    }
    for (const auto& report : client_->Reports("resource")) {
        EXPECT_NE(report.thread, UiThread());
        EXPECT_NE(report.thread, GetCurrentThreadId());
    }
}

TEST_F(BrowserTest, RefusedPopupsLeaveNoWindowAndNoRequest) {
    // New pages are settled one by one, in order: once a popup let through
    // after the refused ones has loaded, their pages would have been asked for.
    client_->allowed_popup_fragment = "?marker";
    Open("/popup.html");
    Run("document.getElementById('link').click()");
    Run("window.open('/popup-target.html?open')");
    for (const char* target : {"/popup-target.html?open", "/popup-target.html?link"}) {
        SCOPED_TRACE(target);
        EXPECT_TRUE(client_->WaitFor(
            "popup", [&](const Report& r) { return r.url.find(target) != std::string::npos; }));
    }
    Run("window.open('/popup-target.html?marker')");
    ASSERT_TRUE(MainLoaded("/popup-target.html?marker"));

    EXPECT_TRUE(RequestsContaining("popup-target.html?open").empty());
    EXPECT_TRUE(RequestsContaining("popup-target.html?link").empty());
    std::vector<int> popups;
    for (const auto& report : client_->Reports("created")) {
        if (report.flag) popups.push_back(report.browser);
    }
    ASSERT_EQ(popups.size(), 1u) << "the marker's only";
    HWND marker = FindWindowW(L"CefBrowserWindow", nullptr);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(FindWindowExW(nullptr, marker, L"CefBrowserWindow", nullptr), nullptr);
    PostMessageW(marker, WM_CLOSE, 0, 0);
    EXPECT_TRUE(
        client_->WaitFor("closed", [&](const Report& r) { return r.browser == popups[0]; }));
}

TEST_F(BrowserTest, AllowedPopupBecomesPopupBrowser) {
    client_->refuse_popups = false;
    Open("/popup.html");
    Run("window.open('/popup-target.html?allowed')");
    ASSERT_TRUE(client_->WaitFor("created", [](const Report& r) { return r.flag; }));
    EXPECT_TRUE(MainLoaded("/popup-target.html?allowed"));
    int popup_id = 0;
    for (const auto& report : client_->Reports("created")) {
        if (report.flag) popup_id = report.browser;
    }
    HWND popup_window = FindWindowW(L"CefBrowserWindow", nullptr);
    EXPECT_NE(popup_window, nullptr);
    PostMessageW(popup_window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(client_->WaitFor("closed", [&](const Report& r) { return r.browser == popup_id; }));
}

TEST_F(BrowserTest, PopupsAskedForTogetherAreReportedAndOpenedOneByOne) {
    client_->refuse_popups = false;
    Open("/popup.html");
    Run("window.open('/popup-target.html?first', 'one');"
        "window.open('/popup-target.html?second', 'two');");
    const char* const targets[] = {"/popup-target.html?first", "/popup-target.html?second"};
    for (const char* target : targets) {
        SCOPED_TRACE(target);
        EXPECT_TRUE(client_->WaitFor(
            "popup", [&](const Report& r) { return r.url.find(target) != std::string::npos; }));
        EXPECT_TRUE(MainLoaded(target));
    }
    // A later popup is not taken for one of the first two.
    Run("window.open('/popup-target.html?third', 'three')");
    EXPECT_TRUE(client_->WaitFor("popup", [](const Report& r) {
        return r.url.find("/popup-target.html?third") != std::string::npos;
    }));
    EXPECT_TRUE(MainLoaded("/popup-target.html?third"));
    ASSERT_EQ(client_->Reports("popup").size(), 3u);
    std::vector<int> popups;
    for (const auto& report : client_->Reports("created")) {
        if (report.flag) popups.push_back(report.browser);
    }
    EXPECT_EQ(popups.size(), 3u);
    for (HWND window = FindWindowExW(nullptr, nullptr, L"CefBrowserWindow", nullptr); window;
         window = FindWindowExW(nullptr, window, L"CefBrowserWindow", nullptr)) {
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    for (int id : popups) {
        EXPECT_TRUE(client_->WaitFor("closed", [&](const Report& r) { return r.browser == id; }));
    }
}

TEST_F(BrowserTest, LoadEndOncePerFrameWithStatus) {
    Open("/frames.html");
    ASSERT_TRUE(client_->WaitFor("load", [](const Report& r) {
        return !r.is_main && r.url.find("/child.html") != std::string::npos;
    }));
    Run("location.href = '/__status/404'");
    ASSERT_TRUE(MainLoaded("/__status/404"));
    int frames_main = 0;
    for (const auto& report : client_->Reports("load")) {
        if (report.url.find("/frames.html") != std::string::npos) {
            EXPECT_TRUE(report.is_main);
            EXPECT_EQ(report.status, 200);
            ++frames_main;
        }
        if (report.url.find("/child.html") != std::string::npos) {
            EXPECT_EQ(report.status, 200);
        }
        if (report.url.find("/__status/404") != std::string::npos) {
            EXPECT_EQ(report.status, 404);
        }
    }
    EXPECT_EQ(frames_main, 1);
}

TEST_F(BrowserTest, FailedAndCancelledNavigationsReportOneErrorEach) {
    client_->block_fragment = "blocked=1";
    Open("/child.html");
    struct Case {
        std::string url;
        int code;
    };
    const Case cases[] = {
        {ServerUrl() + "/child.html?blocked=1", ERR_ABORTED},
        // Nothing listens on the discard port of the loopback address; the
        // engine gives the reason of a refused connection as "Failed".
        {"http://127.0.0.1:9/refused", ERR_FAILED},
    };
    for (const Case& c : cases) {
        Run("location.href = '" + c.url + "'");
        EXPECT_TRUE(client_->WaitFor("error", [&](const Report& r) { return r.url == c.url; }))
            << c.url;
    }
    PumpFor(500);
    for (const Case& c : cases) {
        int seen = 0;
        for (const auto& report : client_->Reports("error")) {
            if (report.url != c.url) continue;
            ++seen;
            EXPECT_TRUE(report.is_main);
            EXPECT_EQ(report.status, c.code) << c.url;
        }
        EXPECT_EQ(seen, 1) << c.url;
    }
    // The page that loaded reported no error.
    EXPECT_EQ(client_->Reports("error").size(), std::size(cases));
}

// The engine's own pages speak the runtime's locale (zh-CN in the test
// settings), as CEF's do: an address that cannot be reached shows the
// engine's error page in Chinese.
TEST_F(BrowserTest, EngineErrorPageSpeaksTheRuntimesLocale) {
    Open("/child.html");
    const int port = UnusedLoopbackPort();
    ASSERT_NE(port, 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/unreachable";
    Run("location.href = '" + url + "'");
    ASSERT_TRUE(client_->WaitFor("error", [&](const Report& r) { return r.url == url; }));
    EXPECT_EQ(EvaluateUntil("document.documentElement.lang", "s:zh"), "s:zh");
    const std::string text = Evaluate("document.body.innerText");
    // "This site can't be reached", and the error code the page names.
    EXPECT_NE(text.find("无法访问此网站"), std::string::npos) << text;
    EXPECT_NE(text.find("ERR_CONNECTION_REFUSED"), std::string::npos) << text;
}

TEST_F(BrowserTest, ScriptContextsReachRendererProcess) {
    Open("/frames.html");
    ASSERT_TRUE(client_->WaitFor(
        "message", [](const Report& r) { return r.url == "ContextCreated" && !r.is_main; }));
    bool main_context = false;
    for (const auto& report : client_->Reports("message")) {
        if (report.url != "ContextCreated") continue;
        EXPECT_EQ(report.status, PID_RENDERER);
        EXPECT_NE(report.args->GetInt(1), static_cast<int>(GetCurrentProcessId()));
        EXPECT_EQ(report.args->GetInt(2), browser_->GetIdentifier());
        EXPECT_EQ(report.thread, UiThread());
        if (report.args->GetBool(0)) main_context = true;
    }
    EXPECT_TRUE(main_context);
    ASSERT_TRUE(HasMessage(*client_, "child-call"));
    EXPECT_FALSE(Message(*client_, "child-call").is_main);
    EXPECT_EQ(Message(*client_, "child-call").args->GetString(0).ToString(), "s:from-child|this");
}

TEST_F(BrowserTest, ObjectsAreThereBeforePageScriptsRun) {
    Open("/early.html");
    ASSERT_TRUE(HasMessage(*client_, "early"));
    Report early = Message(*client_, "early");
    EXPECT_EQ(early.args->GetString(0).ToString(), "function");
    EXPECT_TRUE(early.args->GetBool(1));
}

TEST_F(BrowserTest, NativeFunctionsConvertArgumentsAndReturnValues) {
    Open("/index.html");
    Run("cefTest.send('call', cefTest.echo('abc', true, 7, 1.5, null, undefined, {a: 1, b: 'x'}, "
        "[1, 2], function () {}), typeof cefTest.object(), cefTest.label, cefTest.nested.depth, "
        "cefTest.pid(), typeof cefTest.missing)");
    ASSERT_TRUE(HasMessage(*client_, "call"));
    CefRefPtr<CefListValue> args = Message(*client_, "call").args;
    EXPECT_EQ(args->GetString(0).ToString(), "s:abc|b:1|i:7|d:1.5|n|u|o:a,b|a:2|f|this");
    EXPECT_EQ(args->GetString(1).ToString(), "object");
    EXPECT_EQ(args->GetString(2).ToString(), "标签");
    EXPECT_EQ(args->GetInt(3), 2);
    EXPECT_NE(args->GetInt(4), static_cast<int>(GetCurrentProcessId()));
    EXPECT_EQ(args->GetString(5).ToString(), "undefined");

    Run("try { cefTest.fail(); cefTest.send('thrown', 'no'); } "
        "catch (e) { cefTest.send('thrown', e.message); }");
    ASSERT_TRUE(HasMessage(*client_, "thrown"));
    EXPECT_EQ(Message(*client_, "thrown").args->GetString(0).ToString(), "refused by the handler");
}

// The renderer's own script runs in the page; the page's calls of native
// functions, and of a native object's accessor and interceptor, made
// meanwhile reach the renderer while it waits.
TEST_F(BrowserTest, RendererEvaluatesInPageWithNestedNativeCalls) {
    struct Case {
        const char* code;
        const char* expected;
    };
    const Case cases[] = {
        {"1 + 2", "i:3"},
        {"cefTest.echo('x', 2) + '!'", "s:s:x|i:2|this!"},
        {"probe.v = 7; probe.v + 1", "i:8"},
        {"[intercepted.xa, 'xb' in intercepted, intercepted.own, 'other' in intercepted].join()",
         "s:got:xa,true,4,false"},
        {"var f = document.createElement('iframe'); document.body.appendChild(f); "
         "typeof f.contentWindow.cefTest",
         "s:object"},
        {"[1, 2, 3]", "a:3"},
        {"({a: 1, b: {c: 2}})", "o:a,b"},
        {"\n\nnosuch()", "throw:Uncaught ReferenceError: nosuch is not defined@3"},
        {"throw new Error('plain')", "throw:Uncaught Error: plain@1"},
    };
    Open("/index.html");
    for (const Case& c : cases) EXPECT_EQ(Evaluate(c.code), c.expected) << c.code;
}

TEST_F(BrowserTest, ExecuteJavaScriptRunsInFrame) {
    Open("/index.html");
    Run("fetch('/exec-marker?' + document.getElementById('text').textContent)");
    EXPECT_TRUE(WaitForServer("/exec-marker?index"));
}

TEST_F(BrowserTest, CloseSendsWmCloseToTheTopLevelWindowWhenDoCloseDeclines) {
    for (bool force : {false, true}) {
        SCOPED_TRACE(force ? "forced" : "ordinary");
        if (!IsWindow(parent_)) parent_ = MakeParent();
        client_ = new TestClient();
        Open("/index.html");
        HWND window = browser_->GetHost()->GetWindowHandle();
        const int id = browser_->GetIdentifier();
        browser_->GetHost()->CloseBrowser(force);
        ASSERT_TRUE(client_->WaitFor("closed", [&](const Report& r) { return r.browser == id; }));
        EXPECT_EQ(client_->Reports("do-close").size(), 1u);
        // The parent's default WM_CLOSE handling destroyed it, and the browser
        // window with it (on the runtime's thread, which owns it).
        EXPECT_FALSE(IsWindow(parent_));
        PumpUntil([&] { return !IsWindow(window); }, 5000);
        EXPECT_FALSE(IsWindow(window));
        EXPECT_FALSE(browser_->IsValid());
        browser_ = nullptr;
    }
}

TEST_F(BrowserTest, ClientThatHandlesTheCloseKeepsItsWindowUntilItDestroysIt) {
    client_->handle_close = true;
    Open("/index.html");
    HWND window = browser_->GetHost()->GetWindowHandle();
    const int id = browser_->GetIdentifier();
    browser_->GetHost()->CloseBrowser(false);
    ASSERT_TRUE(client_->WaitFor("do-close", [&](const Report& r) { return r.browser == id; }));
    PumpFor(500);
    EXPECT_TRUE(IsWindow(parent_));
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(client_->Reports("closed").empty());

    DestroyWindow(parent_);
    ASSERT_TRUE(client_->WaitFor("closed", [&](const Report& r) { return r.browser == id; }));
    EXPECT_EQ(client_->Reports("do-close").size(), 1u);
    browser_ = nullptr;
}

}  // namespace
