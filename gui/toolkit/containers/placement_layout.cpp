#include "gui/toolkit/containers/placement_layout.h"

#include <algorithm>

namespace {

// When placing from the bottom right.
constexpr int32_t kRightMargin = 10;
constexpr int32_t kLeftwardGap = 15;

gfx::Rect PlaceOf(const CView& child) {
  return {child.GetX(), child.GetY(), child.GetWidth(), child.GetHeight()};
}

}  // namespace

void CPlacementLayout::Layout(CView& view) {
  std::vector<gfx::Rect> taken;
  taken.reserve(items_.size());
  for (const CView* child : items_) {
    if (child->GetNoParentRelayout()) taken.push_back(PlaceOf(*child));
  }
  for (size_t count = 0; count < items_.size(); ++count) {
    CView& child = *items_[settings_.FromBottomRight ? items_.size() - 1 - count : count];
    if (child.GetNoParentRelayout()) continue;
    taken.push_back(FindPlace(view, child, taken));
    child.SetPosition(taken.back().X, taken.back().Y);
  }
  on_measured_(MeasureContent());
}

gfx::Rect CPlacementLayout::FindPlace(const CView& view, const CView& child,
                                      const std::vector<gfx::Rect>& taken) const {
  const bool leftwards = settings_.FromBottomRight;
  gfx::Rect place{settings_.Margin.X, settings_.Margin.Y, child.GetWidth(), child.GetHeight()};
  if (leftwards) {
    place.X = view.GetWidth() - kRightMargin - place.Width;
    place.Y = view.GetHeight() - place.Height;
  }
  for (;;) {
    const auto other =
        std::ranges::find_if(taken, [&](const gfx::Rect& rect) { return rect.Intersects(place); });
    if (other == taken.end()) return place;
    // Negative gaps would keep the search from ever leaving `other`.
    place.X =
        leftwards ? other->X - place.Width - kLeftwardGap : other->Right() + std::max(settings_.Gap.X, 0);
    if (leftwards ? place.X < 0 : place.Right() > view.GetWidth()) {
      place.X = settings_.Margin.X;
      place.Y = other->Bottom() + std::max(settings_.Gap.Y, 0);
    }
  }
}

// Only the children before the first hidden one count.
int32_t CPlacementLayout::MeasureContent() const {
  int32_t top = INT32_MAX;
  int32_t bottom = INT32_MIN;
  for (const CView* child : items_) {
    if (!child->IsVisible()) break;
    top = std::min(top, child->GetY());
    bottom = std::max(bottom, child->GetY() + child->GetHeight());
  }
  return bottom > top ? bottom - top + 2 * settings_.Margin.Y : 0;
}
