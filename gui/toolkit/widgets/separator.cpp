#include "gui/toolkit/widgets/separator.h"

#include "gui/toolkit/palette.h"
#include "platform/gfx/canvas.h"

namespace {

constexpr int32_t kSeparatorThickness = 2;

std::optional<gfx::RadialGradient> MakeFade(DividerStyle style, int32_t width, int32_t height,
                                            gfx::Color color) {
  switch (style) {
    case DividerStyle::FadeLeft:
      return gfx::RadialGradient{{width, height / 2}, width, color, palette::kTransparent};
    case DividerStyle::FadeRight:
      return gfx::RadialGradient{{0, height / 2}, width, color, palette::WithAlpha(color, 0)};
    case DividerStyle::FadeBothEnds:
      return gfx::RadialGradient{{width / 2, height / 2}, width / 2, color, palette::kTransparent};
    default:
      return std::nullopt;
  }
}

}  // namespace

void PaintDividerLine(gfx::Canvas& canvas, int32_t width, int32_t height, gfx::Color color,
                      DividerStyle style, Orientation orientation) {
  const gfx::Rect bar{0, 0, width, height};
  const std::optional<gfx::RadialGradient> fade = MakeFade(style, width, height, color);
  if (style == DividerStyle::Hairline) {
    const bool vertical = orientation == Orientation::Vertical;
    canvas.FillRect(vertical ? gfx::Rect{width - 1, 0, 1, height} : gfx::Rect{0, height - 1, width, 1},
                    color);
  } else if (fade && fade->Radius > 0) {
    canvas.FillRect(bar, *fade);
  } else {
    canvas.FillRect(bar, color);
  }
}

CDividerLine::CDividerLine(CView& parent, DividerStyle style, Orientation orientation)
    : CController(parent), style_(style), orientation_(orientation) {
  GetView().SetNeedsSurface(true);
}

void CDividerLine::Draw(gfx::Canvas& canvas) {
  const CView& view = GetView();
  PaintDividerLine(canvas, view.GetWidth(), view.GetHeight(), view.GetForegroundColor(), style_,
                   orientation_);
}

CSeparator::CSeparator(CView& parent)
    : CControl(parent),
      line_(Create<CDividerLine>(Content(), DividerStyle::Bar, Orientation::Horizontal).GetView()) {
  line_.SetHeight(kSeparatorThickness);
}

void CSeparator::ApplyAttributes(const AttributeList& attributes) {
  CControl::ApplyAttributes(attributes);
  const gfx::Color color = appearance_.Text[Look::Normal];
  line_.SetForegroundColor(color != 0 ? color : palette::kWhite);
}

void CSeparator::OnWidthChanged() {
  CControl::OnWidthChanged();
  line_.SetWidth(Content().GetWidth());
}

void CSeparator::OnHeightChanged() {
  CControl::OnHeightChanged();
  line_.SetY(Content().GetHeight() / 2);
}
