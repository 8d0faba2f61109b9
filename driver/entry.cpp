#include "driver/entry.h"

#include "engine/browser/form_browser.h"
#include "engine/clean_up.h"
#include "engine/data/setup_data.h"
#include "engine/forms/dynamic_formsets.h"
#include "engine/forms/formsets.h"
#include "engine/forms/generated_options.h"
#include "engine/front_end.h"
#include "engine/hooks.h"
#include "engine/library/hii.h"
#include "engine/library/languages.h"
#include "engine/library/string_index.h"
#include "engine/text/screen_buffer.h"
#include "engine/text_browser/browser_state.h"
#include "engine/variables/cache_save.h"
#include "engine/variables/driver_call.h"
#include "engine/variables/save_journal.h"
#include "engine/variables/variable_cache.h"
#include "generated/strings.h"
#include "gui/setup/board_info/tuning_mode.h"
#include "gui/setup/dialogs/change_log.h"
#include "gui/setup/fan/fan_profiles.h"
#include "gui/setup/forms/favorites.h"
#include "platform/protocols/post_key_status.h"
#include "platform/support/protocols.h"
#include "platform/uefi/hii_database.h"
#include "platform/uefi/hii_package_list.h"
#include "post/flow/boot_flow.h"
#include "post/flow/post_start.h"
#include "post/post_manager.h"
#include "post/post_state.h"
#include "post/screen/console_watch.h"
#include "post/security/hdd_security.h"
#include "post/setup_entry.h"
#include "update/net/protocols.h"

namespace {

EFI_HANDLE gPostManagerHandle;
BrowserInstance gPlatformBrowser;
// Drivers that located the platform's browser before this driver started keep calling it: its members lead to
// ours until the driver's start is undone.
EFI_FORM_BROWSER2_PROTOCOL gPlatformBrowserMembers;

// The driver can run without its strings, so a failure here is none of the entry's. The list in the image is
// what the platform now holds, so POST reads its strings from there and not through the platform, which
// walks a whole string package for each.
void RegisterOwnStrings() {
  const auto* packages =
      HandleProtocol<EFI_HII_PACKAGE_LIST_HEADER>(gImageHandle, EFI_HII_PACKAGE_LIST_PROTOCOL_GUID);
  if (packages == nullptr ||
      EFI_ERROR(gHiiDatabase->NewPackageList(gHiiDatabase, packages, nullptr, &gHiiHandle)))
    return;
  KeepStringIndex(gHiiHandle, {reinterpret_cast<const uint8_t*>(packages), packages->PackageLength});
}

EFI_STATUS InstallDriverProtocols() {
  const EFI_STATUS status = InstallProtocol(gPostManagerHandle, gPostManager);
  if (EFI_ERROR(status)) return status;
  gPlatformBrowser = RemoveFormBrowser2Instance();
  if (gPlatformBrowser.Protocol != nullptr) {
    gPlatformBrowserMembers = std::exchange(*gPlatformBrowser.Protocol, gFormBrowser2);
  }
  InstallProtocol(gPostManagerHandle, gFormBrowser2);
  InstallProtocol(gPostManagerHandle, gBootLogoInvalidate);
  return EFI_SUCCESS;
}

// The entry starts from nothing, whatever an earlier start of the driver left in what it owns.
void ForgetEarlierStart() {
  gPostManagerHandle = nullptr;
  gPlatformBrowser = {};
  gCurrentLanguageCode.clear();
  gGraphicalSetupActive = gBrowserBusy = false;
  gSendFormRequest.reset();
  DriverCall::ForgetCalls();
  ForgetPackageNotifications();
  gSentFormsets.clear();
  RestoreOwnControlActions();
  ForgetOptionNameStrings();
  ForgetEarlierSaves();
  ResetPostManager();
  ResetPostState();
  StartBootFlowAnew();
  ForgetHddSecurityDevices();
  ForgetSetupEntry();
  // Package lists of an earlier start are gone, and a new one may come at the same handle.
  ForgetStringIndexes();
  ForgetNetProtocols();
  ForgetFanProfiles();
  ForgetFavorites();
  ForgetOcmrSnapshot();
  ForgetSetupEntrySnapshot();
}

EFI_STATUS StartEngine() {
  ForgetEarlierStart();
  RegisterOwnStrings();
  AllocateScreenBuffers();
  EFI_STATUS status = LoadSetupDataBlob(gImageHandle);
  if (EFI_ERROR(status)) return status;
  gSetupTitleInfo.TitleId = STR_SETUP_TITLE;
  gSetupTitleInfo.SubtitleId = STR_VERSION_LINE;

  // A save that a power cut interrupted is finished before anything reads the settings.
  ReplaySaveJournal();
  status = LoadVariableCache();
  if (EFI_ERROR(status)) return status;
  CallHook(HOOK_DRIVER_ENTRY, InitPostHook);
  gPostState = POST_STATE_STARTED;

  status = InstallDriverProtocols();
  return EFI_ERROR(status) ? status : RegisterConsoleProtocolNotifies();
}

// Nothing may be left that points into an image which the platform is about to unload.
void UndoStart() {
  if (gPostManagerHandle != nullptr) {
    UninstallProtocol(gPostManagerHandle, gBootLogoInvalidate);
    UninstallProtocol(gPostManagerHandle, gFormBrowser2);
    UninstallProtocol(gPostManagerHandle, gPostManager);
  }
  if (auto& [handle, browser] = gPlatformBrowser; browser != nullptr) {
    *browser = gPlatformBrowserMembers;
    // The browser may have been all that its handle carried.
    if (EFI_ERROR(InstallProtocol(handle, *browser))) InstallProtocolOnNewHandle(*browser);
  }
  for (const EFI_HANDLE handle : LocateHandles<POST_KEY_STATUS_PROTOCOL>()) {
    UninstallProtocol(handle, *HandleProtocol<POST_KEY_STATUS_PROTOCOL>(handle));
  }
  CleanUpSetupEngine();
  FreeSetupData();
  if (gHiiHandle != nullptr) {
    ForgetStringIndex(gHiiHandle);
    gHiiDatabase->RemovePackageList(gHiiDatabase, std::exchange(gHiiHandle, nullptr));
  }
}

}  // namespace

EFI_STATUS SetupEngineEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table) {
  KeepServiceTables(image, system_table);
  EFI_STATUS status = LocateHiiProtocols();
  if (EFI_ERROR(status)) return status;
  status = StartEngine();
  if (EFI_ERROR(status)) UndoStart();
  return status;
}
