#include "gui/toolkit/widgets/image_box.h"

#include "gui/toolkit/core/text_view.h"
#include "gui/toolkit/display_scale.h"
#include "gui/toolkit/palette.h"

namespace {

constexpr int32_t kCaptionFontSize = 9;
constexpr int32_t kCaptionRightGap = 3;

}  // namespace

CImageBox::CImageBox(CView& parent)
    : CReactiveControl(parent), image_(Content().CreateChild()), overlay_(Content().CreateChild()) {
  overlay_.SetVisible(false);
}

void CImageBox::ApplyAttributes(const AttributeList& attributes) {
  CControl::ApplyAttributes(attributes);
  ShowPicture(image_, appearance_.Pictures[Look::Normal]);
}

void CImageBox::RefreshStateColours() {
  const Look look = GetLook();
  ShowPicture(image_, appearance_.Pictures[look == Look::Disabled ? look : Look::Normal]);
  ShowOverlay(look == Look::Hover || look == Look::HoverFocus ? appearance_.Pictures[Look::Hover]
                                                              : Picture());
}

void CImageBox::ShowOverlay(const Picture& picture) {
  ShowPicture(overlay_, picture);
  overlay_.SetVisible(static_cast<bool>(picture));
}

void CImageBox::OnWidthChanged() {
  CControl::OnWidthChanged();
  image_.SetWidth(Content().GetWidth());
  overlay_.SetWidth(Content().GetWidth());
}

void CImageBox::OnHeightChanged() {
  CControl::OnHeightChanged();
  image_.SetHeight(Content().GetHeight());
  overlay_.SetHeight(Content().GetHeight());
}

CImageTextBox::CImageTextBox(CView& parent) : CImageBox(parent), text_(Create<CTextView>(image_)) {
  text_.SetFontSize(ScaleY(kCaptionFontSize));
  text_.GetView().SetAutoSize(true);
  ShowTextColor(text_, palette::kText);
}

void CImageTextBox::ApplyAttributes(const AttributeList& attributes) {
  CImageBox::ApplyAttributes(attributes);
  ApplyFont(text_);
  attributes.Read(ATTR_CAPTION_X, text_position_.X);
  attributes.Read(ATTR_CAPTION_Y, text_position_.Y);
}

void CImageTextBox::SetValue(ItemValue value) {
  CControl::SetValue(std::move(value));
  if (!GetValue()) return;
  text_.SetText(GetValue().Text());

  CView& text_view = text_.GetView();
  if (text_position_ == gfx::Point{kCentered, kCentered}) {
    text_view.SetPosition((Content().GetWidth() - kCaptionRightGap) / 2 - text_view.GetWidth() / 2,
                          Content().GetHeight() / 2 - text_view.GetHeight() / 2);
  } else {
    text_view.SetPosition(text_position_.X, text_position_.Y);
  }
}

void CImageButton::SetChecked(bool checked) {
  checked_ = checked;
  RefreshStateColours();
}

void CImageButton::RefreshStateColours() {
  const PerLook<Picture>& pictures = appearance_.Pictures;
  const Look look = GetLook();
  if (look == Look::Hover || look == Look::HoverFocus) {
    if (!pictures[Look::Hover]) return;
    ShowPicture(image_, pictures[checked_ ? Look::HoverFocus : Look::Focus]);
  } else if (checked_) {
    ShowPicture(image_, pictures[Look::Hover]);
  } else {
    ShowPicture(image_, pictures[look == Look::Focus ? look : Look::Normal]);
  }
  ShowOverlay(checked_ && look == Look::Focus ? pictures[Look::Focus] : Picture());
}

void CImageButton::OnActivate() {
  const auto alive = KeepAlive();
  FireActivateEvent();
  RefreshStateColours();
}

void CImageButton::OnClick(const PointerEvent&) {
  if (IsUsable()) OnActivate();
}
