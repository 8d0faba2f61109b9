#include "gui/toolkit/widgets/list_box.h"

#include <algorithm>

#include "gui/toolkit/containers/stack_layout.h"
#include "gui/toolkit/core/desktop.h"
#include "gui/toolkit/display_scale.h"
#include "gui/toolkit/palette.h"
#include "gui/toolkit/widgets/front_end.h"
#include "gui/toolkit/widgets/option_tags.h"

namespace {

constexpr size_t kMostVisibleRows = 10;
constexpr int32_t kFrame = 4;  // from the list's edge to its rows
constexpr int32_t kRowIndent = 10;
constexpr int32_t kRowPadding = 12;  // a row's height beyond its font size

struct RowLook {
  Look Which;
  ColorKey Text;
  ColorKey Background;
  ColorKey RowText;
  ColorKey RowBackground;
};
constexpr RowLook kRowLooks[] = {
    {Look::Normal, ATTR_TEXT_COLOR, ATTR_BACKGROUND, ATTR_ROW_TEXT_COLOR, ATTR_ROW_BACKGROUND},
    {Look::Focus, ATTR_FOCUS_TEXT_COLOR, ATTR_FOCUS_BACKGROUND, ATTR_ROW_FOCUS_TEXT_COLOR,
     ATTR_ROW_FOCUS_BACKGROUND},
    {Look::Hover, ATTR_HOVER_TEXT_COLOR, ATTR_HOVER_BACKGROUND, ATTR_ROW_HOVER_TEXT_COLOR,
     ATTR_ROW_HOVER_BACKGROUND},
    {Look::HoverFocus, ATTR_HOVER_FOCUS_TEXT_COLOR, ATTR_HOVER_FOCUS_BACKGROUND,
     ATTR_ROW_HOVER_FOCUS_TEXT_COLOR, ATTR_ROW_HOVER_FOCUS_BACKGROUND},
};

gfx::Color FirstSet(gfx::Color preferred, gfx::Color otherwise) {
  return preferred != 0 ? preferred : otherwise;
}

}  // namespace

CListBox::CListBox(CView& parent)
    : CControl(parent),
      scroll_bar_(Create<CScrollBar>(Content(), DragAxes::Vertical)),
      panel_(scroll_bar_.GetView().CreateChild()) {
  scroll_bar_.GetView().SetPosition(kFrame, kFrame);
  panel_.SetAutoHeight(true);
  InstallLayout<CStackLayout>(panel_, Orientation::Vertical);
  scroll_bar_.SetTarget(panel_);
  ShowBox(true);
  SetBoxColors(palette::kOutline, palette::kDialog);
}

void CListBox::ApplyAttributes(const AttributeList& attributes) {
  CControl::ApplyAttributes(attributes);
  attributes.Read(ATTR_FIT_TO_ROWS, fit_to_rows_);
  attributes.Read(ATTR_CLOSE_ON_OUTSIDE, close_on_outside_);
  ApplyListAttributes(attributes);
}

void CListBox::ApplyListAttributes(const AttributeList& attributes) {
  appearance_.Font = attributes.Find(ATTR_FONT);
  attributes.Read(ATTR_FONT_SIZE, appearance_.FontSize);
  attributes.Read(ATTR_LIST_TEXT_COLOR, appearance_.Text[Look::Normal]);
  attributes.Read(ATTR_LIST_FOCUS_TEXT_COLOR, appearance_.Text[Look::Focus]);
  attributes.Read(ATTR_LIST_HOVER_TEXT_COLOR, appearance_.Text[Look::Hover]);
  attributes.Read(ATTR_LIST_BACKGROUND, appearance_.Background[Look::Normal]);
  attributes.Read(ATTR_LIST_FOCUS_BACKGROUND, appearance_.Background[Look::Focus]);
  attributes.Read(ATTR_LIST_HOVER_BACKGROUND, appearance_.Background[Look::Hover]);
  attributes.Read(ATTR_DISABLED_TEXT_COLOR, appearance_.Text[Look::Disabled]);
  for (const RowLook& look : kRowLooks) {
    attributes.Read(look.RowText, row_text_[look.Which]);
    attributes.Read(look.RowBackground, row_background_[look.Which]);
  }
  if (const auto radius = attributes.Find(ATTR_CORNER_RADIUS)) SetCornerRadius(*radius);
}

