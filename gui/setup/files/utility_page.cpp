/*
 * Builds the shared page from one table of rows and then binds the parts that change: the browser
 * to its two lists, the path line to the browser's folder, and the leave handler to the page and
 * its Exit button. A utility's own rows are inserted later, before Exit. Nodes are found by id and
 * used without a null check, so the ids in the table and in the code must agree.
 */
#include "gui/setup/files/utility_page.h"

#include "engine/library/hii_strings.h"
#include "generated/board_variables.h"
#include "generated/strings.h"
#include "platform/support/variables.h"

namespace {

// These go on from the last shared id: UtilityFiles is 0x7007, so Logo is 0x7008 and Exit 0x7009.
// A shared id added after UtilityFiles would collide with them, and a utility's own ids must keep
// clear of both.
enum : NodeId { Logo = UtilityFiles + 1, Exit };

constexpr Style kFileList = {kListBoxStyle, ATTR_FIT_TO_ROWS(false), ATTR_FOCUSABLE(true)};

constexpr LAYOUT_ROW kRows[] = {
    // The help of each utility names Tab for moving between the lists.
    {.Widget = WIDGET_PAGE, .Look = {kBackdrop, ATTR_NAVIGATION_MODE(NavigationMode::WrapWithTab)}},
    {.Widget = WIDGET_IMAGE_BOX, .Look = {kUtilityPanel, Bounds(0, 0, 1024, 50)}},
    {.Id = Logo, .Widget = WIDGET_IMAGE_BOX, .Look = {ATTR_PICTURE(IMG_SETUP_LOGO), Bounds(22, 7, 89, 35)}},
    {.Id = UtilityTitle, .Widget = WIDGET_LABEL, .Look = {kTitleText, Bounds(47, 64, 930, 28)}},

    {.Widget = WIDGET_IMAGE_BOX, .Look = {kUtilityPanel, Bounds(42, 100, 940, 64)}},
    {.Widget = WIDGET_IMAGE_BOX, .Look = {ATTR_PICTURE(IMG_CHIP), Bounds(54, 109, 18, 18)}},
    {.Id = UtilityHeading, .Widget = WIDGET_LABEL, .Look = {kHeadingText, Bounds(80, 106, 600, 24)}},
    {.Id = UtilityModel, .Widget = WIDGET_LABEL, .Look = {kBodyText, Bounds(80, 135, 340, 22)}},
    {.Id = UtilityVersion, .Widget = WIDGET_LABEL, .Look = {kBodyText, Bounds(440, 135, 300, 22)}},
    {.Id = UtilityDate, .Widget = WIDGET_LABEL, .Look = {kBodyText, Bounds(770, 135, 205, 22)}},

    {.Id = UtilityPath, .Widget = WIDGET_LABEL, .Look = {kBodyText, Bounds(47, 173, 930, 22)}},
    {.Widget = WIDGET_LABEL, .Text = STR_DRIVE, .Look = {kHeadingText, Bounds(47, 203, 250, 24)}},
    {.Widget = WIDGET_LABEL, .Text = STR_FOLDER, .Look = {kHeadingText, Bounds(323, 203, 600, 24)}},
    {.Id = UtilityDrives, .Widget = WIDGET_LIST_BOX, .Look = {kFileList, Bounds(39, 228, 270, 252)}},
    {.Id = UtilityFiles, .Widget = WIDGET_LIST_BOX, .Look = {kFileList, Bounds(317, 228, 668, 252)}},

    {.Id = Exit, .Widget = WIDGET_BUTTON, .Text = STR_UTILITY_EXIT, .Look = {kDialogButton, At(855, 714)}},
};

}  // namespace

Ref<LAYOUT_NODE> BuildUtilityPage(FileBrowser& browser, std::function<void()> on_leave) {
  const Ref page = BuildPage(kRows);
  const auto board = ReadRecordVariable<SI_BOARD_ITEM_CONTROL>();
  // When the variable cannot be read, the logo stays.
  if (board && board->LogoHidden != 0) RemoveChildNode(*FindNodeById(*page, Logo));
  browser.Bind(*FindNodeById(*page, UtilityDrives), *FindNodeById(*page, UtilityFiles));
  ShowFolderInPathLine(*page, browser);
  // The right-hand assignment runs first: the handler moves into the button, and the page then
  // gets a copy of it.
  page->Item.OnClose = FindNodeById(*page, Exit)->Item.OnActivate = std::move(on_leave);
  return page;
}

// Inserting each row just before Exit keeps the rows in table order. A row with a parent is
// attached at once, so its parent must already be on the page or stand earlier in the table.
void AppendUtilityRows(LAYOUT_NODE& page, std::span<const LAYOUT_ROW> rows) {
  LAYOUT_NODE& exit = *FindNodeById(page, Exit);
  for (const LAYOUT_ROW& row : rows) {
    if (row.Parent == 0) {
      InsertChildNodeBefore(exit, row);
    } else {
      AppendChildNode(*FindNodeById(page, row.Parent), row);
    }
  }
}

// The folder is asked for whenever the line's value is evaluated, so nothing has to be pushed here
// when the user changes folder. The lambda holds the browser by reference.
void ShowFolderInPathLine(LAYOUT_NODE& page, const FileBrowser& browser) {
  FindNodeById(page, UtilityPath)->Item.Value = [&browser] {
    return ItemValue::FromText(GetText(STR_FILE_PATH) + browser.Folder());
  };
}
