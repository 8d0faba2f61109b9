// A scrolling column of widgets that keeps the focused one in sight.
#pragma once

#include "gui/toolkit/containers/container.h"
#include "gui/toolkit/containers/stack_layout.h"

inline constexpr CLASS_DESCRIPTOR gVerticalListContainerClass{u"CVerticalListContainer"};

class CVerticalListContainer : public CScrollingContainer {
 public:
  explicit CVerticalListContainer(CView& parent);

  // Shows the end of the list. Its last item becomes the one that the focus returns to, without keeping it.
  void ScrollToEnd();
  // Scrolls at once, and no further than needed, to show the top `height` pixels of a descendant.
  void ShowTopOf(const CView& view, int32_t height);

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

  CStackLayout* layout_;
};
