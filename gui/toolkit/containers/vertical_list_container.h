// A scrolling column of widgets that keeps the focused one in sight. Its owner may build the widgets of a
// long column only as they come near the visible part: placeholders hold the others' places until then.
#pragma once

#include <functional>

#include "gui/toolkit/containers/container.h"
#include "gui/toolkit/containers/stack_layout.h"
#include "gui/toolkit/core/timer.h"

inline constexpr CLASS_DESCRIPTOR gVerticalListContainerClass{u"CVerticalListContainer"};

class CVerticalListContainer : public CScrollingContainer {
 public:
  explicit CVerticalListContainer(CView& parent);

  // Shows the end of the list. Its last item becomes the one that the focus returns to, without keeping it.
  void ScrollToEnd();
  // Scrolls at once, and no further than needed, to show the top `height` pixels of a descendant.
  void ShowTopOf(const CView& view, int32_t height);

  // Asked, with the top and bottom of a stretch of the column in the coordinates of its items, to put the
  // items there in place of their placeholders; before the column moves in the keyboard's hands, and after
  // any scroll.
  using RowSource = std::function<void(int32_t top, int32_t bottom)>;
  void SetRowSource(RowSource source);
  // The replacement, already in the column, takes the place of the item, which goes: a row in place of its
  // placeholder, or a placeholder in place of a row that has scrolled far away.
  void ReplaceItem(CView& item, CView& replacement);
  // Two items change places, in the column and in the focus order: a row that has scrolled far away goes
  // where a placeholder held the place of a row that is wanted, and the placeholder where the row was.
  void SwapItems(CView& first, CView& second);
  // Whether an item lies within a few heights of the list of what is shown, or of where a scroll is taking
  // it; while the rows at an end are asked for before a jump there, whether it is shown.
  bool IsNearSight(const CView& item) const;
  // While a scroll moves the items, or is about to, which are then left where they are until it ends.
  bool IsScrolling() const;

  void ApplyAttributes(const AttributeList& attributes) override;
  bool OnKey(ENGINE_ACTION action) override;
  void OnEvent(GUI_EVENT_CODE code) override;

 private:
  void Step(Direction direction);
  // Returns the view that should take the focus there.
  CView* ScrollToEdge(Edge edge);
  void ScrollPage(Direction direction);
  const CView* FindChildAcross(int32_t screen_y) const;
  void ShowFocusedView();
  // The visible stretch, with `margin` stretches as high above and below it; or the one at an end.
  void AskForVisibleRows(int32_t margin = 1);
  void AskForRowsAt(Edge edge);
  void OnScrollEnded() override;

  CStackLayout* layout_;
  RowSource row_source_;
  bool jumping_ = false;
  Timer tidy_timer_;
};
