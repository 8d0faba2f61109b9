#include "engine/text/popups/list_popup.h"

#include <algorithm>

#include "engine/text/drawing.h"
#include "engine/text/escape_sequences.h"
#include "engine/text/hot_key_table.h"

namespace {

// What the widest entry and the title leave free of the screen's width.
constexpr size_t kEntryScreenMargin = 6;
constexpr size_t kTitleScreenMargin = 9;
// How much wider than its title a list is at least, frame aside.
constexpr size_t kTitleMargin = 7;
constexpr size_t kEntryIndent = 2;

}  // namespace

LIST_POPUP::LIST_POPUP(std::u16string_view prompt, std::vector<LIST_ENTRY> options)
    : POPUP_WINDOW(StripAnsiColorSequences(prompt)), entries_(std::move(options)), is_menu_(false) {
  LayOut();
}

LIST_POPUP::LIST_POPUP(std::u16string title, std::u16string legend, std::vector<LIST_ENTRY> items)
    : POPUP_WINDOW(std::move(title), TitleStyle::Boxed), entries_(std::move(items)), is_menu_(true) {
  legend_ = std::move(legend);
  LayOut();
}

void LIST_POPUP::LayOut() {
  listed_ = std::ranges::count_if(entries_, &LIST_ENTRY::IsListed);
  size_t width = 0;
  for (size_t i = 0; i < listed_; ++i) width = std::max(width, TextCells(entries_[i].Text));
  if (!title_.empty()) {
    title_.resize(CountCharsInWidth(title_, gScreenColumns - kTitleScreenMargin));
    width = std::max(width, TextCells(title_) + kTitleMargin);
  }
  if (!legend_.empty()) width = std::max(width, WidestLine(legend_) + kPaddedFrameCells);
  width = std::min(width, gScreenColumns - kEntryScreenMargin) + kPaddedFrameCells;

  height_ = std::min(listed_ + kFrameCells, gScreenRows - kScreenMargin);
  Place(width + (HasScrollBar() ? 1 : 0), height_);
  KeepScreenUnderneath();
}

void LIST_POPUP::SelectFrom(size_t index) {
  selected_ = index < listed_ ? index : 0;
  if (listed_ != 0 && !entries_[selected_].IsSelectable()) MoveSelection(false);
}

void LIST_POPUP::MoveSelection(bool up) {
  for (size_t step = 1; step <= listed_; ++step) {
    const size_t index = (up ? selected_ + listed_ - step : selected_ + step) % listed_;
    if (!entries_[index].IsSelectable()) continue;
    selected_ = index;
    return;
  }
}

EFI_STATUS LIST_POPUP::Draw() {
  POPUP_WINDOW::Draw();
  ScrollToSelection();
  for (size_t row = 0; row < VisibleRows(); ++row) DrawEntry(first_visible_ + row, top_ + 1 + row);
  if (HasScrollBar()) DrawScrollBar();
  return EFI_SUCCESS;
}

EFI_STATUS LIST_POPUP::HandleAction(INPUT_ACTION& action) {
  if (!action.IsKey()) return EFI_UNSUPPORTED;
  const size_t page = Remaining(VisibleRows(), 1);
  switch (const ENGINE_ACTION code = action.Code()) {
    case ACTION_UP:
    case ACTION_DOWN:
      MoveSelection(code == ACTION_UP);
      break;
    case ACTION_PAGE_UP:
      if (!is_menu_) selected_ = Remaining(selected_, page);
      break;
    case ACTION_PAGE_DOWN:
      if (!is_menu_) selected_ = std::min(selected_ + page, Remaining(listed_, 1));
      break;
    case ACTION_SELECT:
      if (selected_ < listed_ && entries_[selected_].IsSelectable()) answer_ = Answer{selected_};
      break;
    case ACTION_ESCAPE:
      answer_ = Answer{std::nullopt};
      break;
    default:
      AnswerHotKey(action.Key);
  }
  return EFI_SUCCESS;
}

void LIST_POPUP::ScrollToSelection() {
  const size_t first_hidden = first_visible_ + VisibleRows();
  if (!HasScrollBar() || (selected_ >= first_visible_ && selected_ < first_hidden)) return;
  // One step down scrolls by one row; a jump starts a page.
  first_visible_ =
      selected_ == first_hidden ? first_visible_ + 1 : std::min(selected_, listed_ - VisibleRows());
}

void LIST_POPUP::DrawEntry(size_t index, size_t row) const {
  const LIST_ENTRY& entry = entries_[index];
  if (entry.IsSeparator) {
    DrawBoxSeparator(left_, row, width_);
    if (HasScrollBar()) DrawCharacter(left_ + width_ - 1, row, BOXDRAW_VERTICAL, kKeepAttribute);
    return;
  }
  uint8_t attribute = index == selected_ ? kHighlight : Attribute();
  if (!entry.IsSelectable()) attribute = background_ | EFI_LIGHTGRAY;
  const size_t room = Remaining(width_, kPaddedFrameCells + (HasScrollBar() ? 1 : 0));
  DrawText(left_ + kEntryIndent, row, CutToWidth(entry.Text, room), attribute);
}

void LIST_POPUP::DrawScrollBar() const {
  const size_t column = left_ + width_ - kFrameCells;
  const size_t rows = VisibleRows();
  const size_t thumb_first = 1 + rows * first_visible_ / listed_;
  const size_t thumb_last = 1 + rows * (first_visible_ + rows - 1) / listed_;
  for (size_t row = 0; row < rows; ++row) {
    const bool on_thumb = row >= std::min(thumb_first, rows - kFrameCells) && row <= thumb_last;
    DrawCharacter(column, top_ + 1 + row, on_thumb ? BLOCKELEMENT_FULL_BLOCK : BLOCKELEMENT_LIGHT_SHADE,
                  Attribute());
  }
  DrawCharacter(column, top_ + 1, GEOMETRICSHAPE_UP_TRIANGLE, Attribute());
  DrawCharacter(column, top_ + rows, GEOMETRICSHAPE_DOWN_TRIANGLE, Attribute());
}

void LIST_POPUP::AnswerHotKey(const KEY_DATA_RECORD& key) {
  for (size_t step = 0; step < entries_.size(); ++step) {
    const size_t index = (selected_ + step) % entries_.size();
    const LIST_ENTRY& entry = entries_[index];
    if (entry.State == MENU_ITEM_NOT_SELECTABLE || entry.State == MENU_ITEM_ABORT_KEY) continue;
    if (entry.HotKey == POST_HOT_KEY{} || !MatchesHotKey(key, entry.HotKey)) continue;
    if (entry.IsListed()) selected_ = index;
    answer_ = Answer{index};
    return;
  }
}
