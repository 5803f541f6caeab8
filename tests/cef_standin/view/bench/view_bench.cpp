// Figures of the browser window's view, printed, at two sizes: 1280x720
// and the game window's page when maximised (the work area less the
// launcher's title bar). For a page running a CSS animation: the new pictures
// per second of the plain engine's own screencast (engine_screencast.py, on
// its own, no Wine); the floor (screencast_floor.h), the least any view must
// do with each picture, its CPU time per picture and pictures per second; and
// the view's, as ratios of the floor's CPU per picture and of the engine's
// rate, all in the same run; and the decoding and painting alone, the
// floor's and the view's own, on pictures recorded from the floor's
// screencast (picture_work.h). Then the CPU time of this process per second
// while a static page shows, and the time from a click in the window to the
// page's click handler (seen as the navigation it starts).
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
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
#include "picture_measure.h"
#include "picture_work.h"
#include "screencast_floor.h"

namespace {

constexpr double kSeconds = 10;
constexpr double kRateGoal = 0.9;
constexpr double kCpuGoal = 1.2;
// The launcher's game window has a title bar of its own above the page.
constexpr int kGameTitleBar = 23;

const char kStaticPage[] =
    "data:text/html,<body style='margin:0;background:rgb(0,120,200)'>"
    "<h1>static</h1></body>";
const char kClickPage[] =
    "data:text/html,<body style='margin:0;height:100vh' "
    "onclick=\"location.href='http://127.0.0.1:9/clicked'\"></body>";

struct Size {
    int width;
    int height;
};

// The sizes measured: the benchmark's own and the game page's, maximised.
std::vector<Size> MeasuredSizes() {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return {{1280, 720}, {work.right - work.left, work.bottom - work.top - kGameTitleBar}};
}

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
std::atomic<int> g_view_width{0};
NewPictureCounter g_view_pictures;
WNDPROC g_view_proc = nullptr;

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    const LRESULT result = CallWindowProcW(g_view_proc, window, message, wparam, lparam);
    if (message == WM_PAINT) {
        ++g_paints;
        g_view_pictures.Look(window, g_view_width);
    }
    return result;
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

// New pictures per second of the engine's own screencast of |url| at
// |size|, or a negative number when it could not be measured.
double EngineNewPicturesPerSecond(const char* url, Size size) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring out = std::wstring(temp) + L"engine_screencast_" +
                             std::to_wstring(GetCurrentProcessId()) + L".json";
    DeleteFileW(out.c_str());
    const std::string out_unix = UnixPath(out);
    if (out_unix.empty()) return -1;
    std::wstring command =
        L"python3 \"" + Widen(ENGINE_SCREENCAST_SCRIPT) + L"\" \"" + Widen(url) + L"\" " +
        std::to_wstring(size.width) + L" " + std::to_wstring(size.height) + L" " +
        std::to_wstring(static_cast<int>(kSeconds)) + L" \"" + Widen(out_unix) + L"\"";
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

// Sizes |parent| and the browser window |view| in it to |size|.
void Resize(HWND parent, HWND view, Size size) {
    SetWindowPos(parent, nullptr, 0, 0, size.width, size.height, SWP_NOZORDER | SWP_NOMOVE);
    SetWindowPos(view, nullptr, 0, 0, size.width, size.height, SWP_NOZORDER | SWP_NOMOVE);
    g_view_width = size.width;
}

// The view's figures for the animated page, shown at |size|.
PictureFigures MeasureView(CefRefPtr<CefBrowser> browser, HWND parent, HWND view, Size size) {
    Resize(parent, view, size);
    Load(browser, kAnimatedPage);
    const int pictures_before = g_view_pictures.count();
    const double cpu_before = ProcessCpuSeconds();
    PumpFor(static_cast<DWORD>(kSeconds * 1000));
    PictureFigures figures;
    figures.cpu_seconds = ProcessCpuSeconds() - cpu_before;
    figures.new_pictures = g_view_pictures.count() - pictures_before;
    figures.seconds = kSeconds;
    return figures;
}

struct SizeFigures {
    Size size;
    double engine_rate = -1;
    bool floor_measured = false;
    PictureFigures floor;
    std::vector<std::string> pictures;
    bool work_measured = false;
    PictureWork work;
    PictureFigures view;
};

const char* Verdict(bool met) { return met ? "met" : "NOT met"; }

void PrintPictureFigures(const SizeFigures& figures) {
    std::printf("animation at %dx%d:\n", figures.size.width, figures.size.height);
    if (figures.engine_rate > 0) {
        std::printf("  engine's own screencast: %.1f new pictures per second\n",
                    figures.engine_rate);
    } else {
        std::printf("  engine's own screencast: could not be measured\n");
    }
    if (figures.floor_measured && figures.floor.new_pictures > 0) {
        std::printf(
            "  floor (decode, put on a window once): %.2f ms CPU per picture, "
            "%.1f pictures per second\n",
            figures.floor.CpuMsPerPicture(), figures.floor.PerSecond());
    } else {
        std::printf("  floor: could not be measured (no engine or no picture)\n");
    }
    if (figures.view.new_pictures == 0) {
        std::printf("  view: no new picture shown: NOT met\n");
    } else {
        std::printf("  view: %.2f ms CPU per picture, %.1f new pictures per second\n",
                    figures.view.CpuMsPerPicture(), figures.view.PerSecond());
    }
    if (figures.floor_measured && figures.floor.new_pictures > 0 && figures.view.new_pictures > 0) {
        const double ratio = figures.view.CpuMsPerPicture() / figures.floor.CpuMsPerPicture();
        std::printf("  view CPU per picture / floor's: %.2f (goal <= %.1f) %s\n", ratio, kCpuGoal,
                    Verdict(ratio <= kCpuGoal));
    }
    if (figures.work_measured) {
        std::printf(
            "  decoding and painting alone (%zu recorded pictures, no engine): floor %.2f "
            "ms, view %.2f ms CPU per picture, view / floor %.2f\n",
            figures.pictures.size(), figures.work.floor_ms, figures.work.view_ms,
            figures.work.view_ms / figures.work.floor_ms);
    }
    if (figures.engine_rate > 0) {
        const double ratio = figures.view.PerSecond() / figures.engine_rate;
        std::printf("  view pictures per second / engine's: %.2f (goal >= %.1f) %s\n", ratio,
                    kRateGoal, Verdict(ratio >= kRateGoal));
    }
}

}  // namespace

