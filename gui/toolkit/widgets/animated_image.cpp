#include "gui/toolkit/widgets/animated_image.h"

#include <utility>

#include "generated/pictures.h"
#include "gui/toolkit/core/compositor.h"
#include "platform/gfx/canvas.h"

namespace {

constexpr uint32_t kInitialPeriodMs = 50;
constexpr uint32_t kFastPeriodMs = 33;
constexpr uint32_t kMediumPeriodMs = 62;
constexpr uint32_t kSlowPeriodMs = 500;
constexpr uint32_t kSteadyPeriodMs = 250;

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

// The page sets the fan's state once a second from a reading that seldom changes: what is already so
// draws nothing.
void CAnimatedImage::SetMode(AnimationMode mode) {
  if (mode == AnimationMode::ShortLoop || mode == AnimationMode::LongLoop) {
    if (std::exchange(long_loop_, mode == AnimationMode::LongLoop) != long_loop_) GetView().Invalidate();
  }
  switch (mode) {
    case AnimationMode::Slow:
      return frame_animation_.SetDuration(kSlowPeriodMs);
    case AnimationMode::Medium:
      return frame_animation_.SetDuration(kMediumPeriodMs);
    case AnimationMode::Steady:
      return frame_animation_.SetDuration(kSteadyPeriodMs);
    default:
      return frame_animation_.SetDuration(kFastPeriodMs);
  }
}

void CAnimatedImage::SetRunning(bool running) {
  if (running == frame_animation_.IsRunning()) return;
  if (running) {
    frame_animation_.Start();
  } else {
    frame_animation_.Stop();
  }
  GetView().Invalidate();
}

void CAnimatedImage::SetStillPicture(const Picture& picture) {
  if (picture == still_picture_) return;
  still_picture_ = picture;
  GetView().Invalidate();
}

Picture CAnimatedImage::GetShownPicture() const {
  if (still_picture_) return still_picture_;
  const Loop& loop = long_loop_ ? kLongLoop : kShortLoop;
  return static_cast<uint16_t>(loop.LowestId + loop.Length - 1 - frame_ % loop.Length);
}

bool CAnimatedImage::LiesOnShownPage() const {
  const CView* page = CCompositor::GetInstance().GetPageView();
  for (const CView* view = &GetView(); view != nullptr; view = view->GetParent()) {
    if (view == page) return true;
  }
  return page == nullptr;
}

void CAnimatedImage::ShowNextFrame() {
  if (!LiesOnShownPage()) return;
  frame_ = static_cast<uint16_t>((frame_ + 1) % (long_loop_ ? kLongLoop : kShortLoop).Length);
  GetView().Invalidate();
}

const gfx::Bitmap* CAnimatedImage::FrameOnBackground(const Picture& picture) {
  const CView& view = GetView();
  const gfx::Color background = view.GetBackgroundColor();
  if (background >> 24 != 0xFF || !picture) return nullptr;
  if (std::exchange(frames_background_, background) != background) frames_.clear();
  auto frame = frames_.find(picture.Id);
  if (frame != frames_.end() && frame->second.Width() == view.GetWidth() &&
      frame->second.Height() == view.GetHeight())
    return &frame->second;
  std::optional<gfx::Bitmap> laid = gfx::Bitmap::Create(view.GetWidth(), view.GetHeight());
  if (!laid) return nullptr;
  laid->Clear(background);
  gfx::Canvas canvas(*laid);
  DrawPicture(canvas, picture, laid->Bounds());
  laid->SetOpaque(true);
  return &frames_.insert_or_assign(picture.Id, std::move(*laid)).first->second;
}

void CAnimatedImage::Draw(gfx::Canvas& canvas) {
  const Picture picture = GetShownPicture();
  if (const gfx::Bitmap* frame = FrameOnBackground(picture))
    return canvas.DrawBitmap(*frame, gfx::Point{0, 0});
  CControl::Draw(canvas);
  DrawPicture(canvas, picture, {0, 0, GetView().GetWidth(), GetView().GetHeight()});
}
