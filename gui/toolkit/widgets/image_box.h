// Widgets that are a picture: plain, with a caption, or as a toggle button.
#pragma once

#include "gui/toolkit/widgets/control.h"

// The hover picture, if there is one, lies over the normal one.
class CImageBox : public CReactiveControl {
 public:
  explicit CImageBox(CView& parent);

  void ApplyAttributes(const AttributeList& attributes) override;
  void RefreshStateColours() override;
  CView& GetContentView() override { return image_; }

  void OnWidthChanged() override;
  void OnHeightChanged() override;

 protected:
  // "No picture" removes the overlay.
  void ShowOverlay(const Picture& picture);

  CView& image_;

 private:
  CView& overlay_;
};

class CImageTextBox : public CImageBox {
 public:
  explicit CImageTextBox(CView& parent);

  void ApplyAttributes(const AttributeList& attributes) override;
  void SetValue(ItemValue value) override;

 private:
  static constexpr int32_t kCentered = -1;

  CTextView& text_;
  gfx::Point text_position_{kCentered, kCentered};
};

// Its normal and focus pictures show it unchecked, its hover and hover+focus pictures checked.
class CImageButton : public CImageBox {
 public:
  explicit CImageButton(CView& parent) : CImageBox(parent) {}

  // The button never toggles itself.
  void SetChecked(bool checked);
  bool IsChecked() const { return checked_; }

  void RefreshStateColours() override;
  void OnActivate() override;

  void OnClick(const PointerEvent& event) override;
  bool OnKey(ENGINE_ACTION action) override { return ActivateOnEnter(action); }

 private:
  bool checked_ = false;
};
