#include "tests/support/reference_board.h"

#include "board/board.h"
#include "board/boot/boot_manager.h"
#include "driver/entry.h"
#include "engine/data/setup_data.h"
#include "engine/forms/table_build.h"
#include "engine/library/glyphs.h"
#include "engine/library/hii.h"
#include "engine/library/languages.h"
#include "engine/text_browser/browser_state.h"
#include "engine/variables/defaults.h"
#include "engine/variables/variable_cache.h"
#include "gui/setup/frame/display.h"
#include "gui/setup/frame/front_ends.h"
#include "gui/setup/frame/pages.h"
#include "gui/setup/frame/setup_session.h"
#include "gui/toolkit/images/image_cache.h"
#include "platform/support/pool.h"
#include "platform/support/protocols.h"
#include "platform/uefi/hii_database.h"
#include "platform/uefi/hii_package_list.h"
#include "post/graphics/boot_graphics_table.h"
#include "tests/host/images.h"
#include "tests/host/machine.h"
#include "tests/support/built_files.h"
#include "update/net/connection.h"

namespace {

// The drivers' files in board/volume.txt.
constexpr EFI_GUID kBoardFile = "1B7E40D2-63A5-4C19-B8F1-92D05C7A3E68"_guid;
constexpr EFI_GUID kSetupFile = "C6A2F917-0E48-4B7D-95C3-7F18D4B62A05"_guid;

EFI_HANDLE gVolume;
ByteVector gDriverStrings;
bool gBoardStarted;

// A test may end with the firmware parked inside setup, or with the driver's tables and caches built. What
// setup does when the user leaves it, and what a driver whose image is unloaded no longer holds, is done for
// it on the machine that it ran on, so that the next test finds no screen, pages, tables or caches. The forms
// are not told that they close: the drivers that published them went with the test.
void ForgetDriver() {
  if (IsSetupDisplayOpen()) {
    DisconnectFrontEnds();
    FreeAllPages();
    CloseSetupDisplay();
  }
  gSetupScreensBuilt = false;
  // The connection is closed while the machine that holds its events is still there.
  DisconnectNetwork();
  CleanUpTextBrowser(false);
  gVariableCache.Free();
  FreeDefaultsCaches();
  FreeSetupTables();
  FreeGlyphWidthCache();
  FreeSetupData();
  gLanguages.clear();
  gCurrentLanguageCode.clear();
  // The logo's table and picture were the operating system's, and went with the machine.
  if (gBgrtTable != nullptr) {
    gBS->FreePool(reinterpret_cast<void*>(gBgrtTable->ImageAddress));
    FreePoolAndNull(gBgrtTable);
  }
}

[[maybe_unused]] const bool gForgottenAtPowerOff = host::AtPowerOff([] {
  ForgetDriver();
  // The pictures came from this machine's drives and packages.
  DropImageCache();
  gVolume = nullptr;
  gDriverStrings.clear();
  gBoardStarted = false;
});

EFI_HII_PACKAGE_LIST_HEADER& DriverPackageList() {
  return *reinterpret_cast<EFI_HII_PACKAGE_LIST_HEADER*>(gDriverStrings.data());
}

}  // namespace

void MountFirmwareVolume() {
  if (gVolume != nullptr) return;
  gVolume = host::AddFirmwareVolume(ReadBuiltFile("volume.fv"));
  gDriverStrings = ReadBuiltFile("generated/strings.hpk");
  gImageHandle = host::NewImageHandle(gVolume, kSetupFile);
  InstallProtocol(gImageHandle, DriverPackageList(), EFI_HII_PACKAGE_LIST_PROTOCOL_GUID);
}

void RegisterDriverStrings() {
  MountFirmwareVolume();
  LocateHiiProtocols();
  gHiiDatabase->NewPackageList(gHiiDatabase, &DriverPackageList(), nullptr, &gHiiHandle);
}

void StartBoard() {
  MountFirmwareVolume();
  if (!std::exchange(gBoardStarted, true)) board::InstallBoard(host::NewImageHandle(gVolume, kBoardFile));
}

EFI_STATUS StartDriver() {
  StartBoard();
  return SetupEngineEntry(gImageHandle, gST);
}

void StartPost() {
  if (EFI_ERROR(StartDriver())) host::Violation("the driver's entry failed");
  host::Start(board::RunBootManager);
}
