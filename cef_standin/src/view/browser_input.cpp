// Input the client sends to a browser (CefBrowserHost::SendMouse...Event):
// the page gets it as real (trusted) input, as from the user.
#include "browser/browser_impl.h"
#include "view/view_input.h"

namespace cef_standin {
namespace {

const char* ButtonName(CefBrowserHost::MouseButtonType type) {
    switch (type) {
        case MBT_MIDDLE:
            return "middle";
        case MBT_RIGHT:
            return "right";
        default:
            return "left";
    }
}

// The "buttons" bit mask of the buttons held, from EVENTFLAG_* bits.
int HeldButtons(uint32_t flags) {
    return ((flags & EVENTFLAG_LEFT_MOUSE_BUTTON) ? 1 : 0) |
           ((flags & EVENTFLAG_RIGHT_MOUSE_BUTTON) ? 2 : 0) |
           ((flags & EVENTFLAG_MIDDLE_MOUSE_BUTTON) ? 4 : 0);
}

std::string MouseParams(const char* type, const CefMouseEvent& event) {
    return std::string("{\"type\":\"") + type + "\",\"x\":" + std::to_string(event.x) +
           ",\"y\":" + std::to_string(event.y) +
           ",\"modifiers\":" + std::to_string(InputModifiers(event.modifiers)) +
           ",\"buttons\":" + std::to_string(HeldButtons(event.modifiers));
}

}  // namespace

void BrowserImpl::SendMouseClickEvent(const CefMouseEvent& event, MouseButtonType type,
                                      bool mouse_up, int click_count) {
    session_->SendAsync("Input.dispatchMouseEvent",
                        MouseParams(mouse_up ? "mouseReleased" : "mousePressed", event) +
                            ",\"button\":\"" + ButtonName(type) +
                            "\",\"clickCount\":" + std::to_string(click_count) + "}");
}

void BrowserImpl::SendMouseMoveEvent(const CefMouseEvent& event, bool mouse_leave) {
    // The engine has no leave event: the pointer moves off the page.
    CefMouseEvent moved = event;
    if (mouse_leave) moved.x = moved.y = -1;
    session_->SendAsync("Input.dispatchMouseEvent", MouseParams("mouseMoved", moved) + "}");
}

void BrowserImpl::SendMouseWheelEvent(const CefMouseEvent& event, int delta_x, int delta_y) {
    // CEF's deltas are the wheel's (positive up); the engine's are scroll
    // distances (positive down).
    session_->SendAsync("Input.dispatchMouseEvent", MouseParams("mouseWheel", event) +
                                                        ",\"deltaX\":" + std::to_string(-delta_x) +
                                                        ",\"deltaY\":" + std::to_string(-delta_y) +
                                                        "}");
}

}  // namespace cef_standin
