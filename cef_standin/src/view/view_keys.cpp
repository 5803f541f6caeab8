#include "view/view_keys.h"

#include <deque>

#include "base/json_text.h"
#include "browser/browser_impl.h"
#include "browser/runtime.h"
#include "view/view_clipboard.h"
#include "view/view_input.h"

namespace cef_standin {
namespace {

// Runs first in every document: remembers the last key event the document
// saw, and answers (once) whether the page handled it: prevented its default
// action, or typed its character into an editable field.
constexpr char kKeyWatchScript[] = R"JS((function () {
  var last = null;
  function watch(e) { if (e.isTrusted) last = e; }
  ['keydown', 'keypress', 'keyup'].forEach(function (t) { addEventListener(t, watch, true); });
  function editable(t) {
    if (!t) return false;
    if (t.isContentEditable) return true;
    var tag = t.tagName;
    return (tag === 'INPUT' || tag === 'TEXTAREA') && !t.readOnly && !t.disabled;
  }
  Object.defineProperty(window, '__cefStandinKeyHandled', {value: function () {
    var e = last;
    last = null;
    return !!e && (e.defaultPrevented || (e.type === 'keypress' && editable(e.target)));
  }});
})();)JS";

}  // namespace

struct PageInput::State : std::enable_shared_from_this<PageInput::State> {
    struct Item {
        bool key;
        std::string params;
        std::function<void()> delivered;
        MSG os_event;
        CefKeyEvent event;
    };

    explicit State(BrowserImpl& browser) : browser(browser) {}

    // UI thread: sends what waits, up to the next key, which the page has
    // to answer first.
    void Pump() {
        while (!busy && !queue.empty()) {
            Item item = std::move(queue.front());
            queue.pop_front();
            if (!item.key) {
                std::function<void()> delivered = std::move(item.delivered);
                browser.session().SendAsync(
                    "Input.dispatchMouseEvent", item.params,
                    delivered ? [delivered](const DevToolsMessage&) { delivered(); }
                              : DevToolsConnection::ResultCallback());
                continue;
            }
            // As in the engine: the characters of a key whose press was
            // handled are dropped.
            if (item.event.type == KEYEVENT_CHAR && suppress_characters) continue;
            busy = true;
            current = item;
            if (before_paste && IsPasteKey(item.event)) {
                std::weak_ptr<State> weak = shared_from_this();
                before_paste([weak] {
                    Runtime::Get()->ui().Post([weak] {
                        if (std::shared_ptr<State> state = weak.lock()) state->SendKey();
                    });
                });
                return;
            }
            SendKey();
        }
    }

    // UI thread: the current key goes to the page.
    void SendKey() {
        std::weak_ptr<State> weak = shared_from_this();
        CefRefPtr<BrowserImpl> owner(&browser);
        browser.session().SendAsync(
            "Input.dispatchKeyEvent", current.params, [weak, owner](const DevToolsMessage&) {
                // The engine answers once the page has had the key.
                owner->session().SendAsync(
                    "Runtime.evaluate",
                    "{\"expression\":\"window.__cefStandinKeyHandled&&"
                    "window.__cefStandinKeyHandled()\",\"returnByValue\":true}",
                    [weak](const DevToolsMessage& answer) {
                        bool handled = false;
                        auto result = answer.value().FindMember("result");
                        if (answer.ok && result != answer.value().MemberEnd())
                            handled = JsonGetBool(result->value, "value");
                        Runtime::Get()->ui().Post([weak, handled] {
                            if (std::shared_ptr<State> state = weak.lock())
                                state->Answered(handled);
                        });
                    });
            });
    }

    // UI thread: the page's answer for the current key.
    void Answered(bool handled) {
        busy = false;
        if (current.event.type == KEYEVENT_RAWKEYDOWN) suppress_characters = handled;
        if (!handled) {
            CefRefPtr<CefClient> client = browser.GetClient();
            CefRefPtr<CefKeyboardHandler> handler = client ? client->GetKeyboardHandler() : nullptr;
            if (!handler || !handler->OnKeyEvent(&browser, current.event, &current.os_event)) {
                // Unhandled keys get the system's handling (Alt+F4, the
                // window menu).
                DefWindowProcW(current.os_event.hwnd, current.os_event.message,
                               current.os_event.wParam, current.os_event.lParam);
            }
        }
        Pump();
    }

    BrowserImpl& browser;
    std::deque<Item> queue;
    Item current{};
    bool busy = false;
    bool suppress_characters = false;
    std::function<void(std::function<void()>)> before_paste;
};

PageInput::PageInput(BrowserImpl& browser) : state_(std::make_shared<State>(browser)) {
    browser.session().SendAsync("Page.addScriptToEvaluateOnNewDocument",
                                "{\"source\":" + JsonQuote(kKeyWatchScript) + "}");
}

PageInput::~PageInput() = default;

void PageInput::Mouse(const std::string& params, std::function<void()> delivered) {
    state_->queue.push_back({false, params, std::move(delivered), MSG{}, CefKeyEvent()});
    state_->Pump();
}

void PageInput::Key(const MSG& os_event, const CefKeyEvent& event, const std::string& text) {
    state_->queue.push_back({true, KeyEventParams(event, text), nullptr, os_event, event});
    state_->Pump();
}

void PageInput::BeforePaste(std::function<void(std::function<void()>)> step) {
    state_->before_paste = std::move(step);
}

}  // namespace cef_standin
