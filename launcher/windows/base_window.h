#pragma once

#include "skin/window_impl_base.h"

#include <windows.h>

#include <string>

// The Flash help and update pages, opened in the system browser when the page
// tries to go there.
extern const char kFlashHelpPage[];
extern const char kFlashUpdatePage[];

// Base of the login and game windows: answers the toolkit with the package
// resource, reacts to the browser module's host messages and deletes itself
// once its native window is gone. Create it with new and do not keep it.
class BaseWindow : public skin::WindowImplBase {
  public:
    BaseWindow() = default;

    // Hides the window now and posts its close request (result code 1) 200 ms later.
    void CloseSoon();
    // Posts the window's own close request, the one that destroys it.
    void CloseForGood(UINT resultCode);
    // True once the embedded page has been shown (WM_WEB_PAGE_SHOWN).
    bool IsPageShown() const { return pageShown_; }

  protected:
    std::wstring GetSkinFolder() const override { return std::wstring(); }
    UINT GetResourceID() const override;
    void OnFinalMessage(HWND hwnd) override;
    // A close request from outside (a task manager's End task) acts as the
    // system menu's Close: the derived window's SC_CLOSE decides what ends.
    LRESULT OnClose(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    LRESULT HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

    // Host messages and application messages; never changes handled.
    LRESULT HandleHostMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    // Page requests and other messages HandleHostMessage passes on. For
    // WM_WEB_URL_BLOCKED, wParam is a std::string* owned by this call.
    virtual LRESULT OnHostMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    // Every WM_TIMER of the window; wParam is the timer identifier.
    virtual LRESULT OnWindowTimer(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

  private:
    // Puts the visible pop-ups this window owns (its page host) back above it.
    // Under Wine without a window manager an activated window is raised on
    // the display without the pop-ups it owns, which then stay hidden behind
    // it; on Windows they are above it already and nothing changes.
    void RaiseOwnedPopups();

    bool pageShown_ = false;
    // Set by CloseForGood: the close request that follows is the window's own.
    bool closingForGood_ = false;
    // True while a close request from outside is being turned into SC_CLOSE.
    bool passingClose_ = false;
};
