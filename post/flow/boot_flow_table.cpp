#include "post/flow/boot_flow_table.h"

#include "engine/data/setup_tables.h"
#include "engine/library/hii_strings.h"
#include "engine/text/screen_buffer.h"
#include "generated/form_ids.h"
#include "platform/protocols/hot_key_picture.h"
#include "platform/support/disks.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"
#include "post/boot/launch.h"
#include "post/flow/boot_flow.h"
#include "post/graphics/pictures.h"
#include "post/popups/popups.h"
#include "post/post_state.h"
#include "post/screen/post_screen.h"
#include "post/security/passwords.h"

BootFlowPage gSetupStartPage;

namespace {

// A flow's page is found by the class of its formset: the board's own, or one of those that the platform's
// error, recovery and service forms declare, and then its form 1.
constexpr uint16_t kBoardFormsetClass = 1;
constexpr uint16_t kErrorFormsetClass = 0xF00C;
constexpr uint16_t kRecoveryFormsetClass = 0x40;
constexpr uint16_t kServiceFormsetClass = 0x79;
constexpr EFI_FORM_ID kPlatformFlowForm = 1;

constexpr BootFlowPage kMainPage{.Class = kBoardFormsetClass, .FormId = kFormMain};
constexpr BootFlowPage kErrorPage{.Class = kErrorFormsetClass, .FormId = kPlatformFlowForm};
constexpr BootFlowPage kRecoveryPage{.Class = kRecoveryFormsetClass, .FormId = kPlatformFlowForm};
constexpr BootFlowPage kServicePage{.Class = kServiceFormsetClass, .FormId = kPlatformFlowForm};

// Empty for any other format.
ByteSpan AsBmpFile(const uint8_t* image) {
  if (image == nullptr || image[0] != 'B' || image[1] != 'M') return {};
  return {image, ByteReader({image + 2, sizeof(uint32_t)}).Read<uint32_t>()};
}

EFI_STATUS ShowHotKeyBitmap(const BOOT_FLOW_ENTRY&) {
  auto* provider = LocateProtocol<HOT_KEY_PICTURE_PROTOCOL>();
  if (provider == nullptr) return EFI_NOT_FOUND;
  size_t x = 0;
  size_t y = 0;
  const uint8_t* image = nullptr;
  if (const EFI_STATUS status = provider->GetPicture(provider, &x, &y, &image); EFI_ERROR(status))
    return status;
  if (const ByteSpan file = AsBmpFile(image); !file.empty())
    DrawImageFile(file, PLACEMENT_AT_POSITION, x, y, false);
  return provider->Run(provider);
}

EFI_STATUS BootHotKeyOption(const BOOT_FLOW_ENTRY&) {
  return gHotKeyBootOption ? BootOptionByNumber(*gHotKeyBootOption) : EFI_NOT_FOUND;
}

EFI_STATUS SelectSpecialBootFlowHotKey(const BOOT_FLOW_ENTRY&) {
  gBootFlowValue = BOOT_FLOW_SHORT_PATH;
  return EFI_SUCCESS;
}

constexpr BOOT_FLOW_ENTRY kFlows[] = {
    {.FlowId = BOOT_FLOW_NORMAL},
    {.FlowId = BOOT_FLOW_UPDATE, .Page = kMainPage, .OpenPage = true},
    {.FlowId = BOOT_FLOW_UPDATE_ALTERNATE, .Page = kMainPage, .OpenPage = true},
    {.FlowId = BOOT_FLOW_ERROR_PAGE,
     .Page = kErrorPage,
     .OpenPage = true,
     .ReturnCallbackStatus = false,
     .FallbackBoot = true},
    {.FlowId = BOOT_FLOW_RECOVERY_PAGE, .Page = kRecoveryPage, .OpenPage = true, .FallbackBoot = true},
    {.FlowId = BOOT_FLOW_SERVICE_PAGE, .Page = kServicePage, .OpenPage = true, .FallbackBoot = true},
    {.FlowId = BOOT_FLOW_FIRMWARE_UI, .Page = kMainPage, .OpenPage = true, .FallbackBoot = true},
    {.FlowId = BOOT_FLOW_HOT_KEY_PICTURE, .Callback = ShowHotKeyBitmap},
    {.FlowId = BOOT_FLOW_HOT_KEY_BOOT, .Callback = BootHotKeyOption},
    {.FlowId = BOOT_FLOW_BOOT_MENU, .Callback = BootMenuFlowCallback},
    {.FlowId = BOOT_FLOW_RESERVED},
    {.FlowId = BOOT_FLOW_NO_WAIT, .Stay = true, .NoWait = true},
    {.FlowId = BOOT_FLOW_SHORT_PATH,
     .FallbackBoot = true,
     .NoWait = true,
     .Callback = SelectSpecialBootFlowHotKey},
};

const BOOT_FLOW_ENTRY* FindRequestedFlow() {
  BOOT_FLOW flow = ReadVariableAs<BOOT_FLOW>(kTpmBootFlowName, kTpmBootFlowGuid).value_or(BOOT_FLOW_NORMAL);
  if (flow == BOOT_FLOW_NORMAL) flow = ReadStoredBootFlow();
  const auto found = std::ranges::find(gBootFlowTable, flow, &BOOT_FLOW_ENTRY::FlowId);
  return found != gBootFlowTable.end() ? &*found : nullptr;
}

std::optional<uint32_t> FindPage(const BootFlowPage& wanted) {
  for (const PAGE_INFO& page : gPageTable) {
    if (page.FormId != wanted.FormId || page.FormsetIndex >= gFormsetGuidTable.size()) continue;
    const FORMSET_GUID_ENTRY& formset = gFormsetGuidTable[page.FormsetIndex];
    if (formset.Class == wanted.Class && formset.Subclass == wanted.Subclass) return page.PageId;
  }
  return std::nullopt;
}

void ShowFlowMessage(const BOOT_FLOW_ENTRY& entry) {
  if (gST->ConOut == nullptr) return;
  SetConsoleScreenMode(EfiConsoleControlScreenText);
  SetTextModeForScreenSize();
  ClearScreen();
  EFI_EVENT timer = nullptr;
  RunInfoBox(u"", GetText(entry.MessageToken).c_str(), entry.MessageTimeout, &timer);
}

}  // namespace

