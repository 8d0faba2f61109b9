#include "gui/toolkit/core/text_view.h"

#include "gui/toolkit/fonts.h"
#include "gui/toolkit/palette.h"

namespace {

// Room on each side for the shadow copy, and that copy's distance and blur.
constexpr int32_t kShadowPadding = 4;
constexpr int32_t kShadowOffset = 2;
constexpr int32_t kSpareHeight = 4;
constexpr std::u16string_view kEllipsis = u"...";

}  // namespace

CTextView::CTextView(CView& parent) : CController(parent) {
  GetView().SetNeedsSurface(true);
  parent.OnChildAdded(GetView());
}

template <typename Value>
void CTextView::SetStyle(Value& property, Value value) {
  if (std::exchange(property, value) != value) GetView().Invalidate();
}

void CTextView::SetFont(const EFI_GUID& file) {
  SetStyle(font_, file);
}

void CTextView::SetHorizontalAlignment(Alignment alignment) {
  SetStyle(horizontal_alignment_, alignment);
}

void CTextView::SetVerticalAlignment(Alignment alignment) {
  SetStyle(vertical_alignment_, alignment);
}

void CTextView::SetMultiLine(bool on) {
  SetStyle(multi_line_, on);
}

void CTextView::SetWordWrap(bool on) {
  SetStyle(word_wrap_, on);
}

void CTextView::SetElided(bool on) {
  SetStyle(elided_, on);
}

void CTextView::SetLeftInset(int32_t pixels) {
  SetStyle(left_inset_, pixels);
}

void CTextView::SetRightInset(int32_t pixels) {
  SetStyle(right_inset_, pixels);
}

void CTextView::SetCaret(std::optional<size_t> index) {
  SetStyle(caret_, index);
}

void CTextView::SetFontSize(int32_t pixels) {
  SetStyle(font_size_, pixels > 0 ? pixels : gfx::Typeface::kDefaultSize);
}

void CTextView::SetMargins(int32_t horizontal, int32_t vertical) {
  SetStyle(horizontal_margin_, horizontal);
  SetStyle(vertical_margin_, vertical);
}

void CTextView::SetBlur(gfx::Blur blur) {
  blur_ = blur;
  GetView().Invalidate();
}

void CTextView::SetText(std::u16string_view text) {
  if (text.empty() && text_.empty()) return;
  if (text != text_) {
    text_ = text;
    shown_ = ColoredText::Parse(text_);
    GetView().Invalidate();
  }
  FitView();
}

const gfx::Typeface* CTextView::GetTypeface() const {
  return &FindTypeface(font_);
}

int32_t CTextView::MeasureText(std::u16string_view text) const {
  return GetTypeface()->MeasureText(ColoredText::Parse(text).Characters, font_size_);
}

TEXT_LAYOUT CTextView::LayOut(int32_t view_width, const ColoredText& text) const {
  const auto rect = gfx::Rect::FromEdges(horizontal_margin_ + left_inset_, vertical_margin_,
                                         view_width - horizontal_margin_ - right_inset_,
                                         GetView().GetHeight() - vertical_margin_);
  return {text,       *GetTypeface(),        font_size_,         rect, multi_line_,
          word_wrap_, horizontal_alignment_, vertical_alignment_};
}

// The longest start of the text that fits with the ellipsis, without the blanks before it. Nothing when the
// whole text is drawn.
std::optional<ColoredText> CTextView::ElidedText(int32_t width) const {
  const gfx::Typeface& face = *GetTypeface();
  if (!elided_ || multi_line_ || face.MeasureText(shown_.Characters, font_size_) <= width)
    return std::nullopt;
  // The ellipsis continues the pen of the text in front of it, as it is drawn, and the two stay narrower
  // than the box.
  const auto fits = [&](std::u16string_view start) {
    const gfx::TextPen pen = face.Measure(kEllipsis, font_size_, face.Measure(start, font_size_));
    return pen.Position() / gfx::kFixedOne < width;
  };
  std::u16string_view kept = shown_.Characters;
  while (!kept.empty() && !fits(kept)) kept.remove_suffix(1);
  while (kept.ends_with(u' ')) kept.remove_suffix(1);
  ColoredText fitted{std::u16string(kept).append(kEllipsis), shown_.Changes};
  std::erase_if(fitted.Changes,
                [&](const ColoredText::ColorChange& change) { return change.Position > kept.size(); });
  return fitted;
}

void CTextView::FitView() {
  CView& view = GetView();
  const int32_t shadow = view.GetDrawShadow() ? 2 * kShadowPadding : 0;
  if (view.FitsHeight()) {
    const CView& frame = view.GetAutoSize() && view.GetParent() != nullptr ? *view.GetParent() : view;
    view.SetHeight(GetTextBlockHeight(LayOut(frame.GetWidth(), shown_)) + 2 * vertical_margin_ +
                   kSpareHeight + shadow);
  }
  if (view.GetAutoSize() || (view.GetAutoWidth() && !view.GetAutoHeight())) {
    // One pixel more, for a last stem that hinting moved past the advance.
    view.SetWidth(GetTypeface()->MeasureText(shown_.Characters, font_size_) + 1 + 2 * horizontal_margin_ +
                  left_inset_ + right_inset_ + shadow);
  }
}

void CTextView::Draw(gfx::Canvas& canvas) {
  const int32_t width = GetView().GetWidth();
  const auto elided = ElidedText(width - 2 * horizontal_margin_ - left_inset_ - right_inset_);
  const ColoredText& text = elided ? *elided : shown_;
  const TEXT_LAYOUT layout = LayOut(width, text);
  if (GetView().GetDrawShadow()) {
    const ColoredText plain{text.Characters};
    const TEXT_LAYOUT shadow{
        plain,       layout.Face, layout.Size,           layout.Rect.Moved(kShadowOffset, kShadowOffset),
        multi_line_, word_wrap_,  horizontal_alignment_, vertical_alignment_};
    DrawTextLayout(shadow, canvas, palette::kBlack, {kShadowOffset}, std::nullopt);
  }
  DrawTextLayout(layout, canvas, GetView().GetForegroundColor(), blur_, caret_);
}
