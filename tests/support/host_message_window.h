// A top-level window in the place of the launcher window that host messages
// reach, from the browser module or passed on by a browser host window.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Records every application message (WM_USER and above) and system command it
// receives, without acting on them. Of a host message with a text payload
// (WM_WEB_URL_BLOCKED, WM_WEB_POPUP, WM_WEB_ORDER_REQUEST) it records the
// text and deletes the payload, as the launcher's windows do.
class HostMessageWindow {
  public:
    struct Message {
        UINT id;
        WPARAM wParam;
        LPARAM lParam;
        std::string text;
        ULONGLONG time;  // GetTickCount64() on arrival
    };

    // Creates the window on frame (screen coordinates), shown or hidden.
    HostMessageWindow(const RECT& frame, bool visible);
    ~HostMessageWindow();
    HostMessageWindow(const HostMessageWindow&) = delete;
    HostMessageWindow& operator=(const HostMessageWindow&) = delete;

    // The window, or null once it is gone.
    HWND handle() const { return window_; }
    const std::vector<Message>& received() const { return received_; }
    std::vector<Message> received(UINT id) const;
    size_t Count(UINT id) const;
    // Runs this thread's messages until the count-th message id (from 1) has
    // come; nothing when it has not within timeoutMs.
    std::optional<Message> WaitFor(UINT id, size_t count, DWORD timeoutMs);
    // Its first child window (an embedded browser's), or null.
    HWND BrowserWindow() const;
    // Destroys the window, and with it the windows it owns.
    void Destroy();

  private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    std::vector<Message> received_;
};