const std::span<const BOOT_FLOW_ENTRY> gBootFlowTable = kFlows;

EFI_STATUS DispatchBootFlow() {
  const BOOT_FLOW_ENTRY* entry = FindRequestedFlow();
  if (entry == nullptr) return EFI_SUCCESS;

  const EFI_STATUS status = entry->Callback != nullptr ? entry->Callback(*entry) : EFI_SUCCESS;
  if (entry->MessageToken != 0) ShowFlowMessage(*entry);
  if (entry->OpenPage && entry->Page.Class != 0) SelectBootFlowPage(*entry);
  if (entry->NoWait) {
    gEnterSetupRequested = false;
    return EFI_NOT_STARTED;
  }
  return entry->ReturnCallbackStatus ? status : EFI_UNSUPPORTED;
}

EFI_STATUS DispatchBootFlowFallback() {
  const BOOT_FLOW_ENTRY* entry = FindRequestedFlow();
  if (entry == nullptr) return EFI_SUCCESS;
  if (entry->Page.Class != 0) {
    SelectBootFlowPage(*entry);
    return EFI_NOT_STARTED;
  }
  if (entry->FallbackBoot) {
    LaunchFileOnAnyFileSystem(kRemovableMediaBootFile);
    SignalProtocolEvent(BUILT_IN_SHELL_STARTING_GUID);
    LaunchFvFile(kBuiltInShellFile);
  }
  return entry->Stay ? EFI_NOT_STARTED : EFI_UNSUPPORTED;
}

void SelectBootFlowPage(const BOOT_FLOW_ENTRY& entry) {
  const auto page = FindPage(entry.Page);
  if (!page) return;
  gEnterSetupRequested = true;
  gSetupStartPage = entry.Page;
  gSetupStartPageIndex = *page;
}

void RefreshSetupStartPageIndex() {
  if (gSetupStartPage.Class != 0) gSetupStartPageIndex = FindPage(gSetupStartPage).value_or(0);
}

EFI_STATUS BootMenuFlowCallback(const BOOT_FLOW_ENTRY&) {
  const InstalledPasswords installed = GetInstalledPasswords();
  if (installed.User && (!installed.Administrator || gSystemAccessLevel == ACCESS_LEVEL_USER))
    return EFI_SUCCESS;
  gPostState = POST_STATE_ENTERING_BOOT_MENU;
  gEnterSetupRequested = true;
  return EFI_SUCCESS;
}
