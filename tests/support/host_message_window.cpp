#include "host_message_window.h"

#include "message_pump.h"
#include "web_messages.h"

namespace {

constexpr wchar_t kClassName[] = L"HlvnTestHostMessageWindow";

bool CarriesText(UINT id) {
    return id == WM_WEB_URL_BLOCKED || id == WM_WEB_POPUP || id == WM_WEB_ORDER_REQUEST;
}

}  // namespace

HostMessageWindow::HostMessageWindow(const RECT& frame, bool visible) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &HostMessageWindow::Procedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kClassName;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassExW(&windowClass);
    window_ = CreateWindowExW(0, kClassName, L"host message window",
                              WS_OVERLAPPEDWINDOW | (visible ? WS_VISIBLE : 0), frame.left,
                              frame.top, frame.right - frame.left, frame.bottom - frame.top,
                              nullptr, nullptr, instance, this);
}

HostMessageWindow::~HostMessageWindow() {
    Destroy();
    PumpFor(0);
}

void HostMessageWindow::Destroy() {
    if (window_) DestroyWindow(window_);
}

std::vector<HostMessageWindow::Message> HostMessageWindow::received(UINT id) const {
    std::vector<Message> matching;
    for (const Message& message : received_) {
        if (message.id == id) matching.push_back(message);
    }
    return matching;
}

size_t HostMessageWindow::Count(UINT id) const {
    size_t count = 0;
    for (const Message& message : received_) count += message.id == id;
    return count;
}

std::optional<HostMessageWindow::Message> HostMessageWindow::WaitFor(UINT id, size_t count,
                                                                     DWORD timeoutMs) {
    if (!PumpUntil([&] { return Count(id) >= count; }, timeoutMs)) return std::nullopt;
    return received(id)[count - 1];
}

HWND HostMessageWindow::BrowserWindow() const {
    return window_ ? FindWindowExW(window_, nullptr, nullptr, nullptr) : nullptr;
}

LRESULT CALLBACK HostMessageWindow::Procedure(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<HostMessageWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) self->window_ = nullptr;
    if (message >= WM_USER || message == WM_SYSCOMMAND) {
        Message record{message, wParam, lParam, std::string(), GetTickCount64()};
        if (CarriesText(message) && wParam) {
            auto* payload = reinterpret_cast<std::string*>(wParam);
            record.text = *payload;
            delete payload;
        }
        self->received_.push_back(record);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
