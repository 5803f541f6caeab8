#include "view_frame.h"

#include <wincrypt.h>

#include <cstring>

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

bool FromBase64(const std::string& text, std::vector<BYTE>& bytes) {
    DWORD size = 0;
    if (!CryptStringToBinaryA(text.data(), static_cast<DWORD>(text.size()), CRYPT_STRING_BASE64,
                              nullptr, &size, nullptr, nullptr)) {
        return false;
    }
    bytes.resize(size);
    return CryptStringToBinaryA(text.data(), static_cast<DWORD>(text.size()), CRYPT_STRING_BASE64,
                                bytes.data(), &size, nullptr, nullptr) != FALSE;
}

// Widens |count| 24-bit BGR pixels to opaque 32-bit BGRA, four at a time:
// three 32-bit reads give four pixels.
void WidenBgr(const BYTE* from, size_t count, uint8_t* to) {
    constexpr uint32_t kOpaque = 0xFF000000u;
    size_t i = 0;
    for (; i + 4 <= count; i += 4, from += 12, to += 16) {
        uint32_t in[3];
        std::memcpy(in, from, sizeof in);
        const uint32_t out[4] = {in[0] | kOpaque, (in[0] >> 24) | (in[1] << 8) | kOpaque,
                                 (in[1] >> 16) | (in[2] << 16) | kOpaque, (in[2] >> 8) | kOpaque};
        std::memcpy(to, out, sizeof out);
    }
    for (; i < count; ++i, from += 3, to += 4) {
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
        to[3] = 0xFF;
    }
}

// Reads |source| as 32-bit BGRA into |pixels|. A JPEG's own 24-bit BGR is
// widened here: WIC's general converter takes several times as long.
bool ReadBgra(IWICBitmapSource* source, UINT width, UINT height, std::vector<BYTE>& rows,
              std::vector<uint8_t>& pixels) {
    const UINT stride = width * 4;
    pixels.resize(static_cast<size_t>(stride) * height);
    WICPixelFormatGUID format{};
    if (FAILED(source->GetPixelFormat(&format))) return false;
    if (IsEqualGUID(format, GUID_WICPixelFormat24bppBGR)) {
        const UINT row_bytes = width * 3;
        rows.resize(static_cast<size_t>(row_bytes) * height);
        if (FAILED(source->CopyPixels(nullptr, row_bytes, static_cast<UINT>(rows.size()),
                                      rows.data()))) {
            return false;
        }
        WidenBgr(rows.data(), static_cast<size_t>(width) * height, pixels.data());
        return true;
    }
    ComRef<IWICBitmapSource> converted;
    return SUCCEEDED(
               WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, source, converted.out())) &&
           SUCCEEDED(converted->CopyPixels(nullptr, stride, static_cast<UINT>(pixels.size()),
                                           pixels.data()));
}

// A decoder for the picture in |stream|. A JPEG's is made directly: letting
// WIC find one looks through every registered decoder, which under Wine takes
// a good part of a frame's decoding.
HRESULT CreateDecoder(IWICImagingFactory* factory, IWICStream* stream,
                      const std::vector<BYTE>& bytes, IWICBitmapDecoder** decoder) {
    const bool jpeg = bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
    if (!jpeg) {
        return factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand,
                                                decoder);
    }
    HRESULT result = CoCreateInstance(CLSID_WICJpegDecoder, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_PPV_ARGS(decoder));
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
}

ViewFrameDecoder::~ViewFrameDecoder() {
    if (factory_) factory_->Release();
}

bool ViewFrameDecoder::Decode(const std::string& base64, ViewFrame& frame) {
    if (!factory_ || !FromBase64(base64, bytes_) || bytes_.empty()) return false;
    ComRef<IWICStream> stream;
    ComRef<IWICBitmapDecoder> decoder;
    ComRef<IWICBitmapFrameDecode> source;
    if (FAILED(factory_->CreateStream(stream.out())) ||
        FAILED(stream->InitializeFromMemory(bytes_.data(), static_cast<DWORD>(bytes_.size()))) ||
        FAILED(CreateDecoder(factory_, stream.get(), bytes_, decoder.out())) ||
        FAILED(decoder->GetFrame(0, source.out()))) {
        return false;
    }
    UINT width = 0;
    UINT height = 0;
    if (FAILED(source->GetSize(&width, &height)) || width == 0 || height == 0) return false;
    if (!ReadBgra(source.get(), width, height, rows_, frame.pixels)) return false;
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
