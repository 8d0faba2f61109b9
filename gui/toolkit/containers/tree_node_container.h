// One node of a collapsible tree inside a vertical list: a header with an expander, a title and an arrow that
// activates it, and below that its children, indented. It is as wide as its parent, less one indent.
#pragma once

#include "gui/toolkit/containers/vertical_list_container.h"
#include "gui/toolkit/core/text_view.h"

inline constexpr CLASS_DESCRIPTOR gTreeNodeContainerClass{u"CTreeNodeContainer"};

class CTreeLayout;

class CTreeNodeContainer : public CContainer {
 public:
  explicit CTreeNodeContainer(CView& parent);

  bool IsExpanded() const { return expanded_; }
  void Expand() { SetExpanded(true); }
  void Collapse() { SetExpanded(false); }

  void ApplyAttributes(const AttributeList& attributes) override;
  void SetValue(ItemValue value) override;
  // Also collapses the node. A node that is not usable is hidden.
  void SetState(ControlState state) override;
  void RefreshStateColours() override;
  CView& GetContentView() override { return children_; }
  void OnActivate() override { ReportIfAble({CONTROL_EVENT_ACTIVATE, RowAction::Indicator}); }

  void OnClick(const PointerEvent& event) override;
  void OnMiddleButton(const PointerEvent&) override {}
  void OnPointerHover(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  bool OnKey(ENGINE_ACTION action) override;
  void OnFocus() override;
  void OnBlur() override;
  void OnEvent(GUI_EVENT_CODE code) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void SetExpanded(bool expanded);
  CTreeNodeContainer* FindParentNode() const;
  CVerticalListContainer* FindList() const;
  CTreeNodeContainer* FindOpenChild(Direction direction) const;
  CTreeNodeContainer* FindPreviousNode() const;
  CTreeNodeContainer* FindNextNode() const;
  CView* FindNode(Direction direction) const;
  void MoveByPage(Direction direction);

  // Views of their own, because a surface for the whole node would be as tall as all its children.
  CView& header_;
  CView& expander_;
  CView& arrow_;
  CView& children_;  // the title, then the child widgets
  CTextView& title_;
  CTreeLayout* layout_;
  Picture expanded_icon_;
  Picture collapsed_icon_;
  Picture arrow_icon_;
  Picture arrow_hover_icon_;
  bool expandable_ = false;
  bool expanded_ = false;
  bool over_arrow_ = false;
};
