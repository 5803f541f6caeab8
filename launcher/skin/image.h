#pragma once

#include <windows.h>

#include <cstdint>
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

// An animated GIF played frame by frame: it holds the decoder and the frame
// shown, one bitmap, where a decoded Image holds every composed frame. Made,
// used and destroyed on one thread with COM initialised.
class AnimationPlayer {
  public:
    // The player at the first frame; null when |data| is not a GIF that
    // decodes.
    static std::unique_ptr<AnimationPlayer> Open(std::string data);
    ~AnimationPlayer();
    AnimationPlayer(const AnimationPlayer&) = delete;
    AnimationPlayer& operator=(const AnimationPlayer&) = delete;

    // Moves on to the next frame, from the last back to the first; false
    // (and the frame shown stays) when that frame cannot be decoded.
    bool Next();

    size_t FrameCount() const { return frameCount_; }
    size_t Index() const { return index_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The frame shown, composed over the ones before it as in an Image.
    HBITMAP Bitmap() const { return bitmap_; }
    UINT DelayMs() const { return delayMs_; }

  private:
    struct Decoding;
    AnimationPlayer(std::unique_ptr<Decoding> decoding, size_t frameCount);
    bool Compose(size_t index);

    std::unique_ptr<Decoding> decoding_;
    size_t frameCount_;
    size_t index_ = 0;
    int width_ = 0;
    int height_ = 0;
    HBITMAP bitmap_ = nullptr;  // owned: deleted by the destructor
    uint32_t* bits_ = nullptr;  // bitmap_'s pixels
    UINT delayMs_ = 0;
};

// The image of that name in the skin package, decoded once and shared.
// kFirst gives the whole image when it is already decoded.
std::shared_ptr<Image> LoadPackageImage(const std::wstring& name,
                                        ImageFrames frames = ImageFrames::kAll);

}  // namespace skin
