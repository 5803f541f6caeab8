#include "view/view_clipboard.h"

#include <cstdio>
#include <cstring>

#include "base/json_text.h"
#include "base/wide_text.h"
#include "browser/browser_impl.h"
#include "browser/runtime.h"

namespace cef_standin {
namespace {

constexpr char kBinding[] = "__cefStandinCopied";

// Runs first in every document: reports to the browser (binding
// __cefStandinCopied, which it takes away from the page; a JSON text {text,
// html}) what the engine puts on its
// clipboard. A trusted copy or cut is read at its end, as the window's last
// listener: the page's clipboardData when it prevented the default action,
// else the selection (a cut only from a field or editable content, nothing
// from a password field). Writes through navigator.clipboard are reported
// once the engine has taken them.
constexpr char kCopyWatchScript[] = R"JS((function () {
  // The binding is taken off the page's global object: the page cannot
  // write the system clipboard through it without a copy of its own.
  var binding;
  function take() {
    binding = binding || window.__cefStandinCopied;
    try {
      delete window.__cefStandinCopied;
    } catch (e) {
    }
  }
  take();
  function report(text, html) {
    take();
    if (binding) binding(JSON.stringify({text: text, html: html}));
  }
  var selectionOf = window.getSelection;
  function field(e) {
    return !!e && (e.tagName === 'TEXTAREA' || e.tagName === 'INPUT') &&
        typeof e.selectionStart === 'number';
  }
  function fromSelection(cut) {
    var e = document.activeElement;
    if (field(e)) {
      if (e.type === 'password' || (cut && (e.readOnly || e.disabled))) return;
      var text = e.value.substring(e.selectionStart, e.selectionEnd);
      if (text) report(text, '');
      return;
    }
    var s = selectionOf.call(window);
    if (!s || s.isCollapsed || !s.rangeCount) return;
    if (cut && !(s.anchorNode && s.anchorNode.parentElement &&
                 s.anchorNode.parentElement.isContentEditable)) return;
    var holder = document.createElement('div');
    for (var i = 0; i < s.rangeCount; i++) holder.appendChild(s.getRangeAt(i).cloneContents());
    report(s.toString(), holder.innerHTML);
  }
  var current = null;
  function atEnd(e) {
    removeEventListener(e.type, atEnd);
    if (e !== current) return;
    current = null;
    if (!e.defaultPrevented) {
      fromSelection(e.type === 'cut');
    } else if (e.clipboardData) {
      report(e.clipboardData.getData('text/plain'), e.clipboardData.getData('text/html'));
    }
  }
  ['copy', 'cut'].forEach(function (type) {
    addEventListener(type, function (e) {
      if (!e.isTrusted) return;
      // Listeners added now to the window run after the page's own.
      removeEventListener(type, atEnd);
      current = e;
      addEventListener(type, atEnd);
    }, true);
  });
  if (typeof Clipboard === 'undefined') return;
  var writeText = Clipboard.prototype.writeText;
  var write = Clipboard.prototype.write;
  Clipboard.prototype.writeText = function (text) {
    var written = writeText.apply(this, arguments);
    var value = String(text);
    written.then(function () { report(value, ''); }, function () {});
    return written;
  };
  Clipboard.prototype.write = function (items) {
    var written = write.apply(this, arguments);
    var item = items && items[0];
    written.then(function () {
      if (!item) return report('', '');
      function part(type) {
        if (item.types.indexOf(type) < 0) return Promise.resolve('');
        return item.getType(type).then(function (blob) { return blob.text(); });
      }
      Promise.all([part('text/plain'), part('text/html')]).then(function (parts) {
        report(parts[0], parts[1]);
      });
    }, function () {});
    return written;
  };
})();)JS";

// Given the engine's clipboard from a world of the stand-in's own (the page
// cannot see it); the engine allows it in secure pages.
constexpr char kWriteEngineClipboard[] =
    "(function (text, html) {"
    "  var parts = {'text/plain': new Blob([text], {type: 'text/plain'})};"
    "  if (html) parts['text/html'] = new Blob([html], {type: 'text/html'});"
    "  return navigator.clipboard.write([new ClipboardItem(parts)]).then("
    "      function () { return true; }, function () { return false; });"
    "})";

constexpr char kStartFragment[] = "<!--StartFragment-->";
constexpr char kEndFragment[] = "<!--EndFragment-->";

// Opens the clipboard for |owner|; another program may hold it a moment.
bool OpenSystemClipboard(HWND owner) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (OpenClipboard(owner)) return true;
        Sleep(10);
    }
    return false;
}

bool PutGlobal(UINT format, const void* data, size_t size) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!memory) return false;
    void* target = GlobalLock(memory);
    if (!target) {
        GlobalFree(memory);
        return false;
    }
    memcpy(target, data, size);
    GlobalUnlock(memory);
    if (SetClipboardData(format, memory)) return true;
    GlobalFree(memory);
    return false;
}

UINT HtmlFormat() { return RegisterClipboardFormatW(L"HTML Format"); }

