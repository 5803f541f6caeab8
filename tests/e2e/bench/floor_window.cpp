// The floor of the start-up benchmark: the smallest program that shows one
// window under the same Wine, and marks its first picture the way the
// launcher marks its own ("hlvn-startup first-frame COUNTER" in the debugger
// output). Ends when its window is closed.
#include <windows.h>

#include <cstdio>

namespace {

void MarkFirstPicture() {
    static bool marked = false;
    if (marked) return;
    marked = true;
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    char line[64];
    std::snprintf(line, sizeof line, "hlvn-startup first-frame %lld\n",
                  static_cast<long long>(now.QuadPart));
    OutputDebugStringA(line);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        // The class brush fills the window while the paint begins.
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        MarkFirstPicture();
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"FloorWindow";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, L"FloorWindow", L"Floor", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 640, 480, nullptr, nullptr, instance, nullptr);
    ShowWindow(window, show);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
