#include "update/internet/panel.h"

#include "engine/library/hii_strings.h"
#include "gui/setup/frame/pages.h"

Ref<LAYOUT_NODE> BuildInternetPanel(EFI_STRING_ID title, std::span<const LAYOUT_ROW> rows) {
  return BuildDialog(GetText(title), kInternetBand, rows);
}

void ShowInternetPanel(LAYOUT_NODE& panel) {
  ShowCurrentPage();
  ShowOverlay(panel);
}
