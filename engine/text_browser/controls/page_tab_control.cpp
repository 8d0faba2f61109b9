#include "engine/text_browser/controls/page_tab_control.h"

#include <algorithm>

#include "engine/forms/table_build.h"
#include "engine/library/hii_strings.h"
#include "engine/text/drawing.h"

namespace {

// One cell at either end: of the bar for an arrow, of a tab for a blank.
constexpr size_t kEndCells = 2;

bool CanBeTab(const PAGE_INFO& page) {
  return page.IsLive() && page.PageId != kRootPageId && page.ParentPageId == kRootPageId &&
         !page.Has(PAGE_FLAG_UNLISTED);
}

// In the board's order. Without any of the board's pages, as for another driver's forms, in the table's.
std::vector<uint16_t> ListTabPages() {
  std::vector<uint16_t> tabs;
  const auto add_tabs = [&tabs](auto wanted) {
    for (const PAGE_INFO& page : gPageTable) {
      if (CanBeTab(page) && wanted(page)) tabs.push_back(page.PageId);
    }
  };
  for (const ROOT_PAGE_ENTRY& root : gRootPageTable)
    add_tabs([&root](const PAGE_INFO& page) { return root.Matches(page); });
  if (tabs.empty()) add_tabs([](const PAGE_INFO&) { return true; });
  return tabs;
}

uint16_t FindTopPage(uint16_t page_id) {
  // Counted, because forms may name each other as parents.
  for (size_t steps = gPageTable.size(); steps > 0; --steps) {
    const PAGE_INFO* page = GetPageInfo(page_id);
    if (page == nullptr || page->ParentPageId == kRootPageId) break;
    page_id = page->ParentPageId;
  }
  return page_id;
}

}  // namespace

PAGE_TAB_CONTROL::PAGE_TAB_CONTROL(const CONTROL_INFO& info, const COLOR_SCHEME& colors)
    : CONTROL(info, colors), tab_pages_(ListTabPages()) {
  SetAttributes(colors.PopupForeground, colors.PopupBackground);
  const uint16_t top_page = FindTopPage(info.PageId);
  on_sub_page_ = top_page != info.PageId;
  const auto tab = std::ranges::find(tab_pages_, top_page);
  if (tab != tab_pages_.end()) selected_ = tab - tab_pages_.begin();
}

EFI_STATUS PAGE_TAB_CONTROL::HandleAction(INPUT_ACTION& action) {
  const ENGINE_ACTION code = action.IsKey() ? action.Code() : ACTION_NONE;
  if ((code != ACTION_LEFT && code != ACTION_RIGHT) || IsModalPage(info_.PageId)) return EFI_UNSUPPORTED;
  if (on_sub_page_ || tab_pages_.empty()) return EFI_SUCCESS;
  const size_t step = code == ACTION_RIGHT ? 1 : tab_pages_.size() - 1;
  Report(PageChosen{tab_pages_[(selected_ + step) % tab_pages_.size()]});
  return EFI_SUCCESS;
}

void PAGE_TAB_CONTROL::Paint() {
  DrawText(left_, top_, std::u16string(width_, u' '), Attribute());
  const Group group = GroupOfSelectedTab();
  size_t column = left_ + 1;
  for (size_t tab = group.First; tab < group.End; ++tab) {
    const std::u16string caption = Caption(tab);
    if (tab == selected_) {
      DrawText(column, top_, caption, colors_.SelectedTabForeground | colors_.SelectedTabBackground);
    } else if (!on_sub_page_) {
      DrawText(column, top_, caption, Attribute());
    }
    column += TextCells(caption);
  }
  if (on_sub_page_) return;
  if (group.First != 0) DrawCharacter(left_, top_, GEOMETRICSHAPE_LEFT_TRIANGLE, Attribute());
  if (group.End != tab_pages_.size())
    DrawCharacter(left_ + width_ - 1, top_, GEOMETRICSHAPE_RIGHT_TRIANGLE, Attribute());
}

std::u16string PAGE_TAB_CONTROL::Caption(size_t tab) const {
  const PAGE_INFO* page = GetPageInfo(tab_pages_[tab]);
  const std::u16string title = page != nullptr ? GetText(page->HiiHandle, page->TitleId) : u"";
  return u" " + Abbreviate(title, Remaining(RoomForTabs(), kEndCells)) + u" ";
}

size_t PAGE_TAB_CONTROL::RoomForTabs() const {
  return Remaining(width_, kEndCells);
}

PAGE_TAB_CONTROL::Group PAGE_TAB_CONTROL::GroupOfSelectedTab() const {
  Group group{0, 0};
  for (size_t used = 0; group.End < tab_pages_.size(); ++group.End) {
    const size_t cells = TextCells(Caption(group.End));
    used += cells;
    if (used <= RoomForTabs()) continue;
    if (group.End > selected_) break;
    group.First = group.End;
    used = cells;
  }
  return group;
}
