// The browser window as a user sees and uses it, under Wine and Xvfb against
// the loopback server: the page drawn into the window at the window's size,
// mouse and keys reaching the page through the client's keyboard handler,
// the page's cursor, the system clipboard both ways, file fields as the
// system's open-file box, the context menu as a real popup menu, and the
// developer tools window.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "include/cef_app.h"
#include "message_pump.h"
#include "screen_pixels.h"
#include "server_log.h"
#include "view_client.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 400;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kCyan = RGB(0, 255, 255);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
// How long a test waits for what the view does before it fails.
constexpr DWORD kWaitMs = 20000;

LPARAM Point(int x, int y) { return MAKELPARAM(x, y); }

class ViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        parent_ = CreateWindowExW(0, L"STATIC", L"view test", WS_POPUP | WS_VISIBLE, 0, 0, 900, 700,
                                  nullptr, nullptr, nullptr, nullptr);
        SetForegroundWindow(parent_);
        client_ = new ViewClient();
    }

    void TearDown() override {
        if (CefRefPtr<CefBrowser> browser = client_->browser()) {
            browser->GetHost()->CloseBrowser(true);
            PumpUntil([&] { return !client_->Texts("closed").empty(); }, kWaitMs);
        }
        DestroyWindow(parent_);
    }

    // Makes the browser on |path| and waits until the window shows the page,
    // whose top left corner has the colour |corner|.
    void Open(const std::string& path, COLORREF corner) {
        CefWindowInfo info;
        info.SetAsChild(parent_, CefRect(0, 0, kWidth, kHeight));
        ASSERT_TRUE(CefBrowserHost::CreateBrowser(info, client_.get(), ServerUrl() + path,
                                                  CefBrowserSettings(), nullptr, nullptr));
        ASSERT_TRUE(PumpUntil([&] { return client_->browser() != nullptr; }, kWaitMs));
        window_ = client_->browser()->GetHost()->GetWindowHandle();
        ASSERT_TRUE(WaitForColour(50, 50, corner)) << path;
    }

    bool WaitForColour(int x, int y, COLORREF colour) {
        return PumpUntil([&] { return ShowsColour(window_, x, y, colour); }, kWaitMs);
    }

    void Click(UINT down, UINT up, int x, int y, WPARAM keys) {
        PostMessageW(window_, down, keys, Point(x, y));
        PostMessageW(window_, up, 0, Point(x, y));
    }

    // Presses and releases the keys of |text| (lower-case letters, digits);
    // the window's message loop makes the characters, as from keystrokes.
    void Type(const std::string& text) {
        for (char c : text) Press(static_cast<WPARAM>(toupper(static_cast<unsigned char>(c))));
    }

    // The key goes up once its character was made, as with a keystroke.
    void Press(WPARAM key) {
        auto characters = [&] {
            size_t count = 0;
            for (const KeyRecord& record : client_->Keys()) {
                count += record.pre && record.type == KEYEVENT_CHAR;
            }
            return count;
        };
        const size_t before = characters();
        PostMessageW(window_, WM_KEYDOWN, key, 1);
        PumpUntil([&] { return characters() > before; }, 5000);
        PostMessageW(window_, WM_KEYUP, key, 0xC0000001);
    }

    // The visible popup menu window, or null.
    static HWND PopupMenu() {
        HWND menu = FindWindowW(L"#32768", nullptr);
        return menu && IsWindowVisible(menu) ? menu : nullptr;
    }

    HWND parent_ = nullptr;
    HWND window_ = nullptr;
    CefRefPtr<ViewClient> client_;
};

TEST_F(ViewTest, PaintsThePageIntoTheWindow) {
    Open("/colours.html", kRed);
    struct Sample {
        int x;
        int y;
        COLORREF colour;
    };
    const Sample samples[] = {
        {kWidth / 4, kHeight / 4, kRed},
        {kWidth * 3 / 4 - 20, kHeight / 4, kGreen},
        {kWidth / 4, kHeight * 3 / 4, kBlue},
        {kWidth * 3 / 4 - 20, kHeight * 3 / 4, kYellow},
        {kWidth - 10, kHeight / 2, kBlack},
        {kWidth / 2 - 12, kHeight / 2 - 12, kRed},
        {kWidth / 2 + 12, kHeight / 2 + 12, kYellow},
    };
    for (const Sample& s : samples) {
        EXPECT_TRUE(WaitForColour(s.x, s.y, s.colour))
            << s.x << "," << s.y << " shows " << std::hex << ScreenPixel(window_, s.x, s.y);
    }
}

