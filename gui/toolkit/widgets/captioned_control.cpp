/*
 * Lays out a caption with an optional icon and paints both for the present look. SetValue turns
 * the value into text and hands it to SetTitle, which chooses one of three layouts; each fits the
 * text through ShowTextWithin and then sizes and places the parts. The layouts use the icon mode,
 * icon size and widths that ApplyAttributes reads, and ApplyAttributes does not run them itself,
 * so the title has to be set after the attributes.
 */
#include "gui/toolkit/widgets/captioned_control.h"

#include <algorithm>

#include "gui/toolkit/palette.h"

namespace {

constexpr int32_t kEdgeGap = 2;
constexpr int32_t kIconAdvance = 5;  // from the edge to the second part, beyond the first part's width
constexpr int32_t kIconAndGaps = 9;
constexpr int32_t kGrownTextPadding = 4;
constexpr uint8_t kSelectedAlpha = 0x14;

}  // namespace

CCaptionedControl::CCaptionedControl(CView& parent)
    : CReactiveControl(parent),
      icon_(Content().CreateChild()),
      text_host_(Content().CreateChild()),
      text_(CreateWidgetText(text_host_)) {
  text_.GetView().SetAutoSize(true);
  text_.GetView().SetAutoHeight(true);
  SetFocusable(true);
}

void CCaptionedControl::ApplyAttributes(const AttributeList& attributes) {
  CControl::ApplyAttributes(attributes);
  attributes.Read(ATTR_FIT_TO_TEXT, fit_to_text_);
  attributes.Read(ATTR_ICON_LAYOUT, icon_layout_);
  attributes.Read(ATTR_TEXT_BACKGROUND, text_background_);
  attributes.Read(ATTR_FOCUS_TEXT_BACKGROUND, focus_text_background_);
  if (const auto size = attributes.Find(ATTR_ICON_SIZE)) icon_.SetSize(*size, *size);
  // Used twice: as the view's width now, where it overrides ATTR_WIDTH, and as the limit for the
  // text in later layouts.
  if (const auto width = attributes.Find(ATTR_PREFERRED_WIDTH)) {
    preferred_width_ = *width;
    GetView().SetWidth(*width);
  }
  ApplyTextAttributes(attributes);
  RefreshStateColours();
}

void CCaptionedControl::ApplyTextAttributes(const AttributeList& attributes) {
  CView& text_view = text_.GetView();
  ApplyFont(text_);
  attributes.Read(ATTR_TEXT_X, text_x_);
  // Text that wraps or grows in height needs a fixed width. ATTR_AUTO_SIZE is read afterwards and
  // so has the last word.
  if (attributes.Find(ATTR_AUTO_HEIGHT).value_or(false) || attributes.Find(ATTR_WRAP_TEXT).value_or(false)) {
    text_view.SetAutoSize(false);
  }
  if (const auto on = attributes.Find(ATTR_AUTO_SIZE)) text_view.SetAutoSize(*on);

  text_view.SetX(text_x_);
  text_view.SetSize(GetView().GetWidth() - text_x_, GetView().GetHeight());
  text_view.SetHorizontalMargin(text_x_);
  if (const auto alignment = attributes.Find(ATTR_TEXT_ALIGN)) {
    text_view.SetHorizontalAlignment(*alignment);
    text_.SetHorizontalAlignment(*alignment);
  }
  if (const auto alignment = attributes.Find(ATTR_TEXT_VERTICAL_ALIGN))
    text_view.SetVerticalAlignment(*alignment);
}

void CCaptionedControl::SetValue(ItemValue value) {
  CControl::SetValue(std::move(value));
  // Reads the stored value, since the parameter has been moved from. A value that yields no text
  // leaves the title as it was.
  if (const auto text = FormatItemValue(GetValue(), GetValueType())) SetTitle(*text);
}

void CCaptionedControl::SetTitle(std::u16string_view title) {
  if (icon_layout_ == IconLayout::None || !HasIcon()) {
    LayOutTextAlone(title);
  } else if (icon_layout_ == IconLayout::Above) {
    LayOutIconAbove(title);
  } else {
    LayOutIconBeside(title);
  }
}

// An icon for any one look is enough, so the layout keeps a place for it even while the present
// look has none.
bool CCaptionedControl::HasIcon() const {
  return std::ranges::any_of(appearance_.Icons.Values,
                             [](const Picture& icon) { return static_cast<bool>(icon); });
}

// The text's view ends up no wider than `width`, so a long translation wraps instead of being cut.
void CCaptionedControl::ShowTextWithin(std::u16string_view text, int32_t width) {
  CView& text_view = text_.GetView();
  // Auto-size also tells whether to shrink to the text. With a limit of 200, a text measured at 80
  // gets 81 and one of 250 gets 200. The setting is off while the width is set, and is put back at
  // the end.
  const bool fits_width = text_view.GetAutoSize();
  const int32_t text_width = text_.MeasureText(text);
  text_view.SetAutoSize(false);
  // Measurements are cut to whole pixels; one more keeps the last character on its line.
  text_view.SetWidth(fits_width ? std::min(text_width + 1, width) : width);
  text_.SetText(text);
  text_view.SetAutoSize(fits_width);
}

