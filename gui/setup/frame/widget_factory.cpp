#include "gui/setup/frame/widget_factory.h"

#include "gui/toolkit/containers/flow_container.h"
#include "gui/toolkit/containers/horizontal_list_container.h"
#include "gui/toolkit/containers/page_container.h"
#include "gui/toolkit/containers/panel_container.h"
#include "gui/toolkit/containers/scroll_panel_container.h"
#include "gui/toolkit/containers/slide_out_container.h"
#include "gui/toolkit/containers/tree_node_container.h"
#include "gui/toolkit/containers/vertical_list_container.h"
#include "gui/toolkit/display_scale.h"
#include "gui/toolkit/widgets/animated_image.h"
#include "gui/toolkit/widgets/button.h"
#include "gui/toolkit/widgets/clock.h"
#include "gui/toolkit/widgets/date_time_field.h"
#include "gui/toolkit/widgets/drop_down_box.h"
#include "gui/toolkit/widgets/edit_box.h"
#include "gui/toolkit/widgets/fan_curve_editor.h"
#include "gui/toolkit/widgets/fan_curve_preview.h"
#include "gui/toolkit/widgets/image_box.h"
#include "gui/toolkit/widgets/image_transition.h"
#include "gui/toolkit/widgets/label.h"
#include "gui/toolkit/widgets/level_bar.h"
#include "gui/toolkit/widgets/list_box.h"
#include "gui/toolkit/widgets/separator.h"
#include "gui/toolkit/widgets/setting_item.h"
#include "gui/toolkit/widgets/slider.h"
#include "gui/toolkit/widgets/switch.h"

namespace {

template <typename Control>
CView& Make(CView& parent) {
  return Create<Control>(parent).GetView();
}

CView& MakeBareView(CView& parent) {
  CView& view = parent.CreateChild();
  view.SetSize(gScreenWidth, gScreenHeight);
  return view;
}

struct WidgetClass {
  WIDGET_TYPE Type;
  CView& (*Make)(CView& parent);
  bool TakesFocus = false;
};

constexpr bool kFocusable = true;

constexpr WidgetClass kWidgetClasses[] = {
    {WIDGET_LABEL, Make<CLabel>},
    {WIDGET_BUTTON, Make<CButton>, kFocusable},
    {WIDGET_SWITCH, Make<CSwitch>, kFocusable},
    {WIDGET_LIST_BOX, Make<CListBox>, kFocusable},
    {WIDGET_IMAGE_BOX, Make<CImageBox>},
    {WIDGET_EDIT_BOX, Make<CEditBox>, kFocusable},
    {WIDGET_BARE_VIEW, MakeBareView},
    {WIDGET_DROP_DOWN_BOX, Make<CDropDownBox>, kFocusable},
    {WIDGET_SLIDER, Make<CSlider>},
    {WIDGET_DATE_FIELD, Make<CDateField>},
    {WIDGET_TIME_FIELD, Make<CTimeField>},
    {WIDGET_LEVEL_BAR, Make<CLevelBar>},
    {WIDGET_CLICKABLE_LABEL, Make<CClickableLabel>, kFocusable},
    {WIDGET_CLOCK, Make<CClock>, kFocusable},
    {WIDGET_FAN_CURVE_PREVIEW, Make<CFanCurvePreview>},
    {WIDGET_IMAGE_TEXT_BOX, Make<CImageTextBox>},
    {WIDGET_SEPARATOR, Make<CSeparator>},
    {WIDGET_ANIMATED_IMAGE, Make<CAnimatedImage>},
    {WIDGET_IMAGE_TRANSITION, Make<CImageTransition>},
    {WIDGET_IMAGE_BUTTON, Make<CImageButton>, kFocusable},
    {WIDGET_SETTING_ITEM, Make<CSettingItem>, kFocusable},
    {WIDGET_PAGE, Make<CPageContainer>},
    {WIDGET_VERTICAL_LIST, Make<CVerticalListContainer>},
    {WIDGET_HORIZONTAL_LIST, Make<CHorizontalListContainer>},
    {WIDGET_PANEL, Make<CPanelContainer>},
    {WIDGET_SLIDE_OUT, Make<CSlideOutContainer>},
    {WIDGET_FLOW, Make<CFlowContainer>},
    {WIDGET_SCROLL_PANEL, Make<CScrollPanelContainer>},
    {WIDGET_TREE_NODE, Make<CTreeNodeContainer>, kFocusable},
    {WIDGET_FAN_CURVE_EDITOR, Make<CFanCurveEditor>},
    {WIDGET_SLIDING_PAGE, Make<CSlidingPageContainer>},
    {WIDGET_SETUP_PAGE, Make<CVemoSetupPageContainer>},
};

const WidgetClass* FindClass(WIDGET_TYPE type) {
  for (const WidgetClass& candidate : kWidgetClasses) {
    if (candidate.Type == type) return &candidate;
  }
  return nullptr;
}

}  // namespace

CView* CreateNodeWidget(WIDGET_TYPE type, CView& parent) {
  const WidgetClass* found = FindClass(type);
  return found != nullptr ? &found->Make(parent) : nullptr;
}

bool TakesFocus(WIDGET_TYPE type) {
  const WidgetClass* found = FindClass(type);
  return found != nullptr && found->TakesFocus;
}
