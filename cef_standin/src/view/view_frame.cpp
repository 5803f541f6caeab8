#include "view/view_frame.h"

#include <cstring>

#include "base/base64.h"

namespace cef_standin {
namespace {

template <typename T>
class ComRef {
  public:
    ComRef() = default;
    ~ComRef() {
        if (ptr_) ptr_->Release();
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    T** out() { return &ptr_; }
    T* operator->() const { return ptr_; }
    T* get() const { return ptr_; }

  private:
    T* ptr_ = nullptr;
};

// Widens the |count| 24-bit BGR pixels packed at the start of |pixels| to
// opaque 32-bit BGRA in place. It goes from the last pixel to the first, so
// every pixel is read before it can be overwritten; past the odd ones at the
// end, three 32-bit reads give four pixels.
void WidenBgrInPlace(uint8_t* pixels, size_t count) {
    size_t i = count;
    for (; i % 4 != 0; --i) {
        const uint8_t* from = pixels + (i - 1) * 3;
        const uint8_t bgr[3] = {from[0], from[1], from[2]};
        uint8_t* to = pixels + (i - 1) * 4;
        to[0] = bgr[0];
        to[1] = bgr[1];
        to[2] = bgr[2];
        to[3] = 0xFF;
    }
    constexpr uint32_t kOpaque = 0xFF000000u;
    while (i > 0) {
        i -= 4;
        uint32_t in[3];
        std::memcpy(in, pixels + i * 3, sizeof in);
        const uint32_t out[4] = {in[0] | kOpaque, (in[0] >> 24) | (in[1] << 8) | kOpaque,
                                 (in[1] >> 16) | (in[2] << 16) | kOpaque, (in[2] >> 8) | kOpaque};
        std::memcpy(pixels + i * 4, out, sizeof out);
    }
}

// Reads |source| as 32-bit BGRA into |pixels|. A JPEG's own 24-bit BGR is
// read into the same memory and widened there: WIC's general converter takes
// several times as long, and a second buffer would add to the peak memory.
bool ReadBgra(IWICBitmapSource* source, UINT width, UINT height, std::vector<uint8_t>& pixels) {
    const UINT stride = width * 4;
    pixels.resize(static_cast<size_t>(stride) * height);
    WICPixelFormatGUID format{};
    if (FAILED(source->GetPixelFormat(&format))) return false;
    if (IsEqualGUID(format, GUID_WICPixelFormat24bppBGR)) {
        if (FAILED(source->CopyPixels(nullptr, width * 3, static_cast<UINT>(pixels.size()),
                                      pixels.data()))) {
            return false;
        }
        WidenBgrInPlace(pixels.data(), static_cast<size_t>(width) * height);
        return true;
    }
    ComRef<IWICBitmapSource> converted;
    return SUCCEEDED(
               WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, source, converted.out())) &&
           SUCCEEDED(converted->CopyPixels(nullptr, stride, static_cast<UINT>(pixels.size()),
                                           pixels.data()));
}

// A decoder for the picture in |stream|. A JPEG's comes from |jpeg_class|
// when there is one: letting WIC find one looks through every registered
// decoder, and even asking COM for the JPEG decoder's class reads the
// registry, both under Wine a good part of a frame's decoding.
HRESULT CreateDecoder(IWICImagingFactory* factory, IClassFactory* jpeg_class, IWICStream* stream,
                      const std::vector<BYTE>& bytes, IWICBitmapDecoder** decoder) {
    const bool jpeg = bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
    if (!jpeg || !jpeg_class) {
        return factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand,
                                                decoder);
    }
    HRESULT result = jpeg_class->CreateInstance(nullptr, IID_PPV_ARGS(decoder));
    if (FAILED(result)) return result;
    result = (*decoder)->Initialize(stream, WICDecodeMetadataCacheOnDemand);
    if (FAILED(result)) {
        (*decoder)->Release();
        *decoder = nullptr;
    }
    return result;
}

}  // namespace

ViewFrameDecoder::ViewFrameDecoder() {
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&factory_)))) {
        factory_ = nullptr;
    }
    if (FAILED(CoGetClassObject(CLSID_WICJpegDecoder, CLSCTX_INPROC_SERVER, nullptr,
                                IID_PPV_ARGS(&jpeg_class_)))) {
        jpeg_class_ = nullptr;
    }
}

ViewFrameDecoder::~ViewFrameDecoder() {
    if (jpeg_class_) jpeg_class_->Release();
    if (factory_) factory_->Release();
}

bool ViewFrameDecoder::Decode(const std::string& base64, ViewFrame& frame) {
    if (!factory_ || !Base64Decode(base64, bytes_) || bytes_.empty()) return false;
    ComRef<IWICStream> stream;
    ComRef<IWICBitmapDecoder> decoder;
    ComRef<IWICBitmapFrameDecode> source;
    if (FAILED(factory_->CreateStream(stream.out())) ||
        FAILED(stream->InitializeFromMemory(bytes_.data(), static_cast<DWORD>(bytes_.size()))) ||
        FAILED(CreateDecoder(factory_, jpeg_class_, stream.get(), bytes_, decoder.out())) ||
        FAILED(decoder->GetFrame(0, source.out()))) {
        return false;
    }
    UINT width = 0;
    UINT height = 0;
    if (FAILED(source->GetSize(&width, &height)) || width == 0 || height == 0) return false;
    if (!ReadBgra(source.get(), width, height, frame.pixels)) return false;
    frame.width = static_cast<int>(width);
    frame.height = static_cast<int>(height);
    return true;
}

void PaintViewFrame(HDC dc, const RECT& client, const ViewFrame& frame) {
    if (!frame.pixels.empty()) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = frame.width;
        info.bmiHeader.biHeight = -frame.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        SetDIBitsToDevice(dc, 0, 0, frame.width, frame.height, 0, 0, 0, frame.height,
                          frame.pixels.data(), &info, DIB_RGB_COLORS);
    }
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    const RECT right{frame.width, 0, client.right, client.bottom};
    const RECT below{0, frame.height, frame.width, client.bottom};
    if (right.left < right.right) FillRect(dc, &right, white);
    if (below.top < below.bottom) FillRect(dc, &below, white);
}

}  // namespace cef_standin
