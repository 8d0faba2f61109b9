#include "gui/setup/pages/menu_tabs.h"

#include <algorithm>

#include "engine/library/hii_strings.h"
#include "gui/setup/board_info/board_information.h"
#include "gui/setup/forms/form_lookup.h"
#include "gui/setup/forms/form_pages.h"
#include "gui/setup/frame/node_binding.h"
#include "gui/setup/frame/page_styles.h"

namespace {

constexpr LAYOUT_ROW kTab = {
    .Widget = WIDGET_BUTTON,
    .Look = {kLiveTextStyle, kMiddle, ATTR_FONT(kHeadingFont), ATTR_FONT_SIZE(17), ATTR_HEIGHT(34),
             ATTR_FIT_TO_TEXT(true), ATTR_FOCUS_PICTURE(IMG_TAB_MARK),
             ATTR_HOVER_FOCUS_PICTURE(IMG_TAB_MARK)},
};

Weak<LAYOUT_NODE> gTabStrip;
// Both run parallel to the strip's children.
std::vector<PAGE_INFO*> gTabPages;
std::vector<size_t> gLastOpenedPages;

void OnMenuTabActivate(size_t tab) {
  OpenFormPageFromTab(*gTabPages[tab], gLastOpenedPages[tab], IsSetupByte450Zero());
}

}  // namespace

void AttachMenuTabs(LAYOUT_NODE& strip) {
  DetachMenuTabs();
  gTabStrip = &strip;
  BuildMenuTabs();
}

void DetachMenuTabs() {
  gTabStrip = nullptr;
  gTabPages.clear();
  gLastOpenedPages.clear();
}

void BuildMenuTabs() {
  const std::vector<PAGE_INFO*> pages = FindTopLevelPages();
  if (!gTabStrip || pages == gTabPages) return;
  gTabPages = pages;
  gLastOpenedPages.clear();
  RemoveChildNodes(*gTabStrip.Get());
  for (const PAGE_INFO* page : pages) {
    NODE_ITEM& item = AppendChildNode(*gTabStrip.Get(), kTab).Item;
    item.Value = [page] { return ItemValue::FromText(GetText(page->HiiHandle, page->TitleId)); };
    item.OnActivate = [tab = gLastOpenedPages.size()] { OnMenuTabActivate(tab); };
    gLastOpenedPages.push_back(page->PageId);
  }
  RefreshNodeTree(*gTabStrip.Get());
}

void SelectMenuTab(const PAGE_INFO& tab_page, size_t open_page_id) {
  const auto tab = static_cast<size_t>(std::ranges::find(gTabPages, &tab_page) - gTabPages.begin());
  if (tab == gTabPages.size() || !gTabStrip || !gTabStrip->View) return;
  gLastOpenedPages[tab] = open_page_id;
  // Left and Right go on from the strip's focus entry.
  gTabStrip->View->SetFocusEntry(gTabStrip->Children[tab]->View.Get());
  gTabStrip->View->UpdateSelection();
}
