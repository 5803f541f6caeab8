#include "picture_work.h"

#include <windows.h>
#include <objbase.h>
#include <wincodec.h>

#include <functional>
#include <thread>

#include "floor_picture.h"
#include "message_pump.h"
#include "picture_measure.h"
#include "view/view_frame.h"

namespace {

constexpr int kPasses = 3;

using Decode = std::function<bool(const std::string&)>;
using Paint = std::function<void(HDC, const RECT&)>;

LRESULT CALLBACK ReplayWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    const auto* paint = reinterpret_cast<const Paint*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint_struct;
            HDC dc = BeginPaint(window, &paint_struct);
            RECT client{};
            GetClientRect(window, &client);
            if (paint) (*paint)(dc, client);
            EndPaint(window, &paint_struct);
            return 0;
        }
        default:
            return DefWindowProcW(window, message, wparam, lparam);
    }
}

// CPU milliseconds of this process per picture: each of |pictures| decoded
// with |decode|, then painted at once with |paint| in a window of this
// thread; negative when a picture could not be decoded.
double Replay(const std::vector<std::string>& pictures, int width, int height, const Decode& decode,
              const Paint& paint) {
    static const ATOM kClass = [] {
        WNDCLASSW window_class{};
        window_class.lpfnWndProc = ReplayWindowProc;
        window_class.hInstance = GetModuleHandleW(nullptr);
        window_class.lpszClassName = L"PictureWorkReplay";
        return RegisterClassW(&window_class);
    }();
    HWND window =
        CreateWindowExW(0, MAKEINTATOM(kClass), L"picture work", WS_POPUP | WS_VISIBLE, 0, 0, width,
                        height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&paint));
    const auto pass = [&] {
        for (const std::string& picture : pictures) {
            if (!decode(picture)) return false;
            InvalidateRect(window, nullptr, FALSE);
            UpdateWindow(window);
            PumpFor(0);
        }
        return true;
    };
    // The first pass fills caches and memory; the others are measured.
    bool ok = pass();
    const double cpu_before = ProcessCpuSeconds();
    for (int i = 1; ok && i < 1 + kPasses; ++i) ok = pass();
    const double cpu = ProcessCpuSeconds() - cpu_before;
    DestroyWindow(window);
    return ok ? cpu * 1000 / (kPasses * pictures.size()) : -1;
}

}  // namespace

bool MeasurePictureWork(const std::vector<std::string>& pictures, int width, int height,
                        PictureWork& work) {
    if (pictures.empty()) return false;
    bool ok = false;
    std::thread([&] {
        const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
        IWICImagingFactory* factory = nullptr;
        if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                       IID_PPV_ARGS(&factory)))) {
            std::vector<BYTE> bytes;
            FloorPicture floor;
            work.floor_ms = Replay(
                pictures, width, height,
                [&](const std::string& picture) {
                    return DecodeFloorPicture(factory, picture, bytes, floor);
                },
                [&](HDC dc, const RECT&) { PaintFloorPicture(dc, floor); });
            factory->Release();
            cef_standin::ViewFrameDecoder decoder;
            cef_standin::ViewFrame frame;
            work.view_ms = Replay(
                pictures, width, height,
                [&](const std::string& picture) { return decoder.Decode(picture, frame); },
                [&](HDC dc, const RECT& client) {
                    cef_standin::PaintViewFrame(dc, client, frame);
                });
            ok = work.floor_ms > 0 && work.view_ms > 0;
        }
        if (com) CoUninitialize();
    }).join();
    return ok;
}