void CListBox::SetItemData(ItemData data) {
  // Pages hand the same options over again at every refresh.
  if (data == GetItemData()) return;
  CControl::SetItemData(std::move(data));
  const auto* list = std::get_if<ITEM_OPTION_LIST>(&GetItemData());
  row_count_ = list != nullptr ? CountSelectableOptions(*list) : 0;
  const size_t last_row = std::max<size_t>(row_count_, 1) - 1;
  committed_ = std::min(committed_, last_row);
  highlighted_ = std::min(highlighted_, last_row);

  StopScrolling();
  for (CListItemLabel* row : std::exchange(rows_, {})) panel_.RemoveChild(row->GetView());
  rows_outdated_ = true;
  if (GetView().IsVisible()) BuildRows();
  ShowFrame();
}

void CListBox::BuildRows() {
  if (!std::exchange(rows_outdated_, false)) return;
  panel_.SetY(0);
  for (const LayoutBatch batch; rows_.size() < row_count_;) {
    const size_t index = rows_.size();
    AddRow(index, std::get_if<ITEM_OPTION_LIST>(&GetItemData())->Options[index]);
  }
  FitToRows();
  ShowHighlight(highlight_shown_);
  ScrollToHighlight(false);
}

void CListBox::AddRow(size_t index, std::u16string_view option) {
  CListItemLabel& row = Create<CListItemLabel>(panel_, panel_.GetWidth());
  rows_.push_back(&row);
  row.ApplyAttributes(MakeRowAttributes(option));
  row.SetClickListener([this, index, list = Weak<CView>(&GetView())] {
    if (!list || !IsUsable() || !GetView().IsFocusable()) return;
    MoveHighlight(index, true);
    OnItemActivated(index);
  });
  const std::optional<ColorTag> tag = ParseColorTag(option);
  row.SetValueType(VALUE_STRING);
  row.SetValue(ItemValue::FromText(tag ? tag->Text : option));
  row.RefreshStateColours();
}

AttributeList CListBox::MakeRowAttributes(std::u16string_view option) const {
  AttributeList row{ATTR_AUTO_HEIGHT(true), ATTR_CONTENT_X(kRowIndent),
                    ATTR_TEXT_VERTICAL_ALIGN(Alignment::Center)};
  if (appearance_.Font) row.Set(ATTR_FONT(*appearance_.Font));
  row.Set(ATTR_FONT_SIZE(appearance_.FontSize));
  row.Set(ATTR_MIN_HEIGHT(appearance_.FontSize + ScaleY(kRowPadding)));
  row.Set(ATTR_DISABLED_TEXT_COLOR(appearance_.Text[Look::Disabled]));
  for (const RowLook& look : kRowLooks) {
    row.Set(look.Text(FirstSet(row_text_[look.Which], appearance_.Text[look.Which])));
    row.Set(look.Background(FirstSet(row_background_[look.Which], appearance_.Background[look.Which])));
  }
  if (const std::optional<ColorTag> tag = ParseColorTag(option)) {
    row.Set(ATTR_TEXT_COLOR(tag->TextColor));
    row.Set(ATTR_BACKGROUND(tag->Background));
  }
  return row;
}

void CListBox::FitToRows() {
  if (!fit_to_rows_ || rows_.empty()) return;
  const CView& last_visible = rows_[std::min(rows_.size(), kMostVisibleRows) - 1]->GetView();
  GetView().SetHeight(last_visible.GetY() + last_visible.GetHeight() + 2 * kFrame);
}

void CListBox::SetValue(ItemValue value) {
  CControl::SetValue(std::move(value));
  if (GetValueType() != VALUE_OPTION || !GetValue()) return;
  const size_t index = static_cast<uint16_t>(GetValue().Number());
  if (index >= row_count_) return;
  committed_ = index;
  MoveHighlight(index, false);
}

void CListBox::SetState(ControlState state) {
  CControl::SetState(state);
  if (state != ControlState::Hidden) BuildRows();
}

void CListBox::SetShown(bool shown) {
  GetView().SetVisible(shown);
  if (shown) BuildRows();
  MoveHighlight(committed_, false);
  ShowHighlight(shown);
}

void CListBox::ShowHighlight(bool shown) {
  highlight_shown_ = shown;
  if (highlighted_ < rows_.size()) rows_[highlighted_]->SetHighlighted(shown);
}

// The focus shows on the highlighted row; a list without rows shows it on its frame instead.
void CListBox::ShowFrame() {
  const bool framed = HasFocus() && row_count_ == 0;
  if (framed == outline_before_focus_.has_value()) return;
  if (framed) outline_before_focus_ = GetOutlineColor();
  SetBoxColors(
      framed ? appearance_.Outline[Look::Focus] : *std::exchange(outline_before_focus_, std::nullopt), 0);
}

void CListBox::MoveHighlight(size_t index, bool animated) {
  const bool shown = highlight_shown_;
  if (index != highlighted_) ShowHighlight(false);
  highlighted_ = index;
  ShowHighlight(shown);
  ScrollToHighlight(animated);
}

