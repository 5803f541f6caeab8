#include "screencast_floor.h"

#include <objbase.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/json_text.h"
#include "base/system_lock.h"
#include "engine/devtools_connection.h"
#include "engine/engine_process.h"
#include "floor_picture.h"
#include "message_pump.h"

namespace {

using namespace cef_standin;

// The switches the runtime starts its engine with.
const std::vector<std::string> kEngineSwitches = {
    "--headless",
    "--no-sandbox",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--no-default-browser-check",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-popup-blocking",
    "--remote-debugging-port=0",
    "--disable-features=IsolateOrigins,site-per-process,HttpsUpgrades,"
    "HttpsFirstBalancedModeAutoEnable,BackForwardCache,RenderDocument,"
    "ProactivelySwapBrowsingInstance",
};

constexpr DWORD kLoadMs = 3000;
constexpr size_t kRecordedPictures = 30;

// The last picture decoded and how the window shows it.
struct Shown {
    std::mutex mutex;
    FloorPicture picture;
    int window_width = 0;
    NewPictureCounter counter;
    std::atomic<int> paints{0};
};

// Puts the last picture on the window as it paints, once, and counts it.
LRESULT CALLBACK FloorWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* shown = reinterpret_cast<Shown*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            if (shown) {
                std::lock_guard<std::mutex> lock(shown->mutex);
                PaintFloorPicture(dc, shown->picture);
            }
            EndPaint(window, &paint);
            if (shown && !shown->picture.pixels.empty()) {
                shown->counter.Look(window, shown->window_width);
                ++shown->paints;
            }
            return 0;
        }
        default:
            return DefWindowProcW(window, message, wparam, lparam);
    }
}

HWND CreateFloorWindow(int width, int height, Shown& shown) {
    static const ATOM kClass = [] {
        WNDCLASSW window_class{};
        window_class.lpfnWndProc = FloorWindowProc;
        window_class.hInstance = GetModuleHandleW(nullptr);
        window_class.lpszClassName = L"ScreencastFloor";
        return RegisterClassW(&window_class);
    }();
    HWND window =
        CreateWindowExW(0, MAKEINTATOM(kClass), L"screencast floor", WS_POPUP | WS_VISIBLE, 0, 0,
                        width, height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    shown.window_width = width;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&shown));
    return window;
}

// The picture waiting for the decoding thread.
struct Waiting {
    SystemMutex mutex;
    SystemCondition wake;
    std::string data;
    int64_t number = 0;
    bool stopped = false;
};

void Acknowledge(DevToolsConnection& connection, const std::string& session, int64_t number) {
    connection.SendAsync("Page.screencastFrameAck",
                         "{\"sessionId\":" + std::to_string(number) + "}", session, nullptr);
}

// The decoding thread: takes each waiting picture, acknowledges it, decodes
// it and has the window show it.
void DecodeAll(Waiting& waiting, DevToolsConnection& connection, const std::string& session,
               HWND window, Shown& shown, std::vector<std::string>& recorded) {
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    IWICImagingFactory* factory = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_PPV_ARGS(&factory)))) {
        std::vector<BYTE> bytes;
        FloorPicture picture;
        for (;;) {
            std::string data;
            int64_t number = 0;
            {
                std::unique_lock<SystemMutex> lock(waiting.mutex);
                waiting.wake.wait(lock, [&] { return waiting.stopped || !waiting.data.empty(); });
                if (waiting.stopped) break;
                data.swap(waiting.data);
                number = waiting.number;
            }
            Acknowledge(connection, session, number);
            if (recorded.size() < kRecordedPictures) recorded.push_back(data);
            if (!DecodeFloorPicture(factory, data, bytes, picture)) continue;
            {
                std::lock_guard<std::mutex> lock(shown.mutex);
                std::swap(shown.picture, picture);
            }
            InvalidateRect(window, nullptr, FALSE);
        }
        factory->Release();
    }
    if (com) CoUninitialize();
}

