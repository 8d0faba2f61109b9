#include "engine/text/popups/popup_window.h"

#include <algorithm>

#include "engine/text/color_scheme.h"
#include "engine/text/drawing.h"

namespace {

constexpr size_t kTitleBoxRows = 2;
constexpr size_t kWrappedTitleIndent = 2;

}  // namespace

POPUP_WINDOW::POPUP_WINDOW(std::u16string title, TitleStyle style) : title_(std::move(title)), style_(style) {
  const COLOR_SCHEME scheme = GetColorScheme();
  SetAttributes(scheme.PopupForeground, scheme.PopupBackground);
}

POPUP_WINDOW::~POPUP_WINDOW() {
  RestoreScreen(std::move(saved_screen_));
}

void POPUP_WINDOW::Place(size_t width, size_t height) {
  // The screen's last row and column cannot be filled.
  SetDimensions(width < gScreenColumns ? width : gScreenColumns - kScreenMargin,
                std::min(height, gScreenRows - 1));
  SetPosition((gScreenColumns - width_) / 2, (gScreenRows - height_) / 2);
}

EFI_STATUS POPUP_WINDOW::Draw() {
  if (style_ == TitleStyle::Boxed) {
    DrawBoxed();
    return EFI_SUCCESS;
  }
  DrawWindow(left_, top_, width_, height_, Attribute(), true, true);
  if (style_ == TitleStyle::Wrapped) {
    DrawWrappedText(left_ + kWrappedTitleIndent, top_, WrappedTitleWidth(), Remaining(height_, kFrameCells),
                    title_, kKeepAttribute);
  } else {
    DrawCaption(top_, title_);
  }
  AddDirtyRows(top_, top_ + height_);
  return EFI_SUCCESS;
}

void POPUP_WINDOW::DrawCaption(size_t row, std::u16string_view text) const {
  if (text.empty()) return;
  const std::u16string caption = u" " + Abbreviate(text, Remaining(width_, kPaddedFrameCells)) + u" ";
  DrawTextAligned(left_, left_ + width_, row, TextAlignment::Centre, caption, kKeepAttribute);
}

size_t POPUP_WINDOW::WrappedTitleWidth() const {
  return Remaining(width_, kWrappedTitleIndent + 1);
}

void POPUP_WINDOW::DrawBoxed() const {
  const size_t below = top_ + height_;
  auto legend = SplitLines(legend_);
  legend.resize(std::min(legend.size(), Remaining(gScreenRows - kFrameCells, below)));

  const size_t first = title_.empty() ? top_ : Remaining(top_, kTitleBoxRows);
  const size_t end = legend.empty() ? below : below + legend.size() + 1;
  DrawWindow(left_, first, width_, end - first, Attribute(), true, false);
  if (!title_.empty()) {
    DrawCaption(first + 1, title_);
    DrawBoxSeparator(left_, top_, width_);
  }
  if (!legend.empty()) DrawBoxSeparator(left_, below - 1, width_);
  for (size_t i = 0; i < legend.size(); ++i) DrawCaption(below + i, legend[i]);
  AddDirtyRows(first, end);
}