TEST_F(ViewTest, PageFollowsTheWindowSize) {
    Open("/colours.html", kRed);
    ASSERT_TRUE(WaitForColour(kWidth - 10, 10, kBlack));
    struct Size {
        int width;
        int height;
    };
    for (const Size& size : {Size{400, 300}, Size{800, 600}}) {
        SetWindowPos(window_, nullptr, 0, 0, size.width, size.height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // The edge bar is 20 pixels wide at any size: the viewport is the
        // client area at scale 1.
        EXPECT_TRUE(WaitForColour(size.width - 6, 10, kBlack)) << size.width;
        EXPECT_TRUE(WaitForColour(size.width - 40, 10, kGreen)) << size.width;
        EXPECT_TRUE(WaitForColour(size.width / 4, size.height * 3 / 4, kBlue)) << size.width;
        EXPECT_TRUE(WaitForColour(size.width * 3 / 4 - 20, size.height * 3 / 4, kYellow))
            << size.width;
    }
}

TEST_F(ViewTest, HiddenBrowserStillLoadsAndShowsItAgain) {
    Open("/colours.html", kRed);
    ShowWindow(window_, SW_HIDE);
    client_->browser()->GetMainFrame()->LoadURL(ServerUrl() + "/plain.html?hidden");
    EXPECT_TRUE(client_->WaitForText("load", "/plain.html?hidden"));
    ShowWindow(window_, SW_SHOW);
    EXPECT_TRUE(WaitForColour(kWidth / 4, kHeight / 4, kCyan));
}

TEST_F(ViewTest, ClickOnALinkNavigatesThroughOnBeforeBrowse) {
    Open("/input.html", kMagenta);
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, 50, 50, MK_LBUTTON);
    EXPECT_TRUE(client_->WaitForText("browse", "/plain.html?from=link"));
    EXPECT_TRUE(client_->WaitForText("load", "/plain.html?from=link"));
    EXPECT_TRUE(WaitForColour(kWidth / 2, kHeight / 2, kCyan));
}

TEST_F(ViewTest, MouseEventsReachThePage) {
    Open("/input.html", kMagenta);
    struct Case {
        UINT down;
        UINT up;
        WPARAM keys;
        const char* report;
    };
    const Case cases[] = {
        {WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, "down%200%201%2010%2020"},
        {WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON, "down%201%201%2010%2020"},
    };
    for (const Case& c : cases) {
        Click(c.down, c.up, 310, 20, c.keys);
        EXPECT_TRUE(client_->WaitForText("request", c.report)) << c.report;
        Click(c.down, c.up, 400, 100, c.keys);  // away from the first, no double click
    }
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, 350, 50, MK_LBUTTON);
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, 350, 50, MK_LBUTTON);
    EXPECT_TRUE(client_->WaitForText("request", "down%200%202"));
    EXPECT_TRUE(client_->WaitForText("request", "dblclick%202"));
    PostMessageW(window_, WM_MOUSEMOVE, 0, Point(377, 88));
    EXPECT_TRUE(client_->WaitForText("request", "move%2077%2088"));
    POINT screen{350, 50};
    ClientToScreen(window_, &screen);
    PostMessageW(window_, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)),
                 MAKELPARAM(screen.x, screen.y));
    EXPECT_TRUE(client_->WaitForText("request", "wheel%20100"));
}

TEST_F(ViewTest, TypingFillsATextField) {
    Open("/input.html", kMagenta);
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, 100, 170, MK_LBUTTON);
    GUITHREADINFO gui{};
    gui.cbSize = sizeof(gui);
    const DWORD ui_thread = GetWindowThreadProcessId(window_, nullptr);
    EXPECT_TRUE(PumpUntil(
        [&] { return GetGUIThreadInfo(ui_thread, &gui) && gui.hwndFocus == window_; }, kWaitMs));
    Type("abc123");
    Press(VK_RETURN);
    EXPECT_TRUE(client_->WaitForText("request", "value%20abc123"));
}

TEST_F(ViewTest, KeysGoToTheKeyboardHandlerFirst) {
    Open("/input.html", kMagenta);
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, 100, 170, MK_LBUTTON);
    client_->Forget();
    Type("a");
    ASSERT_TRUE(client_->WaitForText("request", "keydown%20a%2065"));
    ASSERT_TRUE(PumpUntil([&] { return client_->Keys().size() >= 5; }, kWaitMs));
    struct Expected {
        cef_key_event_type_t type;
        int code;
    };
    const Expected expected[] = {
        {KEYEVENT_RAWKEYDOWN, 'A'}, {KEYEVENT_CHAR, 'a'}, {KEYEVENT_KEYUP, 'A'}};
    std::vector<KeyRecord> pre;
    std::vector<KeyRecord> after;
    for (const KeyRecord& key : client_->Keys()) (key.pre ? pre : after).push_back(key);
    ASSERT_EQ(pre.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(pre[i].type, expected[i].type) << i;
        EXPECT_EQ(pre[i].windows_key_code, expected[i].code) << i;
    }
    // The character went into the field: the page handled it.
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].type, KEYEVENT_RAWKEYDOWN);
    EXPECT_EQ(after[1].type, KEYEVENT_KEYUP);
}

