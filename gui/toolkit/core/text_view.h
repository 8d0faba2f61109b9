// Draws text in its view's foreground colour, wrapped and aligned, and sizes the view to it on request.
#pragma once

#include <optional>
#include <string>

#include "gui/toolkit/core/text_layout.h"
#include "gui/toolkit/core/view.h"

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
  // A single line that is wider than the view ends in "..." where it is cut, rather than mid-letter.
  void SetElided(bool on);
  void SetLeftInset(int32_t pixels);
  void SetRightInset(int32_t pixels);
  void SetMargins(int32_t horizontal, int32_t vertical);
  void SetBlur(gfx::Blur blur);
  void SetCaret(std::optional<size_t> index);
  const std::optional<size_t>& GetCaret() const { return caret_; }

  // The face that the text is drawn with; never null.
  const gfx::Typeface* GetTypeface() const;
  // The width of a text on one line, in this view's face and size.
  int32_t MeasureText(std::u16string_view text) const;

  void Draw(gfx::Canvas& canvas) override;

 private:
  template <typename Value>
  void SetStyle(Value& property, Value value);
  TEXT_LAYOUT LayOut(int32_t view_width, const ColoredText& text) const;
  std::optional<ColoredText> ElidedText(int32_t width) const;
  void FitView();

  std::u16string text_;
  ColoredText shown_;
  EFI_GUID font_{};
  int32_t font_size_ = 18;
  int32_t horizontal_margin_ = 0;
  int32_t vertical_margin_ = 0;
  int32_t left_inset_ = 0;
  int32_t right_inset_ = 0;
  Alignment horizontal_alignment_ = Alignment::Start;
  Alignment vertical_alignment_ = Alignment::Center;
  bool multi_line_ = true;
  bool word_wrap_ = true;
  bool elided_ = false;
  gfx::Blur blur_;
  std::optional<size_t> caret_;
};
