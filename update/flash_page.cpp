#include "update/flash_page.h"

#include "engine/library/hii_strings.h"
#include "generated/board_variables.h"
#include "generated/build_settings.h"
#include "generated/strings.h"
#include "gui/setup/dialogs/message_box.h"
#include "gui/setup/files/utility_page.h"
#include "gui/setup/frame/node_binding.h"
#include "gui/setup/frame/pages.h"
#include "gui/toolkit/core/compositor.h"
#include "gui/toolkit/widgets/level_bar.h"
#include "platform/support/hob.h"
#include "platform/support/print.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"
#include "update/flashing.h"
#include "update/internet_update.h"
#include "update/net/connection.h"

namespace {

enum : NodeId { InternetButton = 1, NewModel, NewVersion, NewDate, HelpPanel, ProgressPanel, ProgressBar };

constexpr std::u16string_view kImageExtensions[] = {u".cap", u".CAP"};

constexpr LAYOUT_ROW kRows[] = {
    {.Widget = WIDGET_IMAGE_BOX, .Look = {ATTR_PICTURE(IMG_DRIVE), Bounds(54, 269, 18, 18)}},
    {.Widget = WIDGET_LABEL,
     .Text = STR_STORAGE_DEVICES,
     .Look = {kBodyText, kMiddle, Bounds(80, 266, 225, 24)}},

    {.Widget = WIDGET_IMAGE_BOX, .Look = {kUtilityPanel, Bounds(42, 490, 940, 80)}},
    {.Widget = WIDGET_IMAGE_BOX, .Look = {ATTR_PICTURE(IMG_FILE), Bounds(54, 502, 18, 18)}},
    {.Widget = WIDGET_LABEL, .Text = STR_UPDATE_FILE, .Look = {kHeadingText, Bounds(80, 499, 600, 24)}},
    {.Id = NewModel,
     .Widget = WIDGET_LABEL,
     .Text = STR_UPDATE_MODEL,
     .Look = {kBodyText, Bounds(80, 532, 340, 22)}},
    {.Id = NewVersion,
     .Widget = WIDGET_LABEL,
     .Text = STR_UPDATE_VERSION,
     .Look = {kBodyText, Bounds(440, 532, 300, 22)}},
    {.Id = NewDate,
     .Widget = WIDGET_LABEL,
     .Text = STR_UPDATE_DATE,
     .Look = {kBodyText, Bounds(770, 532, 205, 22)}},

    {.Id = HelpPanel, .Widget = WIDGET_PAGE, .Look = {kGroup, kUtilityPanel, Bounds(42, 585, 940, 105)}},
    {.Parent = HelpPanel,
     .Widget = WIDGET_IMAGE_BOX,
     .Look = {ATTR_PICTURE(IMG_HELP), Bounds(12, 12, 18, 18)}},
    {.Parent = HelpPanel,
     .Widget = WIDGET_LABEL,
     .Text = STR_UPDATE_HELP,
     .Look = {kHeadingText, Bounds(38, 9, 600, 24)}},
    {.Parent = HelpPanel,
     .Widget = WIDGET_LABEL,
     .Text = STR_UPDATE_KEYS,
     .Look = {kBodyText, Bounds(38, 42, 890, 50)}},

    {.Id = ProgressPanel, .Widget = WIDGET_PAGE, .Look = {kGroup, kUtilityPanel, Bounds(42, 585, 940, 105)}},
    {.Parent = ProgressPanel,
     .Widget = WIDGET_LABEL,
     .Text = STR_PROCESSING,
     .Look = {kBodyText, Bounds(38, 14, 860, 22)}},
    {.Parent = ProgressPanel,
     .Id = ProgressBar,
     .Widget = WIDGET_LEVEL_BAR,
     .Look = {kLevelBarStyle, Bounds(38, 44, 864, 20)},
     .ValueType = VALUE_INT64},
    // The updater writes the slot that is not running and only then puts it in force.
    {.Parent = ProgressPanel,
     .Widget = WIDGET_LABEL,
     .Text = STR_POWER_CUT_IS_SAFE,
     .Look = {kNoteText, Bounds(38, 72, 860, 22)}},
};

constexpr LAYOUT_ROW kInternetRow = {.Id = InternetButton,
                                     .Widget = WIDGET_BUTTON,
                                     .Look = {kDialogButton, Bounds(39, 228, 270, 35)},
                                     .OnActivate = EnterInternetUpdate};
constexpr Style kDrivesBelowHeading = {Bounds(39, 290, 270, 190)};

std::optional<FileBrowser> gBrowser;
Weak<LAYOUT_NODE> gQkFlashPageTree;
Weak<LAYOUT_NODE> gQkFlashReturnPage;
bool gFlashing;

// Byte 24 of the board's item control: 0 no Internet update, 1 offered, any other value offered with a
// button that is named only once a connection has been made.
constexpr uint8_t kInternetNamedOffline = 1;

uint8_t InternetUpdateFlag() {
  const auto board = ReadRecordVariable<SI_BOARD_ITEM_CONTROL>();
  return board ? board->InternetUpdateEnabled : 0;
}

LAYOUT_NODE& Node(NodeId id) {
  return *FindNodeById(*gQkFlashPageTree.Get(), id);
}

void ChooseFile(const std::u16string& path) {
  UpdateFromFile([&] { return ReadWholeFile(OpenFileOnVolume(gBrowser->Volumes(), path)); });
}

void LeaveQkFlash() {
  if (ShowMessageBoxByIds(STR_QK_FLASH, STR_LEAVE_UPDATE, MESSAGE_BOX_YES_NO) != kButtonOkOrYes) return;
  // A session left up would go on answering the concentrator's echoes, for as long as the machine runs.
  DisconnectNetwork();
  // In these modes setup itself was never started.
  const uint32_t mode = GetBootMode();
  if (mode == BOOT_IN_RECOVERY_MODE || mode == BOOT_ON_FLASH_UPDATE)
    gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
  gCurrentPageNode = gQkFlashReturnPage;
  ShowCurrentPage();
}

void ShowCurrentBiosInfo() {
  const auto* resident = LocateProtocol<FLASH_UPDATE_PROTOCOL>();
  if (resident == nullptr) return;
  Node(UtilityModel).SetText(FormatText(u"%s%a", GetText(STR_UPDATE_MODEL), +resident->Info->Model));
  Node(UtilityVersion).SetText(GetText(STR_UPDATE_VERSION) + settings::kVersion);
  Node(UtilityDate).SetText(GetText(STR_UPDATE_DATE) + settings::kDate);
}

}  // namespace

