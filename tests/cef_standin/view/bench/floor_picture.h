// The floor's work on one screencast picture: the least any view must do
// with it, decode it and put it on a window once.
#ifndef TESTS_CEF_STANDIN_VIEW_BENCH_FLOOR_PICTURE_H_
#define TESTS_CEF_STANDIN_VIEW_BENCH_FLOOR_PICTURE_H_

#include <windows.h>
#include <wincodec.h>

#include <string>
#include <vector>

// A decoded picture: 24-bit BGR rows, each padded to 4 bytes, top row first.
struct FloorPicture {
    std::vector<BYTE> pixels;
    UINT width = 0;
    UINT height = 0;
};

// Decodes |base64| (a JPEG) with WIC's JPEG decoder into |picture|; |bytes|
// holds the JPEG's bytes, kept from one picture to the next. The thread must
// have COM initialised.
bool DecodeFloorPicture(IWICImagingFactory* factory, const std::string& base64,
                        std::vector<BYTE>& bytes, FloorPicture& picture);

// Puts |picture| at the top left of |dc|.
void PaintFloorPicture(HDC dc, const FloorPicture& picture);

#endif  // TESTS_CEF_STANDIN_VIEW_BENCH_FLOOR_PICTURE_H_
