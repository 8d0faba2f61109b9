// Layouts whose children the pointer can drag into another order. A dragged child changes places with a
// neighbour as soon as it covers half of it.
#pragma once

#include <map>

#include "gui/toolkit/containers/axis.h"
#include "gui/toolkit/containers/ordered_layout.h"

class CReorderLayout : public COrderedLayout {
 public:
  void AddAndLayout(CView& view, CView& child) override;
  void OnChildRemoved(CView& view, CView& child) override;

  // Lets a child change places with the visible one before (-1) or after (1) it. False when there is none.
  bool MoveChild(const CView& child, ptrdiff_t step);

 protected:
  explicit CReorderLayout(Orientation orientation) : axis_(orientation) {}

  // The nearest place to a dragged child's own at which it may be.
  virtual gfx::Point Confine(const CView& view, const CView& child) const = 0;
  virtual bool MaySwap(const CView&, const CView&) const { return true; }

  // A child that is being dragged stays under the pointer, and only notes its slot.
  void Place(CView& child, gfx::Point slot);
  gfx::Point SlotOf(const CView& child) const { return slots_.find(&child)->second.Position; }

  Axis axis_;

 private:
  struct Slot {
    gfx::Point Position;
    const CUpdateListener* Listener;
  };

  void OnChildMoved(CView& view, CView& child);
  CView* FindNeighbor(const CView& child, ptrdiff_t step) const;
  bool HasPassedNeighbor(const CView& child, ptrdiff_t step) const;

  std::map<const CView*, Slot> slots_;
};

// Left to right, in rows that wrap. Children change places only within their row.
class CFlowLayout : public CReorderLayout {
 public:
  CFlowLayout() : CReorderLayout(Orientation::Horizontal) {}

  void Configure(gfx::Point margin, gfx::Point gap);

 private:
  void Layout(CView& view) override;
  gfx::Point Confine(const CView& view, const CView& child) const override;
  bool MaySwap(const CView& one, const CView& other) const override {
    return SlotOf(one).Y == SlotOf(other).Y;
  }

  gfx::Point margin_;
  gfx::Point gap_;
};

// One column or one row. It makes its view as long as the children need.
class CPositionLayout : public CReorderLayout {
 public:
  CPositionLayout() : CReorderLayout(Orientation::Vertical) {}

  void Configure(Orientation orientation, int32_t margin, int32_t gap);

 private:
  void Layout(CView& view) override;
  gfx::Point Confine(const CView& view, const CView& child) const override;

  int32_t margin_ = 0;
  int32_t gap_ = 0;
};