TEST_F(ViewTest, OnKeyEventGetsOnlyTheKeysThePageLeaves) {
    Open("/keys.html", kMagenta);
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, 50, 50, MK_LBUTTON);
    struct Case {
        WPARAM key;
        const char* page_key;
        bool page_takes;
        bool character;
    };
    const Case cases[] = {
        {VK_F2, "F2", true, false},
        {VK_F3, "F3", false, false},
        {'X', "x", true, true},
        {'Y', "y", false, true},
    };
    for (const Case& c : cases) {
        client_->Forget();
        PostMessageW(window_, WM_KEYDOWN, c.key, 1);
        ASSERT_TRUE(client_->WaitForText("request", std::string("keydown%20") + c.page_key))
            << c.page_key;
        PostMessageW(window_, WM_KEYUP, c.key, 0xC0000001);
        auto after = [&](cef_key_event_type_t type) {
            for (const KeyRecord& key : client_->Keys()) {
                if (!key.pre && key.type == type) return true;
            }
            return false;
        };
        ASSERT_TRUE(PumpUntil([&] { return after(KEYEVENT_KEYUP); }, kWaitMs)) << c.page_key;
        EXPECT_EQ(after(KEYEVENT_RAWKEYDOWN), !c.page_takes) << c.page_key;
        EXPECT_EQ(after(KEYEVENT_CHAR), c.character && !c.page_takes) << c.page_key;
    }
}

TEST_F(ViewTest, AKeyTheHandlerTakesDoesNotReachThePage) {
    client_->consumed_key = 'B';
    Open("/input.html", kMagenta);
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, 100, 170, MK_LBUTTON);
    Type("abc");
    Press(VK_RETURN);
    EXPECT_TRUE(client_->WaitForText("request", "value%20ac"));
    EXPECT_FALSE(client_->WaitForText("request", "keydown%20b", 0));
}

// The cursor the browser window sets when the system asks it (WM_SETCURSOR
// over the client area), read through the input state the test thread
// shares with the window's thread meanwhile.
class WindowCursor {
  public:
    explicit WindowCursor(HWND window)
        : window_(window), thread_(GetWindowThreadProcessId(window, nullptr)) {
        attached_ = AttachThreadInput(GetCurrentThreadId(), thread_, TRUE) != FALSE;
    }
    ~WindowCursor() {
        if (attached_) AttachThreadInput(GetCurrentThreadId(), thread_, FALSE);
    }
    bool attached() const { return attached_; }
    HCURSOR Now() {
        SetCursor(kNotSet);
        if (!SendMessageW(window_, WM_SETCURSOR, reinterpret_cast<WPARAM>(window_),
                          MAKELPARAM(HTCLIENT, WM_MOUSEMOVE))) {
            return kNotSet;
        }
        return GetCursor();
    }
    // A cursor no page asks for: the window has not set one.
    const HCURSOR kNotSet = LoadCursorW(nullptr, IDC_UPARROW);

  private:
    const HWND window_;
    const DWORD thread_;
    bool attached_ = false;
};

TEST_F(ViewTest, TheWindowShowsThePagesCursorWhereThePointerIs) {
    Open("/cursors.html", kMagenta);
    WindowCursor cursor(window_);
    ASSERT_TRUE(cursor.attached());
    struct Case {
        int x;
        int y;
        const wchar_t* system_cursor;  // null: no cursor
        cef_cursor_type_t type;
    };
    const Case cases[] = {
        {50, 50, IDC_HAND, CT_HAND},       // link
        {130, 20, IDC_IBEAM, CT_IBEAM},    // over the text's glyphs
        {130, 90, IDC_ARROW, CT_POINTER},  // the same paragraph, below its text
        {260, 20, IDC_IBEAM, CT_IBEAM},    // text field
        {50, 170, IDC_WAIT, CT_WAIT},      // cursor: wait
        {170, 170, IDC_SIZEWE, CT_EASTWESTRESIZE},
        {290, 170, nullptr, CT_NONE},       // cursor: none
        {410, 170, IDC_SIZEALL, CT_MOVE},   // an image that does not load, then move
        {530, 170, IDC_ARROW, CT_POINTER},  // grab: no system cursor
    };
    for (const Case& c : cases) {
        const HCURSOR expected = c.system_cursor ? LoadCursorW(nullptr, c.system_cursor) : nullptr;
        PostMessageW(window_, WM_MOUSEMOVE, 0, Point(c.x, c.y));
        EXPECT_TRUE(PumpUntil([&] { return cursor.Now() == expected; }, kWaitMs))
            << c.x << "," << c.y << " shows " << cursor.Now();
        const std::vector<std::string> changes = client_->Texts("cursor");
        EXPECT_TRUE(!changes.empty() && changes.back() == std::to_string(c.type))
            << c.x << "," << c.y;
    }
}

