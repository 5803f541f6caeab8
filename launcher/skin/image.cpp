#include "skin/image.h"

#include "skin/dib_section.h"
#include "skin/skin_package.h"

#include <wincodec.h>

#include <cstring>
#include <map>

namespace skin {
namespace {

// Releases a COM interface when it goes out of scope.
template <typename T>
class ComPtr {
  public:
    ComPtr() = default;
    ~ComPtr() {
        if (p_) p_->Release();
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    T** operator&() { return &p_; }
    T* operator->() const { return p_; }
    T* get() const { return p_; }

  private:
    T* p_ = nullptr;
};

// GIF delays are in hundredths of a second; like browsers, treat tiny ones as 100 ms.
constexpr UINT kMinimumDelayMs = 20;
constexpr UINT kDefaultDelayMs = 100;
constexpr unsigned kDisposeToBackground = 2;
constexpr unsigned kDisposeToPrevious = 3;

using Pixels = std::vector<uint32_t>;

unsigned ReadMetadata(IWICMetadataQueryReader* reader, const wchar_t* name) {
    if (!reader) return 0;
    PROPVARIANT value;
    PropVariantInit(&value);
    unsigned result = 0;
    if (SUCCEEDED(reader->GetMetadataByName(name, &value))) {
        if (value.vt == VT_UI1) result = value.bVal;
        if (value.vt == VT_UI2) result = value.uiVal;
    }
    PropVariantClear(&value);
    return result;
}

bool ReadPixels(IWICImagingFactory* factory, IWICBitmapSource* source, UINT& width, UINT& height,
                Pixels& pixels) {
    ComPtr<IWICFormatConverter> converter;
    if (FAILED(factory->CreateFormatConverter(&converter)) ||
        FAILED(converter->Initialize(source, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone,
                                     nullptr, 0, WICBitmapPaletteTypeCustom)) ||
        FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0) {
        return false;
    }
    pixels.assign(static_cast<size_t>(width) * height, 0);
    return SUCCEEDED(converter->CopyPixels(nullptr, width * 4, width * height * 4,
                                           reinterpret_cast<BYTE*>(pixels.data())));
}

HBITMAP MakeBitmap(int width, int height, const Pixels& pixels) {
    uint32_t* bits = nullptr;
    HBITMAP bitmap = CreateDibSection32(nullptr, width, height, &bits);
    if (bitmap) std::memcpy(bits, pixels.data(), pixels.size() * sizeof(uint32_t));
    return bitmap;
}

// Premultiplied source-over of src (w x h) onto dst (dstWidth x dstHeight) at (x, y).
void Compose(Pixels& dst, int dstWidth, int dstHeight, const Pixels& src, int x, int y, int w,
             int h) {
    for (int row = 0; row < h && y + row < dstHeight; ++row) {
        for (int col = 0; col < w && x + col < dstWidth; ++col) {
            uint32_t s = src[static_cast<size_t>(row) * w + col];
            uint32_t alpha = s >> 24;
            if (alpha == 0) continue;
            uint32_t& d = dst[static_cast<size_t>(y + row) * dstWidth + x + col];
            if (alpha == 255) {
                d = s;
                continue;
            }
            uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                uint32_t sc = (s >> shift) & 0xFF;
                uint32_t dc = (d >> shift) & 0xFF;
                out |= ((sc + dc * (255 - alpha) / 255) & 0xFF) << shift;
            }
            d = out;
        }
    }
}

void ClearArea(Pixels& canvas, int width, int height, const RECT& area) {
    for (int row = area.top; row < area.bottom && row < height; ++row) {
        for (int col = area.left; col < area.right && col < width; ++col) {
            canvas[static_cast<size_t>(row) * width + col] = 0;
        }
    }
}

// Composes a GIF's frames in order onto one canvas, as they are shown,
// following each frame's disposal of the one before.
class GifComposer {
  public:
    explicit GifComposer(IWICBitmapDecoder* decoder) {
        ComPtr<IWICMetadataQueryReader> screenReader;
        decoder->GetMetadataQueryReader(&screenReader);
        width_ = static_cast<int>(ReadMetadata(screenReader.get(), L"/logscrdesc/Width"));
        height_ = static_cast<int>(ReadMetadata(screenReader.get(), L"/logscrdesc/Height"));
    }

