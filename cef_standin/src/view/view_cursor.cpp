#include "view/view_cursor.h"

#include <mutex>

#include "base/json_text.h"
#include "browser/browser_impl.h"
#include "browser/runtime.h"

namespace cef_standin {
namespace {

// Runs first in every document: the CSS cursor keyword at a point of the
// viewport. The last keyword of the computed value counts (images of
// url() cursors are not shown); "auto" is the text beam over fields and
// over the glyphs of selectable text, else the arrow.
constexpr char kCursorScript[] = R"JS((function () {
  var fromPoint = Document.prototype.elementFromPoint;
  var caretRange = Document.prototype.caretRangeFromPoint;
  var newRange = Document.prototype.createRange;
  var style = window.getComputedStyle;
  var textInput = /^(text|search|url|tel|email|password|number|date|datetime-local|month|time|week)$/;
  function field(e) {
    if (e.isContentEditable || e.tagName === 'TEXTAREA') return true;
    return e.tagName === 'INPUT' && textInput.test(e.type);
  }
  function overGlyphs(x, y) {
    var at = caretRange.call(document, x, y);
    if (!at || at.startContainer.nodeType !== 3) return false;
    var text = newRange.call(document);
    text.selectNodeContents(at.startContainer);
    var boxes = text.getClientRects();
    for (var i = 0; i < boxes.length; i++) {
      var b = boxes[i];
      if (x >= b.left && x < b.right && y >= b.top && y < b.bottom) return true;
    }
    return false;
  }
  Object.defineProperty(window, '__cefStandinCursorAt', {value: function (x, y) {
    var e = fromPoint.call(document, x, y);
    if (!e) return 'default';
    var computed = style(e);
    var keyword = computed.cursor.split(',').pop().trim();
    if (keyword !== 'auto') return keyword;
    if (field(e)) return 'text';
    return computed.userSelect !== 'none' && overGlyphs(x, y) ? 'text' : 'default';
  }});
})();)JS";

struct Keyword {
    const char* css;
    cef_cursor_type_t type;
    const wchar_t* system_cursor;
};

// The engine's cursor types on Windows and the system cursors it loads for
// them; types it draws from its own resources are not here.
const Keyword kKeywords[] = {
    {"default", CT_POINTER, IDC_ARROW},
    {"pointer", CT_HAND, IDC_HAND},
    {"text", CT_IBEAM, IDC_IBEAM},
    {"wait", CT_WAIT, IDC_WAIT},
    {"progress", CT_PROGRESS, IDC_APPSTARTING},
    {"help", CT_HELP, IDC_HELP},
    {"crosshair", CT_CROSS, IDC_CROSS},
    {"move", CT_MOVE, IDC_SIZEALL},
    {"not-allowed", CT_NOTALLOWED, IDC_NO},
    {"no-drop", CT_NODROP, IDC_NO},
    {"e-resize", CT_EASTRESIZE, IDC_SIZEWE},
    {"w-resize", CT_WESTRESIZE, IDC_SIZEWE},
    {"ew-resize", CT_EASTWESTRESIZE, IDC_SIZEWE},
    {"n-resize", CT_NORTHRESIZE, IDC_SIZENS},
    {"s-resize", CT_SOUTHRESIZE, IDC_SIZENS},
    {"ns-resize", CT_NORTHSOUTHRESIZE, IDC_SIZENS},
    {"ne-resize", CT_NORTHEASTRESIZE, IDC_SIZENESW},
    {"sw-resize", CT_SOUTHWESTRESIZE, IDC_SIZENESW},
    {"nesw-resize", CT_NORTHEASTSOUTHWESTRESIZE, IDC_SIZENESW},
    {"nw-resize", CT_NORTHWESTRESIZE, IDC_SIZENWSE},
    {"se-resize", CT_SOUTHEASTRESIZE, IDC_SIZENWSE},
    {"nwse-resize", CT_NORTHWESTSOUTHEASTRESIZE, IDC_SIZENWSE},
    {"none", CT_NONE, nullptr},
};

}  // namespace

CursorChoice CursorForKeyword(const std::string& keyword) {
    for (const Keyword& k : kKeywords) {
        if (keyword == k.css) return {k.type, k.system_cursor};
    }
    return {CT_POINTER, IDC_ARROW};
}

struct PageCursor::State : std::enable_shared_from_this<PageCursor::State> {
    explicit State(BrowserImpl& browser) : browser(browser) {}

    // Any thread: asks the page for the cursor at the latest point, one
    // question at a time.
    void Ask() {
        POINT point{};
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (asking || !point_waiting) return;
            asking = true;
            point_waiting = false;
            point = latest;
        }
        std::weak_ptr<State> weak = shared_from_this();
        const std::string expression = "window.__cefStandinCursorAt&&__cefStandinCursorAt(" +
                                       std::to_string(point.x) + "," + std::to_string(point.y) +
                                       ")";
        browser.session().SendAsync(
            "Runtime.evaluate",
            "{\"expression\":" + JsonQuote(expression) + ",\"returnByValue\":true}",
            [weak](const DevToolsMessage& answer) {
                std::string keyword;
                auto result = answer.value().FindMember("result");
                if (answer.ok && result != answer.value().MemberEnd())
                    keyword = JsonGetString(result->value, "value");
                Runtime::Get()->ui().Post([weak, keyword] {
                    if (std::shared_ptr<State> state = weak.lock()) state->Answered(keyword);
                });
            });
    }

    // UI thread.
    void Answered(const std::string& keyword) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            asking = false;
        }
        if (!keyword.empty() && keyword != shown_keyword) {
            shown_keyword = keyword;
            Change(CursorForKeyword(keyword));
        }
        Ask();
    }

    // UI thread: the page's cursor changed to |choice|.
    void Change(const CursorChoice& choice) {
        HCURSOR handle =
            choice.system_cursor ? LoadCursorW(nullptr, choice.system_cursor) : nullptr;
        CefRefPtr<CefClient> client = browser.GetClient();
        if (CefRefPtr<CefDisplayHandler> handler = client ? client->GetDisplayHandler() : nullptr) {
            if (handler->OnCursorChange(&browser, handle, choice.type, CefCursorInfo())) return;
        }
        cursor = handle;
        // The system asks again only when the pointer moves: a pointer
        // already over the window gets the new cursor now.
        POINT screen{};
        HWND window = browser.GetWindowHandle();
        if (GetCursorPos(&screen) && WindowFromPoint(screen) == window) SetCursor(cursor);
    }

    BrowserImpl& browser;
    std::mutex mutex;
    POINT latest{};
    bool point_waiting = false;
    bool asking = false;
    // UI thread.
    std::string shown_keyword = "default";
    HCURSOR cursor = LoadCursorW(nullptr, IDC_ARROW);
};

PageCursor::PageCursor(BrowserImpl& browser) : state_(std::make_shared<State>(browser)) {
    browser.session().SendAsync("Page.addScriptToEvaluateOnNewDocument",
                                "{\"source\":" + JsonQuote(kCursorScript) + "}");
}

PageCursor::~PageCursor() = default;

std::function<void()> PageCursor::AfterMouseAt(POINT point) {
    std::weak_ptr<State> weak = state_;
    return [weak, point] {
        std::shared_ptr<State> state = weak.lock();
        if (!state) return;
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->latest = point;
            state->point_waiting = true;
        }
        state->Ask();
    };
}

void PageCursor::Apply() { SetCursor(state_->cursor); }

}  // namespace cef_standin
