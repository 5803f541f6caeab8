#pragma once

#include "skin/control.h"

#include <memory>

namespace skin {

class AnimationPlayer;
class Image;

// Animated GIF from "bkimage"; with autoplay it plays by itself, frame after
// frame with each frame's own delay, looping. With "autosize" it takes the
// picture's size.
class GifAnim : public Control {
  public:
    GifAnim();
    ~GifAnim() override;
    void SetAttribute(const std::wstring& name, const std::wstring& value) override;
    void SetAutoPlay(bool autoPlay);
    size_t FrameCount() const;
    size_t CurrentFrame() const;
    void OnTimer() override;

  protected:
    void OnAttached() override;
    void PaintContent(Canvas& canvas) override;

  private:
    void Load();
    void Play();

    // The first frame alone, until the animation first moves on; from then
    // the player, which holds only the frame shown.
    std::shared_ptr<Image> image_;
    std::unique_ptr<AnimationPlayer> player_;
    bool autoPlay_ = false;
    bool autoSize_ = false;
    bool playing_ = false;
};

}  // namespace skin
