// What buttons and setting rows share: a text on a picture, and an icon beside or above it.
#pragma once

#include "gui/toolkit/core/text_view.h"
#include "gui/toolkit/widgets/control.h"

class CCaptionedControl : public CReactiveControl {
 public:
  const std::u16string& GetText() const { return text_.GetText(); }
  // Shows a text other than the value.
  void SetTitle(std::u16string_view title);

  void ApplyAttributes(const AttributeList& attributes) override;
  void SetValue(ItemValue value) override;
  CView& GetContentView() override { return text_host_; }

  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void SyncSelectedFlag() override;

 protected:
  explicit CCaptionedControl(CView& parent);

  // Hover and leave also reach the enclosing widget.
  void OnPointerEntered(const PointerEvent& event) override;
  void OnPointerLeft(const PointerEvent& event) override;

  // Marked by a container as the place the focus will return to, and otherwise at rest.
  bool IsOnlySelected() const { return IsSelected() && GetLook() == Look::Normal; }
  // The picture or else the background, and the text's background, for the present look.
  void ShowSurface();
  void ShowIcon(Look look);

  CView& icon_;
  CView& text_host_;  // shows the pictures
  CTextView& text_;

 private:
  bool HasIcon() const;
  void ApplyTextAttributes(const AttributeList& attributes);
  void ShowTextWithin(std::u16string_view text, int32_t width);
  void LayOutIconAbove(std::u16string_view text);
  void LayOutIconBeside(std::u16string_view text);
  void LayOutTextAlone(std::u16string_view text);

  IconLayout icon_layout_ = IconLayout::None;
  int32_t preferred_width_ = 200;
  int32_t text_x_ = 0;
  bool fit_to_text_ = false;
  gfx::Color text_background_ = 0;
  gfx::Color focus_text_background_ = 0;
};
