#include "gui/toolkit/widgets/level_bar.h"

#include <algorithm>

#include "gui/toolkit/palette.h"

namespace {

constexpr int32_t kFrame = 1;

}  // namespace

CLevelBar::CLevelBar(CView& parent)
    : CControl(parent), bar_(Content().CreateChild()), bar_color_(palette::kOrange) {
  GetView().SetBackgroundColor(palette::kWhite);
  bar_.SetPosition(kFrame, kFrame);
}

void CLevelBar::ApplyAttributes(const AttributeList& attributes) {
  CControl::ApplyAttributes(attributes);
  attributes.Read(ATTR_BAR_COLOR, bar_color_);
}

void CLevelBar::SetFullScale(uint32_t full_scale) {
  full_scale_ = full_scale != 0 ? full_scale : kHundredPercent;
  SizeBar();
}

void CLevelBar::SetValue(ItemValue value) {
  CControl::SetValue(std::move(value));
  if (!GetValue()) return;
  level_ = static_cast<uint32_t>(GetValue().Number());
  ShowBackground(bar_, bar_color_);
  SizeBar();
}

void CLevelBar::SetState(ControlState state) {
  CControl::SetState(state);
  if (state == ControlState::Disabled) ShowBackground(bar_, appearance_.Background[Look::Disabled]);
}

void CLevelBar::SizeBar() {
  const int64_t percent = int64_t{std::min(level_, full_scale_)} * kHundredPercent / full_scale_;
  const int64_t room = std::max(GetView().GetWidth() - 2 * kFrame, 0);
  bar_.SetWidth(static_cast<int32_t>(room * percent / kHundredPercent));
}

void CLevelBar::OnWidthChanged() {
  CControl::OnWidthChanged();
  SizeBar();
}

void CLevelBar::OnHeightChanged() {
  CControl::OnHeightChanged();
  bar_.SetHeight(std::max(Content().GetHeight() - 2 * kFrame, 0));
}