std::string CommandResultString(DevToolsConnection& connection, const std::string& method,
                                const std::string& params, const std::string& session,
                                const char* name) {
    const DevToolsMessage answer = connection.Send(method, params, session);
    return answer.ok ? JsonGetString(answer.value(), name) : std::string();
}

}  // namespace

bool MeasureScreencastFloor(const char* url, int width, int height, double seconds,
                            PictureFigures& figures, std::vector<std::string>& recorded) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring profile =
        std::wstring(temp) + L"screencast_floor_" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(profile.c_str(), nullptr);
    EngineProcess engine;
    EngineEndpoint endpoint;
    if (!engine.Launch(kEngineSwitches, profile) || !engine.WaitForEndpoint(endpoint)) return false;

    Shown shown;
    const HWND window = CreateFloorWindow(width, height, shown);
    Waiting waiting;
    DevToolsConnection connection;
    bool ok = connection.Open(
        endpoint.port, endpoint.browser_path,
        [&](const std::string& method, const DevToolsMessage& message, const std::string& from) {
            if (method != "Page.screencastFrame") return;
            const int64_t number = JsonGetInt(message.value(), "sessionId", 0);
            int64_t replaced = 0;
            {
                std::lock_guard<SystemMutex> lock(waiting.mutex);
                if (!waiting.data.empty()) replaced = waiting.number;
                waiting.data = JsonGetString(message.value(), "data");
                waiting.number = number;
            }
            waiting.wake.notify_one();
            if (replaced != 0) Acknowledge(connection, from, replaced);
        });
    std::string session;
    if (ok) {
        const std::string target = CommandResultString(connection, "Target.createTarget",
                                                       "{\"url\":\"about:blank\"}", "", "targetId");
        session = CommandResultString(connection, "Target.attachToTarget",
                                      "{\"targetId\":" + JsonQuote(target) + ",\"flatten\":true}",
                                      "", "sessionId");
        const std::string size =
            "\"width\":" + std::to_string(width) + ",\"height\":" + std::to_string(height);
        ok = !session.empty() &&
             connection
                 .Send("Emulation.setDeviceMetricsOverride",
                       "{" + size + ",\"deviceScaleFactor\":1,\"mobile\":false}", session)
                 .ok &&
             connection.Send("Emulation.setFocusEmulationEnabled", "{\"enabled\":true}", session)
                 .ok &&
             connection.Send("Page.bringToFront", "", session).ok &&
             connection.Send("Page.navigate", "{\"url\":" + JsonQuote(url) + "}", session).ok;
    }
    std::thread decoding;
    if (ok) {
        PumpFor(kLoadMs);
        decoding =
            std::thread([&] { DecodeAll(waiting, connection, session, window, shown, recorded); });
        connection.SendAsync(
            "Page.startScreencast",
            "{\"format\":\"jpeg\",\"quality\":60,\"maxWidth\":" + std::to_string(width) +
                ",\"maxHeight\":" + std::to_string(height) + ",\"everyNthFrame\":1}",
            session, nullptr);
        // Counting starts once a first picture is shown, as the view's does.
        ok = PumpUntil([&] { return shown.paints > 0; }, 20000);
    }
    if (ok) {
        const int pictures_before = shown.counter.count();
        const double cpu_before = ProcessCpuSeconds();
        PumpFor(static_cast<DWORD>(seconds * 1000));
        figures.cpu_seconds = ProcessCpuSeconds() - cpu_before;
        figures.new_pictures = shown.counter.count() - pictures_before;
        figures.seconds = seconds;
    }
    {
        std::lock_guard<SystemMutex> lock(waiting.mutex);
        waiting.stopped = true;
    }
    waiting.wake.notify_one();
    if (decoding.joinable()) decoding.join();
    connection.Send("Browser.close", "", "", 3000);
    connection.Close();
    engine.Stop();
    DestroyWindow(window);
    std::error_code ignored;
    std::filesystem::remove_all(profile, ignored);
    return ok;
}