TEST_F(ViewTest, ADisplayHandlerThatTakesTheCursorKeepsTheWindowsOwn) {
    client_->take_cursor = true;
    Open("/cursors.html", kMagenta);
    WindowCursor cursor(window_);
    ASSERT_TRUE(cursor.attached());
    PostMessageW(window_, WM_MOUSEMOVE, 0, Point(50, 50));
    ASSERT_TRUE(client_->WaitForText("cursor", std::to_string(CT_HAND)));
    EXPECT_EQ(cursor.Now(), LoadCursorW(nullptr, IDC_ARROW));
}

// The system clipboard as another program sees it, through the Win32 API
// only.
std::wstring SystemClipboardText() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

std::string SystemClipboardHtml() {
    std::string html;
    if (!OpenClipboard(nullptr)) return html;
    if (HANDLE data = GetClipboardData(RegisterClipboardFormatW(L"HTML Format"))) {
        if (const auto* bytes = static_cast<const char*>(GlobalLock(data))) {
            html = bytes;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return html;
}

void PutOnSystemClipboard(const std::wstring& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    EXPECT_TRUE(SetClipboardData(CF_UNICODETEXT, memory));
    CloseClipboard();
}

class ClipboardTest : public ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        PutOnSystemClipboard(L"before");
    }

    // Presses |key| with the modifier |modifier| held: the window's thread
    // reads the modifier from the key state it shares with the test.
    void PressWith(BYTE modifier, WPARAM key) {
        const DWORD thread = GetWindowThreadProcessId(window_, nullptr);
        ASSERT_TRUE(AttachThreadInput(GetCurrentThreadId(), thread, TRUE));
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[modifier] = 0x80;
        SetKeyboardState(keys);
        client_->Forget();
        PostMessageW(window_, WM_KEYDOWN, modifier, 1);
        PostMessageW(window_, WM_KEYDOWN, key, 1);
        // The key goes up once the page has had it.
        PumpUntil(
            [&] {
                for (const KeyRecord& record : client_->Keys()) {
                    if (!record.pre && record.windows_key_code == static_cast<int>(key))
                        return true;
                }
                return false;
            },
            kWaitMs);
        PostMessageW(window_, WM_KEYUP, key, 0xC0000001);
        PostMessageW(window_, WM_KEYUP, modifier, 0xC0000001);
        SendMessageW(window_, WM_NULL, 0, 0);
        keys[modifier] = 0;
        SetKeyboardState(keys);
        AttachThreadInput(GetCurrentThreadId(), thread, FALSE);
    }

    void FocusField() {
        Click(WM_LBUTTONDOWN, WM_LBUTTONUP, 100, 220, MK_LBUTTON);
        GUITHREADINFO gui{};
        gui.cbSize = sizeof(gui);
        const DWORD ui_thread = GetWindowThreadProcessId(window_, nullptr);
        ASSERT_TRUE(
            PumpUntil([&] { return GetGUIThreadInfo(ui_thread, &gui) && gui.hwndFocus == window_; },
                      kWaitMs));
    }
};

TEST_F(ClipboardTest, CopiedSelectionIsOnTheSystemClipboardAsTextAndHtml) {
    Open("/clipboard.html", kMagenta);
    client_->browser()->GetMainFrame()->ExecuteJavaScript("select('code')", "", 0);
    PressWith(VK_CONTROL, 'C');
    EXPECT_TRUE(client_->WaitForText("request", "copy%20GIFT-2026"));
    EXPECT_TRUE(PumpUntil([] { return SystemClipboardText() == L"GIFT-2026"; }, kWaitMs))
        << SystemClipboardText().size();
    const std::string html = SystemClipboardHtml();
    EXPECT_NE(html.find("StartFragment:"), std::string::npos) << html;
    EXPECT_NE(html.find("<b>2026</b>"), std::string::npos) << html;
}

