#include "loaded_page.h"

#include "message_pump.h"
#include "server_log.h"
#include "web_messages.h"

LoadedPage::LoadedPage(const std::string& path, std::vector<std::string> blocked) {
    const RECT rect{0, 0, 800, 600};
    if (!object.CreateBrowser(host.handle(), ServerUrl(path), rect)) {
        return;
    }
    object.SetBlockUrls(std::move(blocked));
    static int pages = 0;
    const std::string token = std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++pages);
    const std::wstring wideToken(token.begin(), token.end());
    const std::string readyPath = "/ready?" + token;
    DWORD lastPing = 0;
    ready = PumpUntil(
        [&] {
            if (GetTickCount() - lastPing > 500) {
                object.CallJSFunction(L"ping", wideToken.c_str());
                lastPing = GetTickCount();
            }
            // Ready once its script has answered and its load has ended, so that
            // later loads are told apart from its own.
            return !RequestsFor(readyPath).empty() && !host.received(WM_WEB_LOAD_END).empty();
        },
        kEngineWaitMs);
}

LoadedPage::~LoadedPage() {
    object.CloseBrowser(true);
    PumpUntil([this] { return host.BrowserWindow() == nullptr; }, kEngineWaitMs);
}

std::optional<std::string> LoadedPage::Ask(const wchar_t* function, const wchar_t* argument) {
    const size_t before = host.received(WM_WEB_ORDER_REQUEST).size();
    object.CallJSFunction(function, argument);
    const auto answer = host.WaitFor(WM_WEB_ORDER_REQUEST, before + 1, kEngineWaitMs);
    if (!answer) {
        return std::nullopt;
    }
    return answer->text;
}
