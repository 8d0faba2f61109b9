// Draws text in its view's foreground colour, wrapped and aligned, and sizes the view to it on request.
#pragma once

#include <optional>
#include <string>

#include "gui/toolkit/core/view.h"

namespace gfx {
class Typeface;
}

class CTextView : public CController {
 public:
  explicit CTextView(CView& parent);

  // Keeps a copy, and fits the view to the text if the view asks for that.
  void SetText(std::u16string_view text);
  const std::u16string& GetText() const { return text_; }

  // These repaint the text; the view is fitted only by the next SetText.
  void SetFontSize(int32_t pixels);
  void SetFont(const EFI_GUID& file);
  void SetHorizontalAlignment(Alignment alignment);
  void SetVerticalAlignment(Alignment alignment);
  void SetMultiLine(bool on);
  void SetWordWrap(bool on);
  void SetLeftInset(int32_t pixels);
  void SetRightInset(int32_t pixels);
  void SetCaret(std::optional<size_t> index);

  // The face that the text is drawn with; null when no font is loaded.
  const gfx::Typeface* GetTypeface() const;
  // The width of a text on one line, in this view's face and size.
  int32_t MeasureText(std::u16string_view text) const;

  void Draw(gfx::Canvas& canvas) override;

 private:
  std::u16string text_;
};