TEST_F(ClipboardTest, ThePagesOwnCopyDataIsOnTheSystemClipboard) {
    Open("/clipboard.html", kMagenta);
    client_->browser()->GetMainFrame()->ExecuteJavaScript("select('custom')", "", 0);
    PressWith(VK_CONTROL, 'C');
    EXPECT_TRUE(PumpUntil([] { return SystemClipboardText() == L"page-text"; }, kWaitMs));
    EXPECT_NE(SystemClipboardHtml().find("<i>page-html</i>"), std::string::npos);
    // The page's button writes through navigator.clipboard.
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, 100, 280, MK_LBUTTON);
    EXPECT_TRUE(client_->WaitForText("request", "/report?written"))
        << ::testing::PrintToString(client_->Texts("request"));
    EXPECT_TRUE(PumpUntil([] { return SystemClipboardText() == L"written"; }, kWaitMs));
}

TEST_F(ClipboardTest, CutTakesTheFieldsSelectionToTheSystemClipboard) {
    Open("/clipboard.html", kMagenta);
    FocusField();
    Type("abc");
    ASSERT_TRUE(client_->WaitForText("request", "value%20abc"));
    client_->browser()->GetMainFrame()->ExecuteJavaScript(
        "document.getElementById('field').select()", "", 0);
    PressWith(VK_CONTROL, 'X');
    EXPECT_TRUE(client_->WaitForText("request", "/report?cut"));
    EXPECT_TRUE(client_->WaitForText("request", "/report?value%20"));
    EXPECT_TRUE(PumpUntil([] { return SystemClipboardText() == L"abc"; }, kWaitMs))
        << SystemClipboardText().size();
}

TEST_F(ClipboardTest, PasteBringsTheSystemClipboardsTextIntoThePage) {
    Open("/clipboard.html", kMagenta);
    PutOnSystemClipboard(L"兑换码-7788");
    FocusField();
    PressWith(VK_CONTROL, 'V');
    EXPECT_TRUE(client_->WaitForText("request", "paste%20%E5%85%91%E6%8D%A2%E7%A0%81-7788"))
        << ::testing::PrintToString(client_->Texts("request"));
    EXPECT_TRUE(client_->WaitForText("request", "value%20%E5%85%91%E6%8D%A2%E7%A0%81-7788"));
    PutOnSystemClipboard(L"second");
    PressWith(VK_SHIFT, VK_INSERT);
    EXPECT_TRUE(client_->WaitForText("request", "paste%20second"));
}

// The visible dialog box that |owner| owns, or null.
HWND OwnedDialog(HWND owner) {
    HWND dialog = nullptr;
    while ((dialog = FindWindowExW(nullptr, dialog, L"#32770", nullptr)) != nullptr) {
        if (GetWindow(dialog, GW_OWNER) == owner && IsWindowVisible(dialog)) return dialog;
    }
    return nullptr;
}