// UI thread: the page copied |text| and |html|: the system clipboard holds
// them from now on (nothing when both are empty).
void PutOnSystemClipboard(HWND owner, const std::string& text, const std::string& html) {
    if (!OpenSystemClipboard(owner)) return;
    EmptyClipboard();
    if (!text.empty()) {
        const std::wstring wide = Utf8ToWide(text);
        PutGlobal(CF_UNICODETEXT, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    }
    if (!html.empty()) {
        const std::string data = HtmlClipboardFormat(html);
        PutGlobal(HtmlFormat(), data.c_str(), data.size() + 1);
    }
    CloseClipboard();
}

// UI thread: the system clipboard's text and HTML fragment.
void ReadSystemClipboard(HWND owner, std::string& text, std::string& html) {
    if (!OpenSystemClipboard(owner)) return;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = WideToUtf8(std::wstring(wide, wcsnlen(wide, GlobalSize(data) / 2)));
            GlobalUnlock(data);
        }
    }
    if (HANDLE data = GetClipboardData(HtmlFormat())) {
        if (const auto* bytes = static_cast<const char*>(GlobalLock(data))) {
            html = HtmlClipboardFragment(std::string(bytes, strnlen(bytes, GlobalSize(data))));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
}

}  // namespace

std::string HtmlClipboardFormat(const std::string& html) {
    static const char kHeader[] =
        "Version:0.9\r\nStartHTML:%010zu\r\nEndHTML:%010zu\r\n"
        "StartFragment:%010zu\r\nEndFragment:%010zu\r\n";
    const std::string before = std::string("<html>\r\n<body>\r\n") + kStartFragment;
    const std::string after = std::string(kEndFragment) + "\r\n</body>\r\n</html>";
    char header[256];
    const size_t header_size = static_cast<size_t>(
        snprintf(header, sizeof(header), kHeader, size_t{0}, size_t{0}, size_t{0}, size_t{0}));
    const size_t start_fragment = header_size + before.size();
    const size_t end_fragment = start_fragment + html.size();
    snprintf(header, sizeof(header), kHeader, header_size, end_fragment + after.size(),
             start_fragment, end_fragment);
    return header + before + html + after;
}

std::string HtmlClipboardFragment(const std::string& data) {
    auto offset = [&](const char* name) -> size_t {
        const size_t at = data.find(name);
        if (at == std::string::npos) return std::string::npos;
        return static_cast<size_t>(strtoull(data.c_str() + at + strlen(name), nullptr, 10));
    };
    const size_t start = offset("StartFragment:");
    const size_t end = offset("EndFragment:");
    if (start == std::string::npos || end == std::string::npos || start > end || end > data.size())
        return "";
    return data.substr(start, end - start);
}

bool IsPasteKey(const CefKeyEvent& event) {
    if (event.type != KEYEVENT_RAWKEYDOWN) return false;
    const uint32_t held = event.modifiers & (EVENTFLAG_SHIFT_DOWN | EVENTFLAG_CONTROL_DOWN |
                                             EVENTFLAG_ALT_DOWN | EVENTFLAG_COMMAND_DOWN);
    return (event.windows_key_code == 'V' && held == EVENTFLAG_CONTROL_DOWN) ||
           (event.windows_key_code == VK_INSERT && held == EVENTFLAG_SHIFT_DOWN);
}

struct PageClipboard::State {
    explicit State(BrowserImpl& browser) : browser(browser) {}
    BrowserImpl& browser;
};

PageClipboard::PageClipboard(BrowserImpl& browser) : state_(std::make_shared<State>(browser)) {
    DevToolsSession& session = browser.session();
    session.SendAsync("Runtime.addBinding", std::string("{\"name\":\"") + kBinding + "\"}");
    session.SendAsync("Page.addScriptToEvaluateOnNewDocument",
                      "{\"source\":" + JsonQuote(kCopyWatchScript) + "}");
    std::weak_ptr<State> weak = state_;
    session.Subscribe("Runtime.bindingCalled", [weak](const DevToolsMessage& m) {
        if (JsonGetString(m.value(), "name") != kBinding) return;
        rapidjson::Document copied;
        copied.Parse(JsonGetString(m.value(), "payload").c_str());
        if (copied.HasParseError() || !copied.IsObject()) return;
        const std::string text = JsonGetString(copied, "text");
        const std::string html = JsonGetString(copied, "html");
        Runtime::Get()->ui().Post([weak, text, html] {
            std::shared_ptr<State> state = weak.lock();
            if (!state) return;
            PutOnSystemClipboard(state->browser.GetWindowHandle(), text, html);
        });
    });
}

PageClipboard::~PageClipboard() = default;

void PageClipboard::TakeSystemClipboard(std::function<void()> then) {
    std::string text;
    std::string html;
    ReadSystemClipboard(state_->browser.GetWindowHandle(), text, html);
    const std::string expression =
        std::string(kWriteEngineClipboard) + "(" + JsonQuote(text) + "," + JsonQuote(html) + ")";
    CefRefPtr<BrowserImpl> browser(&state_->browser);
    browser->session().SendAsync(
        "Page.createIsolatedWorld",
        "{\"frameId\":" + JsonQuote(browser->target_id()) +
            ",\"worldName\":\"cef_standin_clipboard\"}",
        [browser, expression, then](const DevToolsMessage& world) {
            auto result = world.value().FindMember("executionContextId");
            if (!world.ok || result == world.value().MemberEnd() || !result->value.IsInt()) {
                then();
                return;
            }
            browser->session().SendAsync(
                "Runtime.evaluate",
                "{\"expression\":" + JsonQuote(expression) +
                    ",\"contextId\":" + std::to_string(result->value.GetInt()) +
                    ",\"awaitPromise\":true,\"userGesture\":true}",
                [then](const DevToolsMessage&) { then(); });
        });
}

}  // namespace cef_standin