int main() {
    CefMainArgs args(GetModuleHandleW(nullptr));
    const int sub_process = CefExecuteProcess(args, new BenchApp(), nullptr);
    if (sub_process >= 0) return sub_process;
    std::vector<SizeFigures> figures;
    // The engine alone, then the floor, each alone on the machine before the
    // runtime starts.
    for (const Size& size : MeasuredSizes()) {
        SizeFigures at_size;
        at_size.size = size;
        at_size.engine_rate = EngineNewPicturesPerSecond(kAnimatedPage, size);
        at_size.floor_measured = MeasureScreencastFloor(kAnimatedPage, size.width, size.height,
                                                        kSeconds, at_size.floor, at_size.pictures);
        at_size.work_measured =
            MeasurePictureWork(at_size.pictures, size.width, size.height, at_size.work);
        figures.push_back(at_size);
    }
    CefSettings settings;
    settings.no_sandbox = 1;
    settings.multi_threaded_message_loop = 1;
    if (!CefInitialize(args, settings, new BenchApp(), nullptr)) {
        std::printf("runtime did not start\n");
        return 1;
    }
    const Size first = figures.front().size;
    HWND parent = CreateWindowExW(0, L"STATIC", L"view bench", WS_POPUP | WS_VISIBLE, 0, 0,
                                  first.width, first.height, nullptr, nullptr, nullptr, nullptr);
    CefRefPtr<BenchClient> client = new BenchClient();
    CefWindowInfo info;
    info.SetAsChild(parent, CefRect(0, 0, first.width, first.height));
    CefBrowserHost::CreateBrowser(info, client.get(), "about:blank", CefBrowserSettings(), nullptr,
                                  nullptr);
    if (!PumpUntil([&] { return client->browser_ != nullptr; }, 20000)) return 2;
    CefRefPtr<CefBrowser> browser = client->browser_;
    HWND view = browser->GetHost()->GetWindowHandle();
    g_view_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingProc)));

    for (SizeFigures& at_size : figures) {
        at_size.view = MeasureView(browser, parent, view, at_size.size);
        PrintPictureFigures(at_size);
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
