#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace skin {

// A decoded picture: one frame, or the composed frames of an animated GIF with
// their delays. Frames are 32-bit premultiplied BGRA DIB sections. An
// animation may hold only its first frame decoded, so it can be shown before
// the rest are.
class Image {
  public:
    struct Frame {
        HBITMAP bitmap = nullptr;
        UINT delayMs = 0;
    };

    // |sourceFrames|: how many frames the picture has, decoded or not.
    Image(int width, int height, std::vector<Frame> frames, size_t sourceFrames);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<Frame>& Frames() const { return frames_; }
    size_t SourceFrameCount() const { return sourceFrames_; }

  private:
    int width_;
    int height_;
    std::vector<Frame> frames_;
    size_t sourceFrames_;
};

enum class ImageFrames { kAll, kFirst };

// Decodes PNG, GIF (every frame, or only the first) or ICO (its largest
// picture) through WIC; the thread must have initialised COM. Null when the
// data cannot be decoded.
std::shared_ptr<Image> DecodeImage(const std::string& data, ImageFrames frames = ImageFrames::kAll);

// The image of that name in the skin package, decoded once and shared.
// kFirst gives the whole image when it is already decoded.
std::shared_ptr<Image> LoadPackageImage(const std::wstring& name,
                                        ImageFrames frames = ImageFrames::kAll);

}  // namespace skin
