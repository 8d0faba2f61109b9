#include "gui/toolkit/widgets/animated_image.h"

#include "generated/pictures.h"

namespace {

constexpr uint32_t kInitialPeriodMs = 50;
constexpr uint32_t kFastPeriodMs = 33;
constexpr uint32_t kMediumPeriodMs = 62;
constexpr uint32_t kSlowPeriodMs = 500;

// The ids of a loop's pictures run downwards, to the one that has the name.
struct Loop {
  uint16_t LowestId;
  uint16_t Length;
};
constexpr Loop kShortLoop{IMG_FAN_SHORT_LOOP, 6};
constexpr Loop kLongLoop{IMG_FAN_LONG_LOOP, 10};

}  // namespace

CAnimatedImage::CAnimatedImage(CView& parent)
    : CControl(parent), frame_animation_(kInitialPeriodMs, EaseLinear, {}, [this] { ShowNextFrame(); }) {
  frame_animation_.SetRepeat(true);
  GetView().SetNeedsSurface(true);
}

void CAnimatedImage::SetMode(AnimationMode mode) {
  if (mode == AnimationMode::ShortLoop || mode == AnimationMode::LongLoop) {
    long_loop_ = mode == AnimationMode::LongLoop;
  }
  if (mode == AnimationMode::Slow) {
    frame_animation_.SetDuration(kSlowPeriodMs);
  } else {
    frame_animation_.SetDuration(mode == AnimationMode::Medium ? kMediumPeriodMs : kFastPeriodMs);
  }
}

void CAnimatedImage::SetRunning(bool running) {
  if (running) {
    frame_animation_.Start();
  } else {
    frame_animation_.Stop();
  }
  GetView().Invalidate();
}

void CAnimatedImage::SetStillPicture(const Picture& picture) {
  still_picture_ = picture;
  GetView().Invalidate();
}

Picture CAnimatedImage::GetShownPicture() const {
  if (still_picture_) return still_picture_;
  const Loop& loop = long_loop_ ? kLongLoop : kShortLoop;
  return static_cast<uint16_t>(loop.LowestId + loop.Length - 1 - frame_ % loop.Length);
}

void CAnimatedImage::ShowNextFrame() {
  frame_ = static_cast<uint16_t>((frame_ + 1) % (long_loop_ ? kLongLoop : kShortLoop).Length);
  GetView().Invalidate();
}

void CAnimatedImage::Draw(gfx::Canvas& canvas) {
  CControl::Draw(canvas);
  DrawPicture(canvas, GetShownPicture(), {0, 0, GetView().GetWidth(), GetView().GetHeight()});
}
