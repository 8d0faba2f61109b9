#include "gui/toolkit/widgets/setting_item.h"

#include "gui/toolkit/core/desktop.h"
#include "platform/uefi/simple_text_input.h"

namespace {

constexpr int32_t kIndicatorSize = 10;
constexpr int32_t kIndicatorMargin = 5;
constexpr int32_t kRightEndWidth = 23;
constexpr uint8_t kSelectedTextAlpha = 100;
constexpr uint8_t kOpaque = 255;

}  // namespace

CSettingItem::CSettingItem(CView& parent) : CCaptionedControl(parent), indicator_(Content().CreateChild()) {
  indicator_.SetSize(kIndicatorSize, kIndicatorSize);
}

void CSettingItem::ApplyAttributes(const AttributeList& attributes) {
  attributes.Read(ATTR_OPEN_ON_CLICK, open_on_click_);
  attributes.Read(ATTR_INDICATOR, indicator_picture_);
  attributes.Read(ATTR_HOVER_INDICATOR, hover_indicator_picture_);
  CCaptionedControl::ApplyAttributes(attributes);
}

void CSettingItem::SetValue(ItemValue value) {
  CCaptionedControl::SetValue(std::move(value));
  indicator_.SetPosition(Content().GetWidth() - kIndicatorSize - kIndicatorMargin,
                         Content().GetHeight() / 2 - kIndicatorSize / 2);
}

void CSettingItem::RefreshStateColours() {
  const Look look = IsOnlySelected() ? Look::Focus : GetLook();
  const bool hovered = look == Look::Hover || look == Look::HoverFocus;
  ShowSurface();
  text_host_.SetAlpha(IsOnlySelected() ? kSelectedTextAlpha : kOpaque);
  ShowTextColor(text_, appearance_.Text[look]);
  ShowIcon(hovered ? Look::Hover : look);

  if (hovered && indicator_picture_ && hover_indicator_picture_) {
    ShowPicture(indicator_, pointer_on_indicator_ ? hover_indicator_picture_ : indicator_picture_);
  } else {
    indicator_.SetDrawImage(false);
  }
}

void CSettingItem::OnActivate() {
  ReportAction(RowAction::Open);
}

void CSettingItem::OnClick(const PointerEvent& event) {
  if (!IsUsable()) return;
  if (IsAtRightEnd(event)) {
    ReportAction(RowAction::Indicator);
  } else if (open_on_click_) {
    ReportAction(RowAction::Open);
  }
}

void CSettingItem::OnMiddleButton(const PointerEvent& event) {
  if (IsUsable() && !IsAtRightEnd(event)) ReportAction(RowAction::Open);
}

void CSettingItem::OnPointerHover(const PointerEvent& event) {
  if (!IsUsable()) return;
  const bool on_indicator = IsOverIndicator(event);
  if (std::exchange(pointer_on_indicator_, on_indicator) != on_indicator) RefreshStateColours();
  CCaptionedControl::OnPointerHover(event);
}

void CSettingItem::OnPointerLeave(const PointerEvent& event) {
  pointer_on_indicator_ = false;
  CCaptionedControl::OnPointerLeave(event);
}

bool CSettingItem::OnKey(ENGINE_ACTION action) {
  if (action == ACTION_SELECT) return true;
  const uint16_t scan_code = CDesktop::GetInstance().GetLastKey().ScanCode;
  if (scan_code != SCAN_F4 && scan_code != SCAN_DELETE) return CControl::OnKey(action);
  ReportAction(scan_code == SCAN_F4 ? RowAction::Open : RowAction::Indicator);
  return true;
}

void CSettingItem::OnBlur() {
  pointer_on_indicator_ = false;
  CCaptionedControl::OnBlur();
}

bool CSettingItem::IsAtRightEnd(const PointerEvent& event) const {
  const gfx::Rect right_end{Content().GetWidth() - kRightEndWidth + 1, 1, kRightEndWidth,
                            Content().GetHeight()};
  return right_end.Contains(gfx::Point{event.X, event.Y});
}

// The strip reaches a little below the picture.
bool CSettingItem::IsOverIndicator(const PointerEvent& event) const {
  const gfx::Rect strip{Content().GetWidth() - kIndicatorSize - kIndicatorMargin + 1,
                        Content().GetHeight() / 2 - kIndicatorSize / 2 + 1, kIndicatorSize,
                        kIndicatorSize + kIndicatorMargin};
  return strip.Contains(gfx::Point{event.X, event.Y});
}

void CSettingItem::ReportAction(RowAction action) {
  const auto alive = KeepAlive();
  ReportIfAble({CONTROL_EVENT_ACTIVATE, action});
  RefreshStateColours();
}
