#include "gui/toolkit/widgets/slider.h"

#include "gui/toolkit/core/text_view.h"
#include "gui/toolkit/fonts.h"
#include "platform/gfx/canvas.h"

namespace {

constexpr int32_t kRange = 900;
constexpr int32_t kQuarterTurn = 90;
constexpr int32_t kFullTurn = 360;
constexpr int32_t kMajorStep = 30;
constexpr int32_t kMinorStep = 6;

constexpr int32_t kMajorTickWidth = 3;
constexpr int32_t kMajorTickLength = 8;
constexpr int32_t kMinorTickWidth = 2;
constexpr int32_t kMinorTickLength = 5;
constexpr gfx::Color kMajorTickColor = 0xFFD06515;
constexpr int32_t kLabelSize = 10;
constexpr int32_t kLabelDistance = 20;

// In percent of the dial's size.
constexpr int32_t kRimPercent = 10;
constexpr int32_t kValueTextPercent = 57;

}  // namespace

CSlider::CSlider(CView& parent)
    : CControl(parent),
      needles_{&Content().CreateChild(), &Content().CreateChild()},
      value_text_(Create<CTextView>(Content())) {
  GetView().SetNeedsSurface(true);
  value_text_.GetView().SetAutoSize(true);
  value_text_.GetView().SetHorizontalAlignment(Alignment::Center);
}

void CSlider::ApplyAttributes(const AttributeList& attributes) {
  CControl::ApplyAttributes(attributes);
  attributes.Read(ATTR_DIAL_START_ANGLE, start_angle_);
  attributes.Read(ATTR_DIAL_END_ANGLE, end_angle_);
  ShowPicture(GetView(), attributes.Find(ATTR_DIAL_FACE).value_or(Picture()));
  ShowPicture(*needles_[0], attributes.Find(ATTR_DIAL_NEEDLE).value_or(Picture()));
  ShowPicture(*needles_[1], attributes.Find(ATTR_DIAL_SECOND_NEEDLE).value_or(Picture()));
  ShowTextColor(value_text_, appearance_.Text[Look::Normal]);
  value_text_.SetText(IntToDecimalText(level_));
  GetView().Invalidate();
}

void CSlider::SetValue(ItemValue value) {
  CControl::SetValue(std::move(value));
  level_ = static_cast<uint16_t>(GetValue().Number());
  for (CView* needle : needles_) needle->SetRotation(GetNeedleAngle());

  const auto* range = std::get_if<ITEM_RANGE>(&GetItemData());
  const bool has_format = range != nullptr && IsSignedType(GetValueType());
  value_text_.SetText(
      FormatIntegerItemValue(level_, has_format ? range->Format : DisplayFormat::SignedDecimal));
}

int32_t CSlider::GetNeedleAngle() const {
  return Interpolate(start_angle_ + kQuarterTurn, end_angle_ + kQuarterTurn,
                     static_cast<double>(level_) / kRange);
}

void CSlider::Draw(gfx::Canvas& canvas) {
  const gfx::Point center{GetView().GetWidth() / 2, GetView().GetHeight() / 2};
  for (int32_t angle = start_angle_; angle <= end_angle_; angle += kMinorStep) {
    canvas.Save();
    canvas.Rotate(static_cast<float>(kQuarterTurn + angle), center);
    DrawTick(canvas, angle);
    canvas.Restore();
  }
}

void CSlider::DrawTick(gfx::Canvas& canvas, int32_t angle) const {
  const int32_t x = GetView().GetWidth() / 2;
  const int32_t rim = GetView().GetHeight() * kRimPercent / 100;
  const int32_t swept = angle - start_angle_;
  const gfx::Color color = appearance_.Text[Look::Normal];
  if (swept % kMajorStep != 0) {
    canvas.DrawLine({x, rim}, {x, rim + kMinorTickLength}, kMinorTickWidth, color);
    return;
  }
  canvas.DrawLine({x, rim}, {x, rim + kMajorTickLength}, kMajorTickWidth, kMajorTickColor);

  // On a full circle the last label would lie on the first.
  if (angle == end_angle_ && swept == kFullTurn) return;
  const std::u16string label =
      IntToDecimalText(swept == 0 ? 0 : kRange * swept / (end_angle_ - start_angle_));
  const int32_t width = static_cast<int32_t>(label.size()) * kLabelSize / 2;
  canvas.DrawText(label, {x - width / 2, rim + kMajorTickLength + kLabelDistance}, FindTypeface(), kLabelSize,
                  color);
}

void CSlider::OnWidthChanged() {
  CControl::OnWidthChanged();
  for (CView* needle : needles_) {
    needle->SetWidth(Content().GetWidth());
    needle->SetPivotX(Content().GetWidth() / 2);
  }
}

void CSlider::OnHeightChanged() {
  CControl::OnHeightChanged();
  for (CView* needle : needles_) {
    needle->SetHeight(Content().GetHeight());
    needle->SetPivotY(Content().GetHeight() / 2);
  }
  value_text_.GetView().SetY(Content().GetHeight() * kValueTextPercent / 100);
}
