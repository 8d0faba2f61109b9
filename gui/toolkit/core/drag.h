// The three things that dragging can do to a view: move it, resize it, and scroll it with a fling. Each
// follows the pointer from OnDragBegin to OnDragEnd or its own destruction.
#pragma once

#include "gui/toolkit/core/view.h"

enum class DragAxes { Horizontal, Vertical, Both };

class DragBehavior {
 public:
  virtual ~DragBehavior() = default;
  virtual void OnDragBegin() = 0;
  virtual void OnDragEnd() = 0;
};

class CDragHelper : public DragBehavior {
 public:
  CDragHelper(CView& target, DragAxes axes);
  ~CDragHelper() override;

  void OnDragBegin() override;
  void OnDragEnd() override;
  bool IsActive() const;
};

class CDragTracker : public DragBehavior {
 public:
  CDragTracker(CView& target, DragAxes axes);
  ~CDragTracker() override;

  void OnDragBegin() override;
  void OnDragEnd() override;
};

class CKineticScroller : public DragBehavior {
 public:
  CKineticScroller(CView& target, DragAxes axes);
  ~CKineticScroller() override;

  void OnDragBegin() override;
  void OnDragEnd() override;
};
