// Places the visible children of a view one after the other.
#pragma once

#include <optional>

#include "gui/toolkit/containers/axis.h"
#include "gui/toolkit/containers/ordered_layout.h"

class CStackLayout : public COrderedLayout {
 public:
  explicit CStackLayout(Orientation orientation) : axis_(orientation) {}

  // These take effect with the view's next Relayout.
  void SetOrientation(Orientation orientation) { axis_ = orientation; }
  void SetSpacing(int32_t start, int32_t gap);
  // Children that reach beyond the view's parent by a little come closer, down to this gap.
  void SetLeastGap(int32_t gap) { least_gap_ = gap; }

  void Layout(CView& view) override;

 private:
  int32_t FindGap(const CView& view, const std::vector<CView*>& placed) const;

  Axis axis_;
  int32_t start_ = 0;
  int32_t gap_ = 0;
  std::optional<int32_t> least_gap_;
};
