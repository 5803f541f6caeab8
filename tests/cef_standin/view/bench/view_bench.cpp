// Figures of the browser window's view, printed: frames painted per second
// for a page running a CSS animation in a 1280x720 window (and how many of
// them showed the moving square somewhere new), beside the new pictures per
// second the plain engine's own screencast delivers for the same page and
// size in the same run (engine_screencast.py, run first, on its own); CPU
// time of this process per second while a static page shows; and the time
// from a click in the window to the page's click handler (seen as the
// navigation it starts).
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "include/cef_app.h"
#include "include/base/cef_callback.h"
#include "include/cef_client.h"
#include "include/wrapper/cef_closure_task.h"
#include "message_pump.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kSeconds = 10;
constexpr double kRatioGoal = 0.9;

const char kAnimatedPage[] =
    "data:text/html,<style>body{margin:0;background:rgb(20,20,60)}"
    "div{width:200px;height:200px;background:rgb(250,180,0);animation:move 2s linear infinite}"
    "@keyframes "
    "move{from{transform:translateX(0)}to{transform:translateX(1000px)}}</style><div></div>";
const char kStaticPage[] =
    "data:text/html,<body style='margin:0;background:rgb(0,120,200)'>"
    "<h1>static</h1></body>";
const char kClickPage[] =
    "data:text/html,<body style='margin:0;height:100vh' "
    "onclick=\"location.href='http://127.0.0.1:9/clicked'\"></body>";

class BenchApp : public CefApp {
    IMPLEMENT_REFCOUNTING(BenchApp);
};

class BenchClient : public CefClient, public CefLifeSpanHandler, public CefRequestHandler {
  public:
    CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
    CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }
    void OnAfterCreated(CefRefPtr<CefBrowser> browser) override { browser_ = browser; }
    void OnBeforeClose(CefRefPtr<CefBrowser>) override { closed_ = true; }
    bool OnBeforeBrowse(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefRequest> request,
                        bool, bool) override {
        if (request->GetURL().ToString().find("/clicked") == std::string::npos) return false;
        clicked_at_ = std::chrono::steady_clock::now().time_since_epoch().count();
        return true;
    }

    CefRefPtr<CefBrowser> browser_;
    std::atomic<bool> closed_{false};
    std::atomic<long long> clicked_at_{0};

  private:
    IMPLEMENT_REFCOUNTING(BenchClient);
};

std::atomic<int> g_paints{0};
std::atomic<int> g_new_pictures{0};
WNDPROC g_view_proc = nullptr;

// Left edge of the animated square in the row y = 100 of the window as
// shown, or -1.
int SquareLeft(HWND window) {
    HDC screen = GetDC(window);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = 1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP row = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, row);
    BitBlt(memory, 0, 0, kWidth, 1, screen, 0, 100, SRCCOPY);
    int left = -1;
    const auto* pixels = static_cast<const uint32_t*>(bits);
    for (int x = 0; x < kWidth && left < 0; ++x) {
        const uint32_t p = pixels[x];
        // The square is orange (250,180,0); the page dark blue.
        if (((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 130 && (p & 0xFF) < 60) left = x;
    }
    SelectObject(memory, old);
    DeleteObject(row);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    return left;
}

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    const LRESULT result = CallWindowProcW(g_view_proc, window, message, wparam, lparam);
    if (message == WM_PAINT) {
        ++g_paints;
        static int last_left = -2;
        const int left = SquareLeft(window);
        if (left != last_left) ++g_new_pictures;
        last_left = left;
    }
    return result;
}

