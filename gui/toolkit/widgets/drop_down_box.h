// Shows the chosen option, and opens a list of all options below or above itself. It reports the index that
// the user picks and changes only when its owner sets the value.
#pragma once

#include "gui/toolkit/widgets/button.h"
#include "gui/toolkit/widgets/list_box.h"

class CDropDownBox : public CReactiveControl {
 public:
  explicit CDropDownBox(CView& parent);
  ~CDropDownBox() override;

  const CTextView& GetLabel() const { return label_; }
  const CListBox& GetList() const { return list_; }
  bool IsOpen() const { return open_; }
  void OpenList();
  void CloseList();

  void ApplyAttributes(const AttributeList& attributes) override;
  // The list keeps the options.
  void SetItemData(ItemData data) override { list_.SetItemData(std::move(data)); }
  void SetValueType(ITEM_VALUE_TYPE type) override;
  void SetValue(ItemValue value) override;
  void SetState(ControlState state) override;
  void RefreshStateColours() override;
  CView& GetContentView() override { return label_.GetView(); }

  void OnClick(const PointerEvent& event) override;
  void OnPointerUpElsewhere(const PointerEvent& event) override;
  bool OnKey(ENGINE_ACTION action) override;
  void OnBlur() override;
  // Nothing that the list or the button posts concerns the page.
  void OnEvent(GUI_EVENT_CODE) override {}
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  // A view that lies in front of its siblings while the list is open.
  class RaisedView {
   public:
    void Raise(CView* view);
    void PutBack();

   private:
    Weak<CView> view_;
    Weak<CView> follower_;
  };

  void ToggleList();
  void PlaceParts();
  int32_t ChooseListY() const;
  void ShowOption(const ITEM_OPTION_LIST& options, size_t index);
  void ShowStatus(bool status);
  void OnListEvent(const CONTROL_EVENT& event);

  CTextView& label_;
  CButton& button_;
  CListBox& list_;
  std::array<RaisedView, 2> raised_;
  bool open_ = false;
  bool may_open_above_ = true;

  // What the tags of the present value ask for, over the colours of the attributes.
  bool status_shown_ = false;
  gfx::Color tag_text_color_ = 0;
  gfx::Color tag_fill_ = 0;
};