void CCaptionedControl::LayOutTextAlone(std::u16string_view text) {
  CView& view = GetView();
  const CView& text_view = text_.GetView();
  // With an icon, Left and Right go to LayOutIconBeside. Here no look has one, and the widget
  // shrinks to its text.
  const bool beside = icon_layout_ == IconLayout::Left || icon_layout_ == IconLayout::Right;
  if (fit_to_text_ || beside) {
    ShowTextWithin(text, preferred_width_);
    view.SetWidth(text_x_ + text_view.GetWidth());
    return;
  }
  ShowTextWithin(text, view.GetWidth() - text_x_);
  // The view only grows: a text 50 high makes a view of 40 into one of 54, and a shorter text
  // later leaves it at 54.
  if (view.FitsHeight() && text_view.GetHeight() > view.GetHeight()) {
    view.SetHeight(text_view.GetHeight() + kGrownTextPadding);
  }
}

void CCaptionedControl::LayOutIconAbove(std::u16string_view text) {
  CView& text_view = text_.GetView();
  ShowTextWithin(text, preferred_width_);
  // Comes before text_host_ is sized, because OnWidthChanged and OnHeightChanged stretch
  // text_host_ over the whole content.
  GetView().SetSize(preferred_width_, icon_.GetHeight() + text_view.GetHeight());
  icon_.SetPosition(preferred_width_ / 2 - icon_.GetWidth() / 2, 0);
  text_host_.SetPosition(0, icon_.GetHeight());
  text_host_.SetSize(preferred_width_, text_view.GetHeight());
  text_view.SetPosition(preferred_width_ / 2 - text_view.GetWidth() / 2, 0);
}

void CCaptionedControl::LayOutIconBeside(std::u16string_view text) {
  CView& view = GetView();
  CView& text_view = text_.GetView();
  ShowTextWithin(text, fit_to_text_ ? preferred_width_
                                    : Content().GetWidth() - kIconAndGaps - icon_.GetWidth() - text_x_);
  const int32_t text_width = text_x_ + text_view.GetWidth();
  // An icon 16 wide and 60 pixels of text make a view 85 wide. With the icon first, it lies from 2
  // to 18 and the text from 21 to 81.
  if (fit_to_text_) view.SetWidth(icon_.GetWidth() + text_width + kIconAndGaps);
  text_host_.SetWidth(text_width);

  const bool icon_first = icon_layout_ == IconLayout::Left;
  icon_.SetX(icon_first ? kEdgeGap : text_width + kIconAdvance);
  text_host_.SetX(icon_first ? icon_.GetWidth() + kIconAdvance : kEdgeGap);
  text_view.SetY(view.GetHeight() / 2 - text_view.GetHeight() / 2);
  // An icon as high as the view or higher keeps its Y, which could otherwise turn negative.
  if (icon_.GetHeight() < view.GetHeight()) icon_.SetY(view.GetHeight() / 2 - icon_.GetHeight() / 2);
}

void CCaptionedControl::ShowSurface() {
  const Look look = IsOnlySelected() ? Look::Focus : GetLook();
  const gfx::Color background = appearance_.Background[look];
  if (appearance_.Pictures[look]) {
    ShowPicture(text_host_, appearance_.Pictures[look]);
  } else if (IsOnlySelected()) {
    if (background != 0) ShowBackground(GetView(), palette::WithAlpha(background, kSelectedAlpha));
  } else {
    // Only the return to Normal takes a picture away; another look without a picture of its own
    // keeps the one on show.
    if (look == Look::Normal) text_host_.SetDrawImage(false);
    ShowLookBackground(look);
  }

  if (look == Look::Focus || look == Look::HoverFocus) {
    ShowBackground(text_.GetView(), focus_text_background_);
  } else if (look != Look::Disabled) {
    // Set directly, because ShowBackground ignores 0, and a text_background_ of 0 has to remove
    // the focus background.
    text_.GetView().SetBackgroundColor(text_background_);
  }
}

void CCaptionedControl::ShowIcon(Look look) {
  if (icon_layout_ != IconLayout::None) ShowPicture(icon_, appearance_.Icons[look]);
}

void CCaptionedControl::OnPointerEntered(const PointerEvent& event) {
  // CReactiveControl has done its own hover work before it calls this, so the event goes straight
  // to the base controller.
  CController::OnPointerHover(event);
}

void CCaptionedControl::OnPointerLeft(const PointerEvent& event) {
  CController::OnPointerLeave(event);
}

void CCaptionedControl::OnWidthChanged() {
  CControl::OnWidthChanged();
  text_host_.SetWidth(Content().GetWidth());
}

void CCaptionedControl::OnHeightChanged() {
  CControl::OnHeightChanged();
  text_host_.SetHeight(Content().GetHeight());
}

void CCaptionedControl::SyncSelectedFlag() {
  CControl::SyncSelectedFlag();
  RefreshStateColours();
}