void OpenQkFlashPage() {
  if (gQkFlashPageTree && gCurrentPageNode.Get() == gQkFlashPageTree.Get()) return ShowQkFlashPage();
  // A new page, on which nothing is being flashed yet.
  gFlashing = false;
  gBrowser.emplace(FileBrowser::Drives::All, kImageExtensions, ChooseFile);
  const Ref page = BuildUtilityPage(*gBrowser, LeaveQkFlash);
  gQkFlashPageTree = page.Get();
  AppendUtilityRows(*page, kRows);
  // Last in the focus order, Tab still reaches it between Exit and the drives below it.
  if (IsInternetUpdateOffered()) AppendChildNode(*page, kInternetRow);
  Node(UtilityDrives).Attributes.Append(kDrivesBelowHeading);
  Node(UtilityTitle).SetText(GetText(STR_UPDATE_TITLE));
  Node(UtilityHeading).SetText(GetText(STR_UPDATE_FLASH));
  Node(HelpPanel).Item.State = [] { return ShownIf(!gFlashing); };
  Node(ProgressPanel).Item.State = [] { return ShownIf(gFlashing); };
  ShowCurrentBiosInfo();

  gQkFlashReturnPage = gCurrentPageNode;
  ShowAsCurrentPage(*page);
  if (IsNetworkConnected() || InternetUpdateFlag() == kInternetNamedOffline)
    SetInternetOnline(IsNetworkConnected());
}

void ShowQkFlashPage() {
  ShowPage(*gQkFlashPageTree.Get());
}

void FocusDriveList() {
  ShowPage(*gQkFlashPageTree.Get(), gBrowser->HasDrives() ? &Node(UtilityDrives) : nullptr);
}

bool IsInternetUpdateOffered() {
  return InternetUpdateFlag() != 0;
}

void SetInternetOnline(bool online) {
  LAYOUT_NODE* button = gQkFlashPageTree ? FindNodeById(*gQkFlashPageTree.Get(), InternetButton) : nullptr;
  if (button == nullptr) return;
  button->SetText(GetText(online ? STR_INTERNET_ONLINE : STR_INTERNET_OFFLINE));
  UpdateAndRefresh(*button);
}

void ShowNewBiosInfo(const FLASH_UPDATE_INFO& info) {
  Node(NewModel).SetText(FormatText(u"%s%a", GetText(STR_UPDATE_MODEL), +info.Model));
  Node(NewVersion)
      .SetText(FormatText(u"%s%a%a", GetText(STR_UPDATE_VERSION), +info.VersionPart1, +info.VersionPart2));
  Node(NewDate).SetText(FormatText(u"%s%a", GetText(STR_UPDATE_DATE), +info.Date));
  UpdateAndRefresh(*gQkFlashPageTree.Get());
}

void ShowFlashProgress(uint32_t done, uint32_t total) {
  if (!std::exchange(gFlashing, true)) {
    const FLASH_UPDATE_INFO& info = *LocateProtocol<FLASH_UPDATE_PROTOCOL>()->Info;
    Node(UtilityPath)
        .SetText(FormatText(u"%s%s%a-VEMO-%a%a.CAP", GetText(STR_FILE_PATH), gBrowser->Folder(), +info.Model,
                            +info.VersionPart1, +info.VersionPart2));
    UpdateAndRefresh(*gQkFlashPageTree.Get());
  }
  auto* bar = Node(ProgressBar).WidgetAs<CLevelBar>();
  bar->SetFullScale(total);
  bar->SetValue(ItemValue::FromNumber(done));
  // No input is taken: nothing may come between two blocks of a half-written flash.
  CUpdateList::Flush();
  CCompositor::GetInstance().Update();
}

void EndFlashProgress() {
  gFlashing = false;
  ShowFolderInPathLine(*gQkFlashPageTree.Get(), *gBrowser);
  UpdateAndRefresh(*gQkFlashPageTree.Get());
}
