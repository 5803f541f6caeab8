#include "picture_measure.h"

#include <cstdint>

const char kAnimatedPage[] =
    "data:text/html,<style>body{margin:0;background:rgb(20,20,60)}"
    "div{width:200px;height:200px;background:rgb(250,180,0);animation:move 2s linear infinite}"
    "@keyframes "
    "move{from{transform:translateX(0)}to{transform:translateX(1000px)}}</style><div></div>";

int SquareLeft(HWND window, int width) {
    HDC screen = GetDC(window);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = 1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP row = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, row);
    BitBlt(memory, 0, 0, width, 1, screen, 0, 100, SRCCOPY);
    int left = -1;
    const auto* pixels = static_cast<const uint32_t*>(bits);
    for (int x = 0; x < width && left < 0; ++x) {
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

void NewPictureCounter::Look(HWND window, int width) {
    const int left = SquareLeft(window, width);
    if (left != last_left_) ++count_;
    last_left_ = left;
}

double ProcessCpuSeconds() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto seconds = [](const FILETIME& t) {
        return (static_cast<double>(t.dwHighDateTime) * 4294967296.0 + t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}
