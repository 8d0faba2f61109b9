// The three things that dragging can do to a view: move it, resize it, and scroll it with a fling. Each
// follows the pointer from OnDragBegin to OnDragEnd or its own destruction.
#pragma once

#include <array>

#include "gui/toolkit/core/animation.h"
#include "gui/toolkit/core/desktop.h"

enum class DragAxes { Horizontal, Vertical, Both };

// Of a position in the parent, or of a size. Where the two contradict each other the maximum holds.
struct DragRange {
  int32_t Minimum = INT32_MIN;
  int32_t Maximum = INT32_MAX;

  int32_t Clamp(int32_t value) const { return std::min(std::max(value, Minimum), Maximum); }
};

class DragBehavior : protected CPointerListener {
 public:
  virtual ~DragBehavior();

  virtual void OnDragBegin();
  virtual void OnDragEnd();
  bool IsActive() const { return active_; }

  void SetTarget(CView& target) { target_ = &target; }
  void SetLimits(DragRange horizontal, DragRange vertical);

 protected:
  DragBehavior(CView& target, DragAxes axes) : target_(&target), axes_(axes) {}

  // Gives the target a position or a size, within the limits and along the axes.
  void Apply(void (CView::*set_horizontal)(int32_t), void (CView::*set_vertical)(int32_t), gfx::Point value);

  Weak<CView> target_;
  DragAxes axes_;
  gfx::Point start_pointer_;

 private:
  DragRange horizontal_;
  DragRange vertical_;
  bool active_ = false;
};

class CDragHelper : public DragBehavior {
 public:
  CDragHelper(CView& target, DragAxes axes) : DragBehavior(target, axes) {}

  void OnDragBegin() override;

  // The pointer holds a scroll bar's thumb: the target moves against it, by its whole height over `track`
  // pixels. 0 ends that.
  void SetThumbTrack(int32_t track) { thumb_track_ = track; }

 protected:
  void OnPointerMove(gfx::Point position) override;
  bool HoldsThumb() const { return thumb_track_ > 0; }
  void MoveTarget(gfx::Point position) { Apply(&CView::SetX, &CView::SetY, position); }

 private:
  gfx::Point start_on_screen_;
  int32_t thumb_track_ = 0;
};

class CDragTracker : public DragBehavior {
 public:
  CDragTracker(CView& target, DragAxes axes) : DragBehavior(target, axes) {}

  void OnDragBegin() override;

 private:
  void OnPointerMove(gfx::Point position) override;

  gfx::Point start_size_;
};

// After a fast drag the target glides on and slows down.
class CKineticScroller : public CDragHelper {
 public:
  CKineticScroller(CView& target, DragAxes axes);

  void OnDragBegin() override;
  void OnDragEnd() override;
  void StopFling() { fling_.Stop(); }

 private:
  // Pixels per second.
  struct Velocity {
    double X = 0;
    double Y = 0;
  };

  void OnPointerMove(gfx::Point position) override;
  Velocity AverageVelocity() const;

  std::array<Velocity, 5> samples_;
  size_t sample_count_ = 0;
  gfx::Point last_pointer_;
  uint64_t last_time_ms_ = 0;

  CAnimation fling_;
  gfx::Point fling_start_;
  gfx::Point fling_end_;
};
