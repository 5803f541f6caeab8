// The view's picture decoder against WIC's own conversion of the same
// pictures to 32-bit BGRA, pixel for pixel.
#include "view/view_frame.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <wincodec.h>
#include <wincrypt.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

using cef_standin::ViewFrame;
using cef_standin::ViewFrameDecoder;

class ViewFrameTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
        ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr,
                                               CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory_))));
    }
    void TearDown() override {
        if (factory_) factory_->Release();
        CoUninitialize();
    }

    // |width| x |height| 24-bit BGR pixels where every channel changes from
    // pixel to pixel, encoded in |container|; the file's bytes.
    std::vector<BYTE> Encode(REFGUID container, UINT width, UINT height) {
        std::vector<BYTE> bgr(static_cast<size_t>(width) * 3 * height);
        for (size_t i = 0; i < bgr.size(); ++i) bgr[i] = static_cast<BYTE>(i * 37 + (i % 3) * 80);
        IStream* stream = nullptr;
        IWICBitmapEncoder* encoder = nullptr;
        IWICBitmapFrameEncode* frame = nullptr;
        WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
        std::vector<BYTE> bytes;
        if (SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)) &&
            SUCCEEDED(factory_->CreateEncoder(container, nullptr, &encoder)) &&
            SUCCEEDED(encoder->Initialize(stream, WICBitmapEncoderNoCache)) &&
            SUCCEEDED(encoder->CreateNewFrame(&frame, nullptr)) &&
            SUCCEEDED(frame->Initialize(nullptr)) && SUCCEEDED(frame->SetSize(width, height)) &&
            SUCCEEDED(frame->SetPixelFormat(&format)) &&
            IsEqualGUID(format, GUID_WICPixelFormat24bppBGR) &&
            SUCCEEDED(
                frame->WritePixels(height, width * 3, static_cast<UINT>(bgr.size()), bgr.data())) &&
            SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit())) {
            HGLOBAL memory = nullptr;
            GetHGlobalFromStream(stream, &memory);
            STATSTG stat{};
            stream->Stat(&stat, STATFLAG_NONAME);
            const BYTE* data = static_cast<const BYTE*>(GlobalLock(memory));
            bytes.assign(data, data + stat.cbSize.QuadPart);
            GlobalUnlock(memory);
        }
        if (frame) frame->Release();
        if (encoder) encoder->Release();
        if (stream) stream->Release();
        return bytes;
    }

    // WIC's own decoding of |bytes| converted to 32-bit BGRA, top row first.
    std::vector<BYTE> Reference(const std::vector<BYTE>& bytes, UINT& width, UINT& height) {
        IWICStream* stream = nullptr;
        IWICBitmapDecoder* decoder = nullptr;
        IWICBitmapFrameDecode* frame = nullptr;
        IWICBitmapSource* converted = nullptr;
        std::vector<BYTE> pixels;
        if (SUCCEEDED(factory_->CreateStream(&stream)) &&
            SUCCEEDED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()),
                                                   static_cast<DWORD>(bytes.size()))) &&
            SUCCEEDED(factory_->CreateDecoderFromStream(
                stream, nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) &&
            SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(frame->GetSize(&width, &height)) &&
            SUCCEEDED(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, frame, &converted))) {
            pixels.resize(static_cast<size_t>(width) * 4 * height);
            if (FAILED(converted->CopyPixels(nullptr, width * 4, static_cast<UINT>(pixels.size()),
                                             pixels.data()))) {
                pixels.clear();
            }
        }
        if (converted) converted->Release();
        if (frame) frame->Release();
        if (decoder) decoder->Release();
        if (stream) stream->Release();
        return pixels;
    }

    IWICImagingFactory* factory_ = nullptr;
};

std::string Base64(const std::vector<BYTE>& bytes) {
    DWORD size = 0;
    const DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
    CryptBinaryToStringA(bytes.data(), static_cast<DWORD>(bytes.size()), flags, nullptr, &size);
    std::string text(size, '\0');
    CryptBinaryToStringA(bytes.data(), static_cast<DWORD>(bytes.size()), flags, &text[0], &size);
    text.resize(size);
    return text;
}

TEST_F(ViewFrameTest, DecodesAsWicConvertsToBgra) {
    struct Case {
        const char* name;
        GUID container;
        UINT width;
        UINT height;
    };
    // The JPEG sizes have pixel counts of 0, 1 and 3 past a multiple of four;
    // PNG takes the general converter.
    const Case cases[] = {
        {"jpeg 8x4", GUID_ContainerFormatJpeg, 8, 4},
        {"jpeg 7x3", GUID_ContainerFormatJpeg, 7, 3},
        {"jpeg 5x3", GUID_ContainerFormatJpeg, 5, 3},
        {"png 5x3", GUID_ContainerFormatPng, 5, 3},
    };
    ViewFrameDecoder decoder;
    ViewFrame frame;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<BYTE> bytes = Encode(c.container, c.width, c.height);
        ASSERT_FALSE(bytes.empty());
        UINT width = 0;
        UINT height = 0;
        const std::vector<BYTE> expected = Reference(bytes, width, height);
        ASSERT_EQ(expected.size(), static_cast<size_t>(c.width) * 4 * c.height);
        ASSERT_TRUE(decoder.Decode(Base64(bytes), frame));
        EXPECT_EQ(frame.width, static_cast<int>(c.width));
        EXPECT_EQ(frame.height, static_cast<int>(c.height));
        ASSERT_EQ(frame.pixels.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(frame.pixels[i], expected[i]) << "pixel " << i / 4 << " byte " << i % 4;
        }
    }
}

TEST_F(ViewFrameTest, RefusesWhatIsNoPicture) {
    ViewFrameDecoder decoder;
    ViewFrame frame;
    for (const char* text : {"", "not base64 at all!", "AAAAAAAAAAAA"}) {
        EXPECT_FALSE(decoder.Decode(text, frame)) << text;
    }
}

}  // namespace
