#include "floor_picture.h"

#include "base/base64.h"

bool DecodeFloorPicture(IWICImagingFactory* factory, const std::string& base64,
                        std::vector<BYTE>& bytes, FloorPicture& picture) {
    if (!cef_standin::Base64Decode(base64, bytes)) return false;
    IWICStream* stream = nullptr;
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    UINT width = 0;
    UINT height = 0;
    bool ok =
        SUCCEEDED(factory->CreateStream(&stream)) &&
        SUCCEEDED(stream->InitializeFromMemory(bytes.data(), static_cast<DWORD>(bytes.size()))) &&
        SUCCEEDED(CoCreateInstance(CLSID_WICJpegDecoder, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_PPV_ARGS(&decoder))) &&
        SUCCEEDED(decoder->Initialize(stream, WICDecodeMetadataCacheOnDemand)) &&
        SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(frame->GetSize(&width, &height));
    WICPixelFormatGUID format{};
    ok = ok && SUCCEEDED(frame->GetPixelFormat(&format)) &&
         IsEqualGUID(format, GUID_WICPixelFormat24bppBGR);
    if (ok) {
        const UINT stride = (width * 3 + 3) & ~3u;
        picture.pixels.resize(static_cast<size_t>(stride) * height);
        ok = SUCCEEDED(frame->CopyPixels(nullptr, stride, static_cast<UINT>(picture.pixels.size()),
                                         picture.pixels.data()));
        picture.width = width;
        picture.height = height;
    }
    if (frame) frame->Release();
    if (decoder) decoder->Release();
    if (stream) stream->Release();
    return ok;
}

void PaintFloorPicture(HDC dc, const FloorPicture& picture) {
    if (picture.pixels.empty()) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = static_cast<LONG>(picture.width);
    info.bmiHeader.biHeight = -static_cast<LONG>(picture.height);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, picture.width, picture.height, 0, 0, 0, picture.height,
                      picture.pixels.data(), &info, DIB_RGB_COLORS);
}
