// What the browser host tests share: an owner window and a host that counts
// its live objects.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "host_message_window.h"
#include "windows/browser_dlg.h"

// Stands in for the login or game window: hidden, where a launcher window
// would stand.
class TestOwner : public HostMessageWindow {
  public:
    TestOwner() : HostMessageWindow({100, 100, 1000, 700}, false) {}
};

// A browser host that counts its live objects and logs the order results it
// is given, under its tag, before running them in its page.
class CountedHost : public BrowserDlg {
  public:
    CountedHost(HWND owner, char tag);
    ~CountedHost() override;
    void SendOrderResult(const std::wstring& text) override;

    static int Live();
    // Tag of the receiving host and text of every order result so far.
    static const std::vector<std::pair<char, std::wstring>>& Results();

    // A deleted host's memory is filled with garbage and never reused, so a
    // call on a deleted host crashes the test instead of passing unnoticed.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);

  private:
    char tag_;
};

// Creates a host for owner as the login and game windows do, up to its page:
// constructed, then created at the owner's rectangle and hidden.
CountedHost* CreateHost(const TestOwner& owner, char tag = '-');
// The same, then opens url (UTF-8) and sets an empty block list.
CountedHost* OpenHost(const TestOwner& owner, const std::string& url, char tag = '-');
