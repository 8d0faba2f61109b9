// What all containers share: they remember which child holds the focus, and move it to that child's
// neighbours.
#pragma once

#include "gui/toolkit/containers/axis.h"
#include "gui/toolkit/containers/scroll_bar.h"
#include "gui/toolkit/widgets/control.h"

enum class Direction { Previous, Next };

// Left and Up lead to the previous child, Right and Down to the next; other keys give nothing.
std::optional<Direction> DirectionOf(ENGINE_ACTION action);
// Tab leads to the next, Shift+Tab to the previous; other keys give nothing.
std::optional<Direction> TabDirectionOf(ENGINE_ACTION action);

// False for null.
bool IsKind(const CView* view, const CLASS_DESCRIPTOR& kind);

class CContainer : public CControl {
 protected:
  using CControl::CControl;

  // The answer to GUI_EVENT_FOCUS_GAINED: notes the child, and passes the event on as the container's own.
  void RememberFocusedChild();

  // The nearest view that can take the focus, beyond the remembered child. Null without one.
  CView* FindNeighbor(Direction direction) const;
  // The same, searching all children from the first or from the last.
  CView* FindFromEnd(Direction direction);
  // False for null.
  static bool GiveFocus(CView* view);
  static CView* FindFocusItem(FocusDirection direction);
};

// A container whose children lie on a panel that scrolls.
class CScrollingContainer : public CContainer {
 public:
  CView& GetContentView() override { return panel_; }
  const CScrollBar& GetScrollBar() const { return scroll_bar_; }

  void OnWidthChanged() override;
  void OnHeightChanged() override;

 protected:
  CScrollingContainer(CView& parent, DragAxes axes);

  // Scrolls only if the child reaches beyond that edge.
  void Reveal(const CView& child, Orientation axis, Edge edge);
  void ScrollTo(const CView& child, Orientation axis, Edge edge);
  // Home and End for containers that go by the focus chain. False when it has no enabled item.
  bool FocusEndOfChain(Orientation axis, Edge edge);
  void StopMoving();

  CScrollBar& scroll_bar_;
  CView& panel_;
};
