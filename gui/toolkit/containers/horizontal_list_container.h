// A scrolling row of widgets, such as the menu tabs. The focus wraps around unless told not to.
#pragma once

#include "gui/toolkit/containers/container.h"
#include "gui/toolkit/containers/stack_layout.h"

inline constexpr CLASS_DESCRIPTOR gHorizontalListContainerClass{u"CHorizontalListContainer"};

class CHorizontalListContainer : public CScrollingContainer {
 public:
  explicit CHorizontalListContainer(CView& parent);

  void ApplyAttributes(const AttributeList& attributes) override;
  bool OnKey(ENGINE_ACTION action) override;
  void OnEvent(GUI_EVENT_CODE code) override;
  void OnWidthChanged() override;

 private:
  bool Step(Direction direction);

  CStackLayout* layout_;
  bool activate_on_move_ = false;
  bool no_wrap_ = false;
};
