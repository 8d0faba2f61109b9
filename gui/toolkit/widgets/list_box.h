// A column of options with a highlight that the keys move. It reports the index of the row that is chosen.
#pragma once

#include "gui/toolkit/containers/scroll_bar.h"
#include "gui/toolkit/widgets/label.h"

class CListBox : public CControl {
 public:
  explicit CListBox(CView& parent);

  size_t GetRowCount() const { return row_count_; }
  size_t GetHighlightedIndex() const { return highlighted_; }
  // A hidden list builds its rows only when it is shown: most drop-downs are never opened.
  void SetShown(bool shown);

  void ApplyAttributes(const AttributeList& attributes) override;
  // The attributes that a drop-down hands on to its list.
  void ApplyListAttributes(const AttributeList& attributes);
  void SetItemData(ItemData data) override;
  void SetValue(ItemValue value) override;
  void SetState(ControlState state) override;
  CView& GetContentView() override { return panel_; }

  void OnPointerUpElsewhere(const PointerEvent& event) override;
  void OnClick(const PointerEvent&) override {}
  bool OnKey(ENGINE_ACTION action) override;
  void OnFocus() override;
  void OnBlur() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void BuildRows();
  void AddRow(size_t index, std::u16string_view option);
  AttributeList MakeRowAttributes(std::u16string_view option) const;
  void FitToRows();
  void ShowHighlight(bool shown);
  void ShowFrame();
  void MoveHighlight(size_t index, bool animated);
  void ScrollToHighlight(bool animated);
  void PageUp();
  void PageDown();
  void StepValue(bool forward);
  void ReportClose();
  void OnItemActivated(size_t index);

  CScrollBar& scroll_bar_;
  CView& panel_;
  std::vector<CListItemLabel*> rows_;  // empty while `rows_outdated_`
  bool rows_outdated_ = false;
  size_t row_count_ = 0;
  size_t committed_ = 0;
  size_t highlighted_ = 0;
  bool highlight_shown_ = false;
  // The outline that the frame had before it showed the focus; none while it does not.
  std::optional<gfx::Color> outline_before_focus_;

  // 0 leaves a row with the list's colour.
  PerLook<gfx::Color> row_text_;
  PerLook<gfx::Color> row_background_;
  bool fit_to_rows_ = true;
  bool close_on_outside_ = false;
};
