// Puts each child of a view at the first place, row by row, where it overlaps none placed before it. A child
// with NoParentRelayout stays where it is.
#pragma once

#include "gui/toolkit/containers/ordered_layout.h"

class CPlacementLayout : public COrderedLayout {
 public:
  struct Settings {
    gfx::Point Margin;
    gfx::Point Gap;
    bool FromBottomRight = false;
  };

  // `on_measured` hears the height that the children need, after every layout.
  explicit CPlacementLayout(std::function<void(int32_t)> on_measured)
      : on_measured_(std::move(on_measured)) {}

  void Configure(const Settings& settings) { settings_ = settings; }
  void Layout(CView& view) override;

 private:
  gfx::Rect FindPlace(const CView& view, const CView& child, const std::vector<gfx::Rect>& taken) const;
  int32_t MeasureContent() const;

  Settings settings_;
  std::function<void(int32_t)> on_measured_;
};
