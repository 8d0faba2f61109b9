// A menu of another driver's items, whose callbacks may change them while it is open.
#include <algorithm>

#include "engine/library/hii_strings.h"
#include "engine/text/hot_key_table.h"
#include "engine/text/popups/list_popup.h"
#include "post/popups/popups.h"
#include "post/post_state.h"

namespace {

POST_MENU_STATE StateOf(const POST_MENU_ITEM& item) {
  return item.Token == kMenuHiddenToken && item.State != MENU_ITEM_ABORT_KEY ? MENU_ITEM_HIDDEN : item.State;
}

bool IsListed(const POST_MENU_ITEM& item) {
  return StateOf(item) != MENU_ITEM_HIDDEN && StateOf(item) != MENU_ITEM_ABORT_KEY;
}

class PostMenu {
 public:
  PostMenu(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID legend,
           std::span<const POST_MENU_ITEM> items)
      : strings_(strings), title_(title), legend_(legend), items_(items) {}

  EFI_STATUS Run(uint16_t& selection) {
    if (std::ranges::none_of(items_, IsListed)) return EFI_UNSUPPORTED;
    Build();
    const bool can_start = selection < items_.size() && StateOf(items_[selection]) == MENU_ITEM_NORMAL;
    popup_->SelectFrom(can_start ? EntryOf(selection) : 0);
    InputSource input;
    for (;;) {
      popup_->Draw();
      FlushScreen();
      INPUT_ACTION action = input.WaitForAction();
      selection = order_[popup_->Selected()];
      if (Aborts(action)) return EFI_ABORTED;
      popup_->HandleAction(action);

      const auto answer = popup_->TakeAnswer();
      if (!answer || !answer->Entry) continue;
      uint16_t chosen = order_[*answer->Entry];
      const POST_MENU_ITEM& item = items_[chosen];
      if (item.Callback == nullptr) {
        selection = chosen;
        return EFI_SUCCESS;
      }
      item.Callback(item.Context, this, &chosen, nullptr);
      if (!Refresh()) return EFI_SUCCESS;
    }
  }

 private:
  std::u16string Text(EFI_STRING_ID id) const { return id != 0 ? GetText(strings_, id) : u""; }

  size_t EntryOf(uint16_t item) const { return std::ranges::find(order_, item) - order_.begin(); }

  void Build() {
    order_.clear();
    std::vector<LIST_ENTRY> entries;
    for (const bool listed : {true, false}) {
      for (uint16_t index = 0; index < items_.size(); ++index) {
        const POST_MENU_ITEM& item = items_[index];
        if (IsListed(item) != listed) continue;
        order_.push_back(index);
        entries.push_back(
            {listed ? Text(item.Token) : u"", StateOf(item), item.HotKey, item.Token == kMenuSeparatorToken});
      }
    }
    popup_.emplace(Text(title_), Text(legend_), std::move(entries));
  }

  // After a callback. False when that has ended the menu, by hiding all items or the one under the cursor.
  bool Refresh() {
    const uint16_t cursor = order_[popup_->Selected()];
    if (std::ranges::none_of(items_, IsListed)) return false;
    if (!IsListed(items_[cursor]) && items_[cursor].Callback == nullptr) return false;
    Build();
    popup_->SelectFrom(EntryOf(cursor));
    return true;
  }

  // An abort key takes the place of Esc.
  bool Aborts(const INPUT_ACTION& action) const {
    bool has_abort_key = false;
    for (const POST_MENU_ITEM& item : items_) {
      if (item.State != MENU_ITEM_ABORT_KEY) continue;
      if (action.IsKey() && MatchesHotKey(action.Key, item.HotKey)) return true;
      has_abort_key = true;
    }
    if (has_abort_key) return false;
    const ENGINE_ACTION code = action.Code();
    if (!action.IsMouse()) return code == ACTION_ESCAPE;
    return gPostState == POST_STATE_SETUP_RUNNING && !popup_->Contains(action.Mouse) &&
           (code == ACTION_ESCAPE || code == ACTION_MOUSE_CLICK);
  }

  EFI_HII_HANDLE strings_;
  EFI_STRING_ID title_;
  EFI_STRING_ID legend_;
  std::span<const POST_MENU_ITEM> items_;
  // The caller's index of each of the popup's entries.
  std::vector<uint16_t> order_;
  std::optional<LIST_POPUP> popup_;
};

}  // namespace

EFI_STATUS RunPostMenu(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID legend,
                       POST_MENU_ITEM* items, uint16_t count, uint16_t* selection) {
  if (items == nullptr || selection == nullptr) return EFI_INVALID_PARAMETER;
  return PostMenu(strings != nullptr ? strings : gHiiHandle, title, legend, {items, count}).Run(*selection);
}