// The first visible edit control inside |dialog|: the box's file name.
HWND FileNameField(HWND dialog) {
    HWND found = nullptr;
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM result) -> BOOL {
            wchar_t name[16] = {};
            GetClassNameW(child, name, 16);
            if (_wcsicmp(name, L"Edit") != 0 || !IsWindowVisible(child)) return TRUE;
            *reinterpret_cast<HWND*>(result) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// A folder of files for the box, removed with it.
class TestFiles {
  public:
    TestFiles() {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"hlvn-file-box-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(folder_.c_str(), nullptr);
        Write(L"a.txt", "alpha");
        Write(L"c.txt", "gamma!");
    }
    ~TestFiles() {
        for (const std::wstring& name : names_) DeleteFileW(Path(name).c_str());
        RemoveDirectoryW(folder_.c_str());
    }
    std::wstring Path(const std::wstring& name) const { return folder_ + L"\\" + name; }
    const std::wstring& folder() const { return folder_; }
    std::string folder_name() const {
        const std::wstring name = folder_.substr(folder_.rfind(L'\\') + 1);
        return std::string(name.begin(), name.end());
    }

  private:
    void Write(const std::wstring& name, const std::string& content) {
        HANDLE file = CreateFileW(Path(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
        CloseHandle(file);
        names_.push_back(name);
    }

    std::wstring folder_;
    std::vector<std::wstring> names_;
};

class FileBoxTest : public ViewTest {
  protected:
    // Clicks the field at (100, |y|) and waits for the box the browser's
    // top-level window owns.
    HWND OpenBox(int y) {
        Click(WM_LBUTTONDOWN, WM_LBUTTONUP, 100, y, MK_LBUTTON);
        HWND dialog = nullptr;
        PumpUntil([&] { return (dialog = OwnedDialog(parent_)) != nullptr; }, kWaitMs);
        return dialog;
    }

    // Types |name| into the box's file name and presses OK.
    static void Choose(HWND dialog, const std::wstring& name) {
        HWND field = FileNameField(dialog);
        ASSERT_TRUE(field) << "no file name field";
        SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }

    TestFiles files_;
};

TEST_F(FileBoxTest, ChosenFilesReachThePage) {
    Open("/files.html", kMagenta);
    HWND dialog = OpenBox(125);
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(IsWindowEnabled(parent_));
    Choose(dialog, files_.Path(L"a.txt"));
    EXPECT_TRUE(client_->WaitForText("request", "change%20single%20a.txt%3A5%3Aalpha"))
        << ::testing::PrintToString(client_->Texts("request"));
    EXPECT_TRUE(PumpUntil([&] { return OwnedDialog(parent_) == nullptr; }, kWaitMs));

    dialog = OpenBox(195);
    ASSERT_TRUE(dialog);
    Choose(dialog, L"\"" + files_.Path(L"a.txt") + L"\" \"" + files_.Path(L"c.txt") + L"\"");
    EXPECT_TRUE(client_->WaitForText("request",
                                     "change%20several%20a.txt%3A5%3Aalpha%2Cc.txt%3A6%3Agamma!"))
        << ::testing::PrintToString(client_->Texts("request"));
}

TEST_F(FileBoxTest, AChosenFolderGivesThePageItsFiles) {
    Open("/files.html", kMagenta);
    HWND dialog = OpenBox(265);
    ASSERT_TRUE(dialog);
    Choose(dialog, files_.folder());
    const std::string folder = files_.folder_name();
    EXPECT_TRUE(client_->WaitForText("request", "change%20folder%20" + folder +
                                                    "%2Fa.txt%3A5%3Aalpha%2C" + folder +
                                                    "%2Fc.txt%3A6%3Agamma!"))
        << ::testing::PrintToString(client_->Texts("request"));
}

TEST_F(FileBoxTest, CancelGivesThePageItsCancelEvent) {
    Open("/files.html", kMagenta);
    HWND dialog = OpenBox(125);
    ASSERT_TRUE(dialog);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_TRUE(client_->WaitForText("request", "cancel%20single"));
    EXPECT_TRUE(PumpUntil([&] { return OwnedDialog(parent_) == nullptr; }, kWaitMs));
    // The field still opens its box.
    dialog = OpenBox(125);
    ASSERT_TRUE(dialog);
    Choose(dialog, files_.Path(L"c.txt"));
    EXPECT_TRUE(client_->WaitForText("request", "change%20single%20c.txt%3A6%3Agamma!"));
}

TEST_F(FileBoxTest, APageThatGoesAwayEndsItsBox) {
    Open("/files.html", kMagenta);
    ASSERT_TRUE(OpenBox(125));
    client_->browser()->GetMainFrame()->LoadURL(ServerUrl() + "/plain.html?after-box");
    EXPECT_TRUE(client_->WaitForText("load", "/plain.html?after-box"));
    EXPECT_TRUE(PumpUntil([&] { return OwnedDialog(parent_) == nullptr; }, kWaitMs));
    EXPECT_TRUE(PumpUntil([&] { return IsWindowEnabled(parent_) != FALSE; }, kWaitMs));
}

TEST_F(ViewTest, ContextMenuShowsTheHandlersModelAsAPopupMenu) {
    client_->menu_items = {{26501, "Alpha"}, {26502, "Beta"}};
    Open("/input.html", kMagenta);
    Click(WM_RBUTTONDOWN, WM_RBUTTONUP, 50, 50, MK_RBUTTON);
    ASSERT_TRUE(PumpUntil([] { return PopupMenu() != nullptr; }, kWaitMs));
    const std::vector<std::string> defaults = client_->Texts("menu");
    ASSERT_EQ(defaults.size(), 1u);
    EXPECT_EQ(defaults[0], "Back|Forward||Reload|");
    EXPECT_EQ(client_->Texts("menu-at")[0], "50,50 " + ServerUrl() + "/plain.html?from=link");
    HWND popup = PopupMenu();
    HMENU menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
    ASSERT_TRUE(menu);
    ASSERT_EQ(GetMenuItemCount(menu), 2);
    const wchar_t* const labels[] = {L"Alpha", L"Beta"};
    for (int i = 0; i < 2; ++i) {
        wchar_t text[64] = {};
        GetMenuStringW(menu, i, text, 64, MF_BYPOSITION);
        EXPECT_STREQ(text, labels[i]);
    }
    PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(popup, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(client_->WaitForText("command", "26502"));
    EXPECT_TRUE(PumpUntil([] { return PopupMenu() == nullptr; }, kWaitMs));
    EXPECT_EQ(client_->Texts("command").size(), 1u);
}

TEST_F(ViewTest, AnEmptyModelShowsNoMenu) {
    Open("/input.html", kMagenta);
    Click(WM_RBUTTONDOWN, WM_RBUTTONUP, 350, 50, MK_RBUTTON);
    ASSERT_TRUE(client_->WaitForText("menu", "Back"));
    // A message sent to the window is taken after the menu step has ended
    // or, while a menu runs, inside its loop.
    SendMessageW(window_, WM_NULL, 0, 0);
    EXPECT_EQ(PopupMenu(), nullptr);
    EXPECT_TRUE(client_->Texts("command").empty());
}

TEST_F(ViewTest, DevToolsOpenInTheirOwnWindowUntilClosed) {
    Open("/colours.html", kRed);
    CefWindowInfo info;
    info.SetAsPopup(nullptr, "View test tools");
    info.bounds = CefRect(40, 60, 900, 600);
    CefRefPtr<CefBrowserHost> host = client_->browser()->GetHost();
    host->ShowDevTools(info, client_.get(), CefBrowserSettings(), CefPoint());
    HWND tools = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return host->HasDevTools(); }, kWaitMs));
    tools = FindWindowW(nullptr, L"View test tools");
    ASSERT_TRUE(tools);
    RECT rect{};
    GetWindowRect(tools, &rect);
    EXPECT_EQ(rect.left, 40);
    EXPECT_EQ(rect.top, 60);
    EXPECT_EQ(rect.right - rect.left, 900);
    EXPECT_NE(GetWindowLongW(tools, GWL_STYLE) & WS_OVERLAPPEDWINDOW, 0);
    // The front end draws dark text on a light background: some pixels of
    // the window's top part become dark once it is drawn.
    EXPECT_TRUE(PumpUntil(
        [&] {
            for (COLORREF c : ScreenArea(tools, RECT{0, 0, 400, 60})) {
                if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 200) return true;
            }
            return false;
        },
        30000));
    PostMessageW(tools, WM_CLOSE, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return !host->HasDevTools(); }, kWaitMs));
    EXPECT_FALSE(IsWindow(tools));
}