    // Composes |frame| over the frames before it; false when it cannot be
    // decoded. Its delay goes to |delayMs|.
    bool Add(IWICImagingFactory* factory, IWICBitmapFrameDecode* frame, UINT& delayMs) {
        ComPtr<IWICMetadataQueryReader> reader;
        frame->GetMetadataQueryReader(&reader);
        int left = static_cast<int>(ReadMetadata(reader.get(), L"/imgdesc/Left"));
        int top = static_cast<int>(ReadMetadata(reader.get(), L"/imgdesc/Top"));
        UINT delay = ReadMetadata(reader.get(), L"/grctlext/Delay") * 10;
        unsigned disposal = ReadMetadata(reader.get(), L"/grctlext/Disposal");
        UINT w = 0, h = 0;
        Pixels pixels;
        if (!ReadPixels(factory, frame, w, h, pixels)) return false;
        if (width_ <= 0 || height_ <= 0) {
            width_ = static_cast<int>(w);
            height_ = static_cast<int>(h);
        }
        if (canvas_.empty()) canvas_.assign(static_cast<size_t>(width_) * height_, 0);

        if (previousDisposal_ == kDisposeToBackground) {
            ClearArea(canvas_, width_, height_, previousArea_);
        } else if (previousDisposal_ == kDisposeToPrevious && !saved_.empty()) {
            canvas_ = saved_;
        }
        if (disposal == kDisposeToPrevious) saved_ = canvas_;
        Compose(canvas_, width_, height_, pixels, left, top, static_cast<int>(w),
                static_cast<int>(h));
        previousDisposal_ = disposal;
        previousArea_ = RECT{left, top, left + static_cast<LONG>(w), top + static_cast<LONG>(h)};
        delayMs = delay < kMinimumDelayMs ? kDefaultDelayMs : delay;
        return true;
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    const Pixels& Canvas() const { return canvas_; }

  private:
    int width_ = 0;
    int height_ = 0;
    Pixels canvas_;
    Pixels saved_;
    unsigned previousDisposal_ = 0;
    RECT previousArea_{};
};

std::shared_ptr<Image> DecodeGif(IWICImagingFactory* factory, IWICBitmapDecoder* decoder,
                                 UINT frameCount, UINT decodeCount) {
    GifComposer composer(decoder);
    std::vector<Image::Frame> frames;
    for (UINT i = 0; i < decodeCount; ++i) {
        ComPtr<IWICBitmapFrameDecode> frame;
        UINT delayMs = 0;
        if (FAILED(decoder->GetFrame(i, &frame)) || !composer.Add(factory, frame.get(), delayMs)) {
            break;
        }
        HBITMAP bitmap = MakeBitmap(composer.Width(), composer.Height(), composer.Canvas());
        if (!bitmap) break;
        frames.push_back(Image::Frame{bitmap, delayMs});
    }
    if (frames.empty()) return nullptr;
    // A frame that failed to decode ends the animation there.
    const size_t sourceFrames = frames.size() < decodeCount ? frames.size() : frameCount;
    return std::make_shared<Image>(composer.Width(), composer.Height(), std::move(frames),
                                   sourceFrames);
}

std::shared_ptr<Image> DecodeStill(IWICImagingFactory* factory, IWICBitmapDecoder* decoder,
                                   UINT frameCount) {
    // An icon holds several sizes; take the widest.
    UINT chosen = 0;
    UINT chosenWidth = 0;
    for (UINT i = 0; i < frameCount; ++i) {
        ComPtr<IWICBitmapFrameDecode> frame;
        UINT w = 0, h = 0;
        if (SUCCEEDED(decoder->GetFrame(i, &frame)) && SUCCEEDED(frame->GetSize(&w, &h)) &&
            w > chosenWidth) {
            chosen = i;
            chosenWidth = w;
        }
    }
    ComPtr<IWICBitmapFrameDecode> frame;
    UINT w = 0, h = 0;
    Pixels pixels;
    if (FAILED(decoder->GetFrame(chosen, &frame)) ||
        !ReadPixels(factory, frame.get(), w, h, pixels)) {
        return nullptr;
    }
    HBITMAP bitmap = MakeBitmap(static_cast<int>(w), static_cast<int>(h), pixels);
    if (!bitmap) return nullptr;
    return std::make_shared<Image>(static_cast<int>(w), static_cast<int>(h),
                                   std::vector<Image::Frame>{Image::Frame{bitmap, 0}}, 1);
}

// The class of the decoder for the picture's format, told by its first bytes;
// null for other formats.
const CLSID* DecoderForSignature(const std::string& data) {
    static const struct {
        const char* signature;
        size_t length;
        const CLSID* decoder;
    } known[] = {
        {"\x89PNG\r\n\x1a\n", 8, &CLSID_WICPngDecoder},
        {"GIF87a", 6, &CLSID_WICGifDecoder},
        {"GIF89a", 6, &CLSID_WICGifDecoder},
        {"\0\0\x01\0", 4, &CLSID_WICIcoDecoder},
    };
    for (const auto& format : known) {
        if (data.compare(0, format.length, format.signature, format.length) == 0) {
            return format.decoder;
        }
    }
    return nullptr;
}

// A decoder for the picture in stream. Known formats get theirs made
// directly: letting WIC find one looks through every registered decoder,
// which under Wine took longer than decoding the login window's pictures.
HRESULT CreateDecoder(IWICImagingFactory* factory, IWICStream* stream, const std::string& data,
                      IWICBitmapDecoder** decoder) {
    const CLSID* known = DecoderForSignature(data);
    if (!known) {
        return factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand,
                                                decoder);
    }
    HRESULT result = CoCreateInstance(*known, nullptr, CLSCTX_INPROC_SERVER, IID_IWICBitmapDecoder,
                                      reinterpret_cast<void**>(decoder));
    if (FAILED(result)) return result;
    result = (*decoder)->Initialize(stream, WICDecodeMetadataCacheOnDemand);
    if (FAILED(result)) {
        (*decoder)->Release();
        *decoder = nullptr;
    }
    return result;
}

// WIC's factory and a decoder over |data|, which must outlive them; false
// when the data is not a picture WIC decodes.
bool OpenDecoder(const std::string& data, IWICImagingFactory** factory, IWICStream** stream,
                 IWICBitmapDecoder** decoder, GUID& format, UINT& frameCount) {
    return !data.empty() && data.size() <= MAXDWORD &&
           SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IWICImagingFactory, reinterpret_cast<void**>(factory))) &&
           SUCCEEDED((*factory)->CreateStream(stream)) &&
           SUCCEEDED((*stream)->InitializeFromMemory(
               reinterpret_cast<BYTE*>(const_cast<char*>(data.data())),
               static_cast<DWORD>(data.size()))) &&
           SUCCEEDED(CreateDecoder(*factory, *stream, data, decoder)) &&
           SUCCEEDED((*decoder)->GetContainerFormat(&format)) &&
           SUCCEEDED((*decoder)->GetFrameCount(&frameCount)) && frameCount > 0;
}

}  // namespace

