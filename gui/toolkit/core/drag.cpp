#include "gui/toolkit/core/drag.h"

#include <cmath>

#include "gui/toolkit/core/clock.h"

namespace {

constexpr double kMillisecondsPerSecond = 1000;
constexpr int32_t kLongestDragWithoutFling = 10;
constexpr double kDeceleration = 1400;  // pixels per second squared
constexpr double kShortestFlingSeconds = 0.5;

double SecondsToStop(double velocity) {
  return std::abs(velocity) / kDeceleration;
}

int32_t GlideDistance(double velocity) {
  return static_cast<int32_t>(velocity * SecondsToStop(velocity) / 2);
}

}  // namespace

DragBehavior::~DragBehavior() {
  DragBehavior::OnDragEnd();
}

void DragBehavior::SetLimits(DragRange horizontal, DragRange vertical) {
  horizontal_ = horizontal;
  vertical_ = vertical;
}

void DragBehavior::OnDragBegin() {
  active_ = true;
  start_pointer_ = CDesktop::GetInstance().GetPointerPosition();
  CDesktop::GetInstance().AddPointerListener(*this);
}

void DragBehavior::OnDragEnd() {
  if (std::exchange(active_, false)) CDesktop::GetInstance().RemovePointerListener(*this);
}

void DragBehavior::Apply(void (CView::*set_horizontal)(int32_t), void (CView::*set_vertical)(int32_t),
                         gfx::Point value) {
  if (!target_) return;
  if (axes_ != DragAxes::Vertical) (target_.Get()->*set_horizontal)(horizontal_.Clamp(value.X));
  if (axes_ != DragAxes::Horizontal) (target_.Get()->*set_vertical)(vertical_.Clamp(value.Y));
}

void CDragHelper::OnDragBegin() {
  if (!target_) return;
  DragBehavior::OnDragBegin();
  start_on_screen_ = {target_->GetAbsoluteX(), target_->GetAbsoluteY()};
}

// Reckoned on the screen, because the parent may scroll during the drag.
void CDragHelper::OnPointerMove(gfx::Point position) {
  if (!target_) return;
  const int32_t dx = position.X - start_pointer_.X;
  int32_t dy = position.Y - start_pointer_.Y;
  if (thumb_track_ > 0) dy = static_cast<int32_t>(-int64_t{dy} * target_->GetHeight() / thumb_track_);
  MoveTarget({target_->GetX() + start_on_screen_.X + dx - target_->GetAbsoluteX(),
              target_->GetY() + start_on_screen_.Y + dy - target_->GetAbsoluteY()});
}

void CDragTracker::OnDragBegin() {
  if (!target_) return;
  DragBehavior::OnDragBegin();
  start_size_ = {target_->GetWidth(), target_->GetHeight()};
}

void CDragTracker::OnPointerMove(gfx::Point position) {
  Apply(&CView::SetWidth, &CView::SetHeight,
        {start_size_.X + position.X - start_pointer_.X, start_size_.Y + position.Y - start_pointer_.Y});
}

CKineticScroller::CKineticScroller(CView& target, DragAxes axes)
    : CDragHelper(target, axes), fling_(0, EaseQuadratic, [this](double progress) {
        MoveTarget({Interpolate(fling_start_.X, fling_end_.X, progress),
                    Interpolate(fling_start_.Y, fling_end_.Y, progress)});
      }) {}

void CKineticScroller::OnDragBegin() {
  StopFling();
  CDragHelper::OnDragBegin();
  sample_count_ = 0;
  last_pointer_ = start_pointer_;
  last_time_ms_ = NowInMilliseconds();
}

void CKineticScroller::OnPointerMove(gfx::Point position) {
  CDragHelper::OnPointerMove(position);
  const uint64_t now = NowInMilliseconds();
  const double seconds = static_cast<double>(std::max<uint64_t>(now - std::exchange(last_time_ms_, now), 1)) /
                         kMillisecondsPerSecond;
  const gfx::Point previous = std::exchange(last_pointer_, position);
  samples_[sample_count_++ % samples_.size()] = {(position.X - previous.X) / seconds,
                                                 (position.Y - previous.Y) / seconds};
}

CKineticScroller::Velocity CKineticScroller::AverageVelocity() const {
  const int32_t distance =
      std::max(std::abs(last_pointer_.X - start_pointer_.X), std::abs(last_pointer_.Y - start_pointer_.Y));
  if (sample_count_ < samples_.size() || distance <= kLongestDragWithoutFling) return {};
  Velocity sum;
  for (const Velocity& sample : samples_) {
    if (axes_ != DragAxes::Vertical) sum.X += sample.X;
    if (axes_ != DragAxes::Horizontal) sum.Y += sample.Y;
  }
  const auto count = static_cast<double>(samples_.size());
  return {sum.X / count, sum.Y / count};
}

void CKineticScroller::OnDragEnd() {
  if (!IsActive()) return;
  CDragHelper::OnDragEnd();
  const auto [x, y] = AverageVelocity();
  // Content that was moved by its thumb stays where it was put.
  if (!target_ || HoldsThumb() || (std::abs(x) < 1 && std::abs(y) < 1)) return;
  fling_start_ = {target_->GetX(), target_->GetY()};
  fling_end_ = {fling_start_.X + GlideDistance(x), fling_start_.Y + GlideDistance(y)};
  fling_.SetDuration(static_cast<uint32_t>(
      std::max({SecondsToStop(x), SecondsToStop(y), kShortestFlingSeconds}) * kMillisecondsPerSecond));
  fling_.Start();
}