// The visible script dialog box that |owner| owns, or null.
HWND ScriptDialog(HWND owner) {
    HWND dialog = nullptr;
    while ((dialog = FindWindowExW(nullptr, dialog, L"#32770", nullptr)) != nullptr) {
        if (GetWindow(dialog, GW_OWNER) == owner && IsWindowVisible(dialog)) return dialog;
    }
    return nullptr;
}

std::wstring WindowText(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

// Clicks the dialog's button labelled |label| as a mouse would.
void ClickButton(HWND dialog, const wchar_t* label) {
    HWND button = FindWindowExW(dialog, nullptr, L"Button", label);
    ASSERT_TRUE(button) << "no button";
    PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

TEST_F(ViewTest, ScriptDialogsAreNativeBoxesTheUserAnswers) {
    Open("/input.html", kMagenta);
    struct Case {
        const char* script;
        const wchar_t* message;
        const char* typed;  // into the prompt's field, replacing its default text
        const wchar_t* button;
        const char* answer;
    };
    const Case cases[] = {
        {"alert('密码错误')", L"密码错误", "", L"OK", "answer%20undefined"},
        {"confirm('继续吗')", L"继续吗", "", L"Cancel", "answer%20false"},
        {"confirm('继续吗')", L"继续吗", "", L"OK", "answer%20true"},
        {"prompt('名字', 'x')", L"名字", "ab", L"OK", "answer%20ab"},
        {"prompt('名字', 'x')", L"名字", "", L"Cancel", "answer%20null"},
    };
    const std::string host = ServerUrl().substr(ServerUrl().find("://") + 3);
    const std::wstring title = std::wstring(host.begin(), host.end()) + L" says";
    for (const Case& c : cases) {
        client_->browser()->GetMainFrame()->ExecuteJavaScript(
            std::string("setTimeout(function () { report('answer ' + ") + c.script + "); })", "",
            0);
        HWND dialog = nullptr;
        ASSERT_TRUE(PumpUntil([&] { return (dialog = ScriptDialog(parent_)) != nullptr; }, kWaitMs))
            << c.script;
        EXPECT_EQ(WindowText(dialog), title) << c.script;
        EXPECT_EQ(WindowText(FindWindowExW(dialog, nullptr, L"Static", nullptr)), c.message)
            << c.script;
        EXPECT_FALSE(IsWindowEnabled(parent_)) << c.script;
        for (const char* typed = c.typed; *typed; ++typed) {
            PostMessageW(FindWindowExW(dialog, nullptr, L"Edit", nullptr), WM_CHAR,
                         static_cast<WPARAM>(*typed), 1);
        }
        ClickButton(dialog, c.button);
        EXPECT_TRUE(client_->WaitForText("request", c.answer)) << c.script;
        EXPECT_TRUE(PumpUntil([&] { return ScriptDialog(parent_) == nullptr; }, kWaitMs));
        EXPECT_TRUE(PumpUntil([&] { return IsWindowEnabled(parent_) != FALSE; }, kWaitMs))
            << c.script;
    }
}

TEST_F(ViewTest, LeavingAPageThatAsksWaitsForTheUser) {
    Open("/leave.html", kMagenta);
    // The engine asks only once the user has used the page; the page tells
    // when the click has reached it.
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, 50, 50, MK_LBUTTON);
    ASSERT_TRUE(client_->WaitForText("request", "/leave-used"));
    CefRefPtr<CefBrowser> browser = client_->browser();
    for (const wchar_t* button : {L"Cancel", L"Leave"}) {
        browser->GetHost()->CloseBrowser(false);
        HWND dialog = nullptr;
        ASSERT_TRUE(PumpUntil([&] { return (dialog = ScriptDialog(parent_)) != nullptr; }, kWaitMs))
            << "no prompt before " << static_cast<const void*>(button);
        EXPECT_EQ(WindowText(dialog), L"Leave site?");
        ClickButton(dialog, button);
        ASSERT_TRUE(PumpUntil([&] { return ScriptDialog(parent_) == nullptr; }, kWaitMs));
        if (button[0] == L'C') {
            // The page stays, as before the close was asked.
            EXPECT_FALSE(client_->WaitForText("closed", "", 1));
            EXPECT_TRUE(browser->IsValid());
        }
    }
    EXPECT_TRUE(client_->WaitForText("closed", ""));
}

TEST_F(ViewTest, APageThatGoesAwayEndsItsDialog) {
    Open("/input.html", kMagenta);
    client_->browser()->GetMainFrame()->ExecuteJavaScript("setTimeout(function () { alert('x'); })",
                                                          "", 0);
    ASSERT_TRUE(PumpUntil([&] { return ScriptDialog(parent_) != nullptr; }, kWaitMs));
    client_->browser()->GetMainFrame()->LoadURL(ServerUrl() + "/plain.html?after-dialog");
    EXPECT_TRUE(client_->WaitForText("load", "/plain.html?after-dialog"));
    EXPECT_TRUE(PumpUntil([&] { return ScriptDialog(parent_) == nullptr; }, kWaitMs));
    EXPECT_TRUE(PumpUntil([&] { return IsWindowEnabled(parent_) != FALSE; }, kWaitMs));
}

TEST_F(ViewTest, BrowserMadeWithoutSizeIsHiddenUntilItHasOne) {
    CefWindowInfo info;
    info.SetAsChild(parent_, CefRect(0, 0, 0, 0));
    ASSERT_TRUE(CefBrowserHost::CreateBrowser(info, client_.get(), ServerUrl() + "/visibility.html",
                                              CefBrowserSettings(), nullptr, nullptr));
    ASSERT_TRUE(PumpUntil([&] { return client_->browser() != nullptr; }, kWaitMs));
    window_ = client_->browser()->GetHost()->GetWindowHandle();
    // The engine's smallest viewport is 1 x 1, where CEF's is empty.
    ASSERT_TRUE(client_->WaitForText("request", "view%20hidden%201x1"))
        << ::testing::PrintToString(client_->Texts("request"));
    struct Step {
        int width;
        int height;
        const char* seen;
    };
    const Step steps[] = {
        {kWidth, kHeight, "view%20visible%20640x400"},
        {0, 0, "view%20hidden%201x1"},
        {300, 200, "view%20visible%20300x200"},
    };
    for (const Step& step : steps) {
        client_->Forget();
        SetWindowPos(window_, nullptr, 0, 0, step.width, step.height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_TRUE(client_->WaitForText("request", step.seen))
            << step.seen << " " << ::testing::PrintToString(client_->Texts("request"));
    }
    EXPECT_TRUE(WaitForColour(50, 50, kMagenta));
}

}  // namespace