void CListBox::ScrollToHighlight(bool animated) {
  if (highlighted_ >= rows_.size()) return;
  // A scroll that is still under way aims at another row.
  StopScrolling();
  const CView& row = rows_[highlighted_]->GetView();
  const CView& viewport = scroll_bar_.GetView();
  const bool above = row.GetBounds().Y < viewport.GetBounds().Y;
  if (!above && row.GetBounds().Bottom() <= viewport.GetBounds().Bottom()) return;
  const Edge edge = above ? Edge::Leading : Edge::Trailing;
  if (animated) {
    ScrollIntoViewAnimated(panel_, row, viewport, 0, Orientation::Vertical, edge);
  } else {
    ScrollIntoViewNow(panel_, row, viewport, 0, edge);
  }
}

bool CListBox::OnKey(ENGINE_ACTION action) {
  const size_t last_row = std::max<size_t>(row_count_, 1) - 1;
  switch (action) {
    case ACTION_UP:
      MoveHighlight(std::max<size_t>(highlighted_, 1) - 1, true);
      return true;
    case ACTION_DOWN:
      MoveHighlight(std::min(highlighted_ + 1, last_row), true);
      return true;
    case ACTION_HOME:
    case ACTION_END:
      MoveHighlight(action == ACTION_HOME ? 0 : last_row, true);
      return true;
    case ACTION_PAGE_UP:
      PageUp();
      return true;
    case ACTION_PAGE_DOWN:
      PageDown();
      return true;
    case ACTION_SELECT:
      if (row_count_ != 0 && GetView().IsFocusable()) OnItemActivated(highlighted_);
      return true;
    case ACTION_INCREASE:
    case ACTION_DECREASE:
      StepValue(action == ACTION_INCREASE);
      return true;
    case ACTION_ESCAPE:
      MoveHighlight(committed_, false);
      ReportClose();
      return true;
    default:
      return (action == ACTION_NEXT_ITEM || action == ACTION_PREVIOUS_ITEM) && CControl::OnKey(action);
  }
}

void CListBox::PageUp() {
  const int32_t top = scroll_bar_.GetView().GetAbsoluteY();
  for (size_t row = std::min(highlighted_ + 1, rows_.size()); row-- > 0;) {
    if (rows_[row]->GetView().GetAbsoluteY() >= top) continue;
    return MoveHighlight(row - std::min(row, kMostVisibleRows - 1), true);
  }
}

void CListBox::PageDown() {
  const int32_t bottom = scroll_bar_.GetView().GetBounds().Bottom();
  for (size_t row = highlighted_; row < rows_.size(); ++row) {
    if (rows_[row]->GetView().GetBounds().Bottom() <= bottom) continue;
    return MoveHighlight(std::min(row + kMostVisibleRows, rows_.size()) - 1, true);
  }
}

void CListBox::StepValue(bool forward) {
  if (row_count_ == 0) return;
  committed_ = (highlighted_ + (forward ? 1 : row_count_ - 1)) % row_count_;
  MoveHighlight(committed_, true);
  OnItemActivated(committed_);
}

void CListBox::OnItemActivated(size_t index) {
  if (!HasCallback()) return;
  gListPopupSelection = static_cast<uint16_t>(index);
  if (gModalDialogOpen) {
    gListPopupChosen = true;
    CDesktop::GetInstance().QuitModalLoop();
  } else {
    Report({CONTROL_EVENT_ACTIVATE, ItemValue::FromNumber(index)});
  }
}

void CListBox::ReportClose() {
  if (GetView().IsFocusable()) Report({CONTROL_EVENT_CLOSE});
}

void CListBox::OnPointerUpElsewhere(const PointerEvent& event) {
  if (close_on_outside_ && !Contains(event.Hit)) ReportClose();
}

void CListBox::OnFocus() {
  ShowHighlight(true);
  CControl::OnFocus();
  ShowFrame();
}

void CListBox::OnBlur() {
  ShowHighlight(false);
  CControl::OnBlur();
  ShowFrame();
}

void CListBox::OnWidthChanged() {
  CControl::OnWidthChanged();
  const int32_t width = std::max(Content().GetWidth() - 2 * kFrame, 0);
  scroll_bar_.GetView().SetWidth(width);
  panel_.SetWidth(width);
  for (CListItemLabel* row : rows_) row->GetView().SetWidth(width);
}

void CListBox::OnHeightChanged() {
  CControl::OnHeightChanged();
  scroll_bar_.GetView().SetHeight(std::max(Content().GetHeight() - 2 * kFrame, 0));
}
