// A window in which one entry of a list is chosen: an option of a question, or an item of a POST menu.
#pragma once

#include <vector>

#include "engine/text/popups/popup_window.h"
#include "platform/protocols/post_manager.h"

struct LIST_ENTRY {
  std::u16string Text;
  POST_MENU_STATE State = MENU_ITEM_NORMAL;
  POST_HOT_KEY HotKey = {};
  bool IsSeparator = false;

  bool IsListed() const { return State != MENU_ITEM_HIDDEN && State != MENU_ITEM_ABORT_KEY; }
  bool IsSelectable() const { return State == MENU_ITEM_NORMAL && !IsSeparator; }
};

class LIST_POPUP : public POPUP_WINDOW {
 public:
  // How the popup was last answered: with an entry, or without one by Esc.
  struct Answer {
    std::optional<size_t> Entry;
  };

  // The options of a question.
  LIST_POPUP(std::u16string_view prompt, std::vector<LIST_ENTRY> options);

  // A menu. The entries that are not listed come last.
  LIST_POPUP(std::u16string title, std::u16string legend, std::vector<LIST_ENTRY> items);

  size_t Selected() const { return selected_; }

  // That entry or, when it cannot be selected, the next one that can.
  void SelectFrom(size_t index);

  // To the next entry that can be selected, going round once at most.
  void MoveSelection(bool up);

  // The screen row of the selected entry.
  size_t SelectedRow() const { return top_ + 1 + selected_ - first_visible_; }

  void SwapEntries(size_t a, size_t b) { std::swap(entries_[a], entries_[b]); }

  std::optional<Answer> TakeAnswer() { return std::exchange(answer_, std::nullopt); }

  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(INPUT_ACTION& action) override;

 private:
  void LayOut();
  size_t VisibleRows() const { return height_ - kFrameCells; }
  bool HasScrollBar() const { return listed_ > VisibleRows(); }
  void ScrollToSelection();
  void DrawEntry(size_t index, size_t row) const;
  void DrawScrollBar() const;
  void AnswerHotKey(const KEY_DATA_RECORD& key);

  std::vector<LIST_ENTRY> entries_;
  bool is_menu_;
  size_t listed_ = 0;
  size_t selected_ = 0;
  size_t first_visible_ = 0;
  std::optional<Answer> answer_;
};
