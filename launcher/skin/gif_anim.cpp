#include "skin/gif_anim.h"

#include "skin/canvas.h"
#include "skin/image.h"
#include "skin/skin_package.h"

#include <string>

namespace skin {

void GifAnim::SetAttribute(const std::wstring& name, const std::wstring& value) {
    if (name == L"autoplay") {
        autoPlay_ = ParseBool(value);
    } else if (name == L"autosize") {
        autoSize_ = ParseBool(value);
    } else {
        Control::SetAttribute(name, value);
    }
}

void GifAnim::SetAutoPlay(bool autoPlay) {
    autoPlay_ = autoPlay;
    Play();
}

GifAnim::GifAnim() = default;
GifAnim::~GifAnim() = default;

size_t GifAnim::FrameCount() const {
    if (player_) return player_->FrameCount();
    return image_ ? image_->SourceFrameCount() : 0;
}

size_t GifAnim::CurrentFrame() const { return player_ ? player_->Index() : 0; }

void GifAnim::OnAttached() {
    Load();
    Play();
}

void GifAnim::Load() {
    // The first frame is all the first picture needs; the others are decoded
    // one at a time as the animation moves on.
    player_.reset();
    image_ = bkImage_.empty() ? nullptr : LoadPackageImage(bkImage_, ImageFrames::kFirst);
    if (image_ && autoSize_) {
        fixedWidth_ = image_->Width();
        fixedHeight_ = image_->Height();
    }
}

void GifAnim::Play() {
    if (playing_ || !autoPlay_ || !host_ || FrameCount() < 2) return;
    playing_ = true;
    host_->StartTimer(this, player_ ? player_->DelayMs() : image_->Frames().front().delayMs);
}

void GifAnim::OnTimer() {
    if (!autoPlay_ || (!image_ && !player_)) {
        playing_ = false;
        return;
    }
    if (!player_) {
        std::string data;
        if (ReadPackageFile(bkImage_, data)) player_ = AnimationPlayer::Open(std::move(data));
        if (!player_) {
            playing_ = false;
            return;
        }
        image_.reset();
    }
    if (!player_->Next()) {
        playing_ = false;
        return;
    }
    Invalidate();
    host_->StartTimer(this, player_->DelayMs());
}

void GifAnim::PaintContent(Canvas& canvas) {
    if (bkColor_ >> 24) canvas.FillColor(rect_, bkColor_);
    if (player_) {
        canvas.DrawBitmap(player_->Bitmap(), player_->Width(), player_->Height(), rect_);
    } else if (image_) {
        canvas.DrawBitmap(image_->Frames().front().bitmap, image_->Width(), image_->Height(),
                          rect_);
    }
}

}  // namespace skin