double ProcessCpuSeconds() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto seconds = [](const FILETIME& t) {
        return (static_cast<double>(t.dwHighDateTime) * 4294967296.0 + t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

std::string UnixPath(const std::wstring& windows_path) {
    using ToUnix = char*(CDECL*)(LPCWSTR);
    const auto to_unix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* unix_path = to_unix ? to_unix(windows_path.c_str()) : nullptr;
    if (!unix_path) return {};
    std::string result = unix_path;
    HeapFree(GetProcessHeap(), 0, unix_path);
    return result;
}

std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// New pictures per second of the engine's own screencast of |url| at the
// view's size, or a negative number when it could not be measured.
double EngineNewPicturesPerSecond(const char* url) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring out = std::wstring(temp) + L"engine_screencast_" +
                             std::to_wstring(GetCurrentProcessId()) + L".json";
    DeleteFileW(out.c_str());
    const std::string out_unix = UnixPath(out);
    if (out_unix.empty()) return -1;
    std::wstring command = L"python3 \"" + Widen(ENGINE_SCREENCAST_SCRIPT) + L"\" \"" + Widen(url) +
                           L"\" " + std::to_wstring(kWidth) + L" " + std::to_wstring(kHeight) +
                           L" " + std::to_wstring(static_cast<int>(kSeconds)) + L" \"" +
                           Widen(out_unix) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(L"Z:\\usr\\bin\\python3", &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
        return -1;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // The script is a program of the host system: its end is seen as its file.
    double rate = -1;
    for (int i = 0; i < 1200 && rate < 0; ++i) {
        Sleep(100);
        FILE* file = _wfopen(out.c_str(), L"r");
        if (!file) continue;
        char line[256] = {};
        const char* found = std::fgets(line, sizeof line, file)
                                ? std::strstr(line, "\"new_pictures_per_second\":")
                                : nullptr;
        if (found) rate = std::atof(found + std::strlen("\"new_pictures_per_second\":"));
        std::fclose(file);
    }
    DeleteFileW(out.c_str());
    return rate;
}

void Load(CefRefPtr<CefBrowser> browser, const char* url) {
    browser->GetMainFrame()->LoadURL(url);
    PumpFor(3000);
}

}  // namespace

int main() {
    CefMainArgs args(GetModuleHandleW(nullptr));
    const int sub_process = CefExecuteProcess(args, new BenchApp(), nullptr);
    if (sub_process >= 0) return sub_process;
    // Alone on the machine before the runtime starts.
    const double engine_rate = EngineNewPicturesPerSecond(kAnimatedPage);
    CefSettings settings;
    settings.no_sandbox = 1;
    settings.multi_threaded_message_loop = 1;
    if (!CefInitialize(args, settings, new BenchApp(), nullptr)) {
        std::printf("runtime did not start\n");
        return 1;
    }
    RECT frame{0, 0, kWidth, kHeight};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    HWND parent = CreateWindowExW(0, L"STATIC", L"view bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                  0, frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                  nullptr, nullptr, nullptr);
    CefRefPtr<BenchClient> client = new BenchClient();
    CefWindowInfo info;
    info.SetAsChild(parent, CefRect(0, 0, kWidth, kHeight));
    CefBrowserHost::CreateBrowser(info, client.get(), "about:blank", CefBrowserSettings(), nullptr,
                                  nullptr);
    if (!PumpUntil([&] { return client->browser_ != nullptr; }, 20000)) return 2;
    CefRefPtr<CefBrowser> browser = client->browser_;
    HWND view = browser->GetHost()->GetWindowHandle();
    g_view_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingProc)));

    Load(browser, kAnimatedPage);
    g_paints = 0;
    g_new_pictures = 0;
    PumpFor(static_cast<DWORD>(kSeconds * 1000));
    const double view_rate = g_new_pictures / kSeconds;
    std::printf(
        "animation (%dx%d): %.1f paints per second, %.1f new pictures per second\n"
        "  the engine's own screencast of it: %.1f new pictures per second\n",
        kWidth, kHeight, g_paints / kSeconds, view_rate, engine_rate);
    if (engine_rate > 0) {
        const double ratio = view_rate / engine_rate;
        std::printf("  view / engine: %.2f (goal >= %.1f) %s\n", ratio, kRatioGoal,
                    ratio >= kRatioGoal ? "met" : "NOT met");
    } else {
        std::printf("  view / engine: the engine's rate could not be measured\n");
    }

    Load(browser, kStaticPage);
    const double cpu_before = ProcessCpuSeconds();
    PumpFor(static_cast<DWORD>(kSeconds * 1000));
    const double cpu = (ProcessCpuSeconds() - cpu_before) / kSeconds;
    std::printf("idle static page: %.2f %% of one core (goal < 3 %%)\n", cpu * 100);

    Load(browser, kClickPage);
    std::vector<double> latencies;
    for (int i = 0; i < 10; ++i) {
        client->clicked_at_ = 0;
        const auto start = std::chrono::steady_clock::now();
        PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200 + i, 200));
        PostMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(200 + i, 200));
        if (!PumpUntil([&] { return client->clicked_at_ != 0; }, 5000)) continue;
        const auto at = std::chrono::steady_clock::time_point(
            std::chrono::steady_clock::duration(client->clicked_at_.load()));
        latencies.push_back(std::chrono::duration<double, std::milli>(at - start).count());
        PumpFor(500);
    }
    std::sort(latencies.begin(), latencies.end());
    if (latencies.empty()) {
        std::printf("click latency: no click reached the page\n");
    } else {
        std::printf("click to click handler: median %.1f ms, worst %.1f ms (%zu clicks)\n",
                    latencies[latencies.size() / 2], latencies.back(), latencies.size());
    }

    browser->GetHost()->CloseBrowser(true);
    browser = nullptr;
    client->browser_ = nullptr;
    PumpUntil([&] { return client->closed_.load(); }, 10000);
    DestroyWindow(parent);
    // The runtime lets go of the client right after OnBeforeClose, on its UI
    // thread; CEF is shut down only after that.
    HANDLE released = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    CefPostTask(TID_UI, base::BindOnce([](HANDLE event) { SetEvent(event); }, released));
    WaitForSingleObject(released, 10000);
    CloseHandle(released);
    CefShutdown();
    return 0;
}
