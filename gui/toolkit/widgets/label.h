// Text that shows a value: plain, as a row of a list, or as something to click.
#pragma once

#include "gui/toolkit/core/text_view.h"
#include "gui/toolkit/widgets/control.h"

class CLabel : public CReactiveControl {
 public:
  explicit CLabel(CView& parent);

  const std::u16string& GetText() const { return text_.GetText(); }

  void ApplyAttributes(const AttributeList& attributes) override;
  void SetValue(ItemValue value) override;
  void RefreshStateColours() override;
  CView& GetContentView() override { return text_.GetView(); }

  void OnClick(const PointerEvent& event) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 protected:
  CView* GetPictureView() override { return &GetView(); }

  CTextView& text_;

 private:
  void FitToText();

  int32_t min_height_ = 0;
};

// As high as its text.
class CListItemLabel : public CLabel {
 public:
  CListItemLabel(CView& parent, int32_t width);

  void SetClickListener(std::function<void()> listener) { click_listener_ = std::move(listener); }
  // The focus look alone: the list, not its row, holds the keyboard focus.
  void SetHighlighted(bool highlighted);

  void ApplyAttributes(const AttributeList& attributes) override;
  void OnActivate() override;
  void OnClick(const PointerEvent& event) override;

 private:
  std::function<void()> click_listener_;
};

class CClickableLabel : public CListItemLabel {
 public:
  explicit CClickableLabel(CView& parent);

  bool OnKey(ENGINE_ACTION action) override;
};
