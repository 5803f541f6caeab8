#include "cef_browser_object.h"

#include "include/cef_app.h"
#include "include/cef_browser.h"
#include "include/cef_command_line.h"
#include "include/cef_frame.h"

#include "cef_app_handler.h"
#include "cef_init_settings.h"
#include "cef_client_handler.h"
#include "script_call.h"

namespace {

const char kUserAgent[] = "payment/360pay";
// How long shutting down waits for browsers still open to close.
constexpr DWORD kCloseWaitMs = 5000;

// The browser recorded for host, else null. The reference keeps it alive
// while in use: CEF's UI thread may drop the table's at any time.
CefRefPtr<CefBrowser> BrowserOf(HWND host) {
    return host ? GetClientHandler()->FindBrowser(host) : nullptr;
}

}  // namespace

bool CefBrowserObject::CefInit(CefInitParams params, int& exitCode) {
    const CefMainArgs mainArgs(params.hInstance);
    CefRefPtr<CefAppHandler> app(new CefAppHandler);
    GetClientHandler()->RegisterMessageHandlers();

    exitCode = CefExecuteProcess(mainArgs, app, nullptr);
    if (exitCode >= 0) {
        return false;
    }

    const CefSettings settings =
        MakeCefSettings(params.cachePath, params.userDataPath, getUserAgent());
    return CefInitialize(mainArgs, settings, app, nullptr);
}

void CefBrowserObject::CefShutDown() {
    // CEF must not shut down with a browser open (with its checks on, that
    // is a fatal error); the process then ends without it. The debugger
    // output gets the note: CEF's own log is switched off.
    if (!GetClientHandler()->CloseAllBrowsers(kCloseWaitMs)) {
        const std::string note = "webhull: browsers still open after " +
                                 std::to_string(kCloseWaitMs) + " ms; CEF is not shut down\n";
        OutputDebugStringA(note.c_str());
        return;
    }
    CefShutdown();
}

std::string CefBrowserObject::CefProcessType() {
    CefRefPtr<CefCommandLine> commandLine = CefCommandLine::CreateCommandLine();
    commandLine->InitFromString(GetCommandLineW());
    if (!commandLine->HasSwitch("type")) {
        return std::string();
    }
    return commandLine->GetSwitchValue("type").ToString();
}

std::string CefBrowserObject::getUserAgent() { return kUserAgent; }

bool CefBrowserObject::CreateBrowser(HWND parent, const std::string& url, RECT rect) {
    hostWindow = parent;
    CefWindowInfo windowInfo;
    windowInfo.SetAsChild(
        parent, CefRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top));
    windowInfo.style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP | WS_VISIBLE;
    windowInfo.ex_style = 0;
    return CefBrowserHost::CreateBrowser(windowInfo, GetClientHandler(), CefString(url),
                                         CefBrowserSettings(), nullptr, nullptr);
}

CefBrowser* CefBrowserObject::GetBrowser() const { return BrowserOf(hostWindow).get(); }

void CefBrowserObject::ResizeBrowser(RECT rect) {
    CefRefPtr<CefBrowser> browser = BrowserOf(hostWindow);
    if (!browser) {
        return;
    }
    SetWindowPos(browser->GetHost()->GetWindowHandle(), nullptr, rect.left, rect.top,
                 rect.right - rect.left, rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CefBrowserObject::ShowWebWindow(bool show) {
    CefRefPtr<CefBrowser> browser = BrowserOf(hostWindow);
    if (browser) {
        ShowWindow(browser->GetHost()->GetWindowHandle(), show ? SW_SHOW : SW_HIDE);
    }
}

void CefBrowserObject::CloseBrowser(bool force) {
    CefRefPtr<CefBrowser> browser = BrowserOf(hostWindow);
    if (browser) {
        browser->GetHost()->CloseBrowser(force);
    }
}

void CefBrowserObject::CallJSFunction(const wchar_t* name, const wchar_t* argument) {
    CefRefPtr<CefBrowser> browser = BrowserOf(hostWindow);
    if (!browser || name == nullptr) {
        return;
    }
    // A closing browser has no main frame any more.
    CefRefPtr<CefFrame> frame = browser->GetMainFrame();
    if (!frame) {
        return;
    }
    frame->ExecuteJavaScript(ComposeScriptCall(name, argument ? argument : L""), CefString(), 0);
}

void CefBrowserObject::SetBlockUrls(std::vector<std::string> urls) {
    GetClientHandler()->SetBlockUrls(hostWindow, std::move(urls));
}