Image::Image(int width, int height, std::vector<Frame> frames, size_t sourceFrames)
    : width_(width), height_(height), frames_(std::move(frames)), sourceFrames_(sourceFrames) {}

Image::~Image() {
    for (const Frame& frame : frames_) DeleteObject(frame.bitmap);
}

std::shared_ptr<Image> DecodeImage(const std::string& data, ImageFrames frames) {
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    GUID format{};
    UINT frameCount = 0;
    if (!OpenDecoder(data, &factory, &stream, &decoder, format, frameCount)) return nullptr;
    if (IsEqualGUID(format, GUID_ContainerFormatGif)) {
        return DecodeGif(factory.get(), decoder.get(), frameCount,
                         frames == ImageFrames::kFirst ? 1 : frameCount);
    }
    return DecodeStill(factory.get(), decoder.get(), frameCount);
}

struct AnimationPlayer::Decoding {
    std::string data;  // what the stream reads, so released after it
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    std::unique_ptr<GifComposer> composer;
};

std::unique_ptr<AnimationPlayer> AnimationPlayer::Open(std::string data) {
    auto decoding = std::make_unique<Decoding>();
    decoding->data = std::move(data);
    GUID format{};
    UINT frameCount = 0;
    if (!OpenDecoder(decoding->data, &decoding->factory, &decoding->stream, &decoding->decoder,
                     format, frameCount) ||
        !IsEqualGUID(format, GUID_ContainerFormatGif)) {
        return nullptr;
    }
    std::unique_ptr<AnimationPlayer> player(new AnimationPlayer(std::move(decoding), frameCount));
    if (!player->Compose(0)) return nullptr;
    return player;
}

AnimationPlayer::AnimationPlayer(std::unique_ptr<Decoding> decoding, size_t frameCount)
    : decoding_(std::move(decoding)), frameCount_(frameCount) {}

AnimationPlayer::~AnimationPlayer() {
    if (bitmap_) DeleteObject(bitmap_);
}

bool AnimationPlayer::Next() { return Compose(index_ + 1 < frameCount_ ? index_ + 1 : 0); }

bool AnimationPlayer::Compose(size_t index) {
    // Frames build on the ones before them: the first starts a new canvas.
    if (index == 0) decoding_->composer = std::make_unique<GifComposer>(decoding_->decoder.get());
    ComPtr<IWICBitmapFrameDecode> frame;
    UINT delayMs = 0;
    GifComposer& composer = *decoding_->composer;
    if (FAILED(decoding_->decoder->GetFrame(static_cast<UINT>(index), &frame)) ||
        !composer.Add(decoding_->factory.get(), frame.get(), delayMs)) {
        return false;
    }
    if (!bitmap_) {
        bitmap_ = CreateDibSection32(nullptr, composer.Width(), composer.Height(), &bits_);
        if (!bitmap_) return false;
        width_ = composer.Width();
        height_ = composer.Height();
    }
    std::memcpy(bits_, composer.Canvas().data(), composer.Canvas().size() * sizeof(uint32_t));
    GdiFlush();
    index_ = index;
    delayMs_ = delayMs;
    return true;
}

std::shared_ptr<Image> LoadPackageImage(const std::wstring& name, ImageFrames frames) {
    static std::map<std::wstring, std::shared_ptr<Image>> cache;
    auto cached = cache.find(name);
    if (cached != cache.end()) return cached->second;
    std::string data;
    std::shared_ptr<Image> image =
        ReadPackageFile(name, data) ? DecodeImage(data, frames) : nullptr;
    if (image && image->Frames().size() == image->SourceFrameCount()) cache[name] = image;
    return image;
}

}  // namespace skin
