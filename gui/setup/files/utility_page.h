// The full-screen page that the utilities which work on files share: a title, what is running, the drives,
// the folder's files, and an Exit button. A utility adds its own rows between y = 487 and 700, with
// AppendUtilityRows.
#pragma once

#include "gui/setup/files/file_browser.h"
#include "gui/setup/frame/page_styles.h"

// The nodes that a utility fills or places.
enum : NodeId {
  UtilityTitle = 0x7000,
  UtilityHeading,
  UtilityModel,
  UtilityVersion,
  UtilityDate,
  UtilityPath,
  UtilityDrives,
  UtilityFiles,
};

inline constexpr Style kUtilityPanel = {ATTR_BACKGROUND(palette::kPanel)};

// `on_leave` answers Esc and the Exit button. The browser must outlive the page.
Ref<LAYOUT_NODE> BuildUtilityPage(FileBrowser& browser, std::function<void()> on_leave);

// Tab reaches them after the files and before Exit, as they stand on the screen.
void AppendUtilityRows(LAYOUT_NODE& page, std::span<const LAYOUT_ROW> rows);

// As it is at first.
void ShowFolderInPathLine(LAYOUT_NODE& page, const FileBrowser& browser);
