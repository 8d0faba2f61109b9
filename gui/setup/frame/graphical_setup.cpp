// The door of the graphical setup: one run, from setting the screen up to the reset that may end it.
#include "engine/clean_up.h"
#include "engine/front_end.h"
#include "engine/hooks.h"
#include "engine/text/post_services.h"
#include "engine/text/title_strings.h"
#include "engine/variables/cache_save.h"
#include "gui/setup/dialogs/boot_device_popup.h"
#include "gui/setup/dialogs/message_box.h"
#include "gui/setup/dialogs/option_list.h"
#include "gui/setup/dialogs/progress_box.h"
#include "gui/setup/frame/display.h"
#include "gui/setup/frame/front_ends.h"
#include "gui/setup/frame/page_styles.h"
#include "gui/setup/frame/pages.h"
#include "gui/setup/frame/setup_session.h"
#include "gui/setup/update_entry.h"
#include "gui/toolkit/core/desktop.h"
#include "platform/hardware/hardware.h"
#include "platform/protocols/boot_flow.h"
#include "platform/protocols/boot_notify.h"
#include "platform/support/hob.h"
#include "platform/support/protocols.h"
#include "platform/support/scope.h"
#include "platform/support/status_codes.h"
#include "platform/support/variables.h"
#include "platform/uefi/simple_text_input.h"
#include "platform/uefi/status_code.h"
#include "post/boot/boot_options.h"
#include "post/post_manager.h"
#include "post/post_state.h"
#include "post/security/passwords.h"
#include "post/setup_entry.h"

namespace {

constexpr uint16_t kResetControlPort = 0xCF9;
constexpr uint8_t kFullResetWanted = 0x08;
constexpr uint8_t kFullReset = 0x0E;

constexpr LAYOUT_ROW kBlankPage[] = {
    {.Widget = WIDGET_PAGE, .Look = {kWholeScreen, ATTR_BACKGROUND(palette::kBlack)}},
};

bool gSetupEntryNotified = false;

// Other drivers get graphical boxes, and the logo screen's progress bar draws nothing.
POST_MANAGER_PROTOCOL WithGraphicalPopups(POST_MANAGER_PROTOCOL manager) {
  manager.ShowPostMessageBox = GuiDisplayMessageBox;
  manager.StartProgressBar = [](size_t, size_t, size_t, size_t, size_t) { return EFI_SUCCESS; };
  manager.StepProgressBar = [] { return EFI_SUCCESS; };
  manager.ShowPostMenu = GuiShowOptionList;
  manager.ShowProgressMessageBox = GuiDisplayProgress;
  return manager;
}

void RunSetupDesktop() {
  const ScopedValue popups(gPostManager, WithGraphicalPopups(gPostManager));
  ConnectFrontEnds();
  ShowAsCurrentPage(KeepPage(BuildPage(kBlankPage)));
  if (gPostState == POST_STATE_ENTERING_BOOT_MENU) {
    gEnterSetupRequested = false;
    ShowBootDevicePopup();
    gEnterSetupRequested = true;
  }
  gPostState = POST_STATE_SETUP_RUNNING;

  const uint32_t boot_mode = GetBootMode();
  if (boot_mode == BOOT_ON_FLASH_UPDATE || boot_mode == BOOT_IN_RECOVERY_MODE) {
    EnterQkFlash();
  } else {
    StartSetupSession();
  }
  if (ReadVariableAs<uint8_t>(kEnterQkUpdateName, kEnterQkUpdateGuid) == 1) EnterQkFlash();

  // A user taps the setup key until setup shows, which on a slow machine goes on while the pages are built:
  // the first pass would take such a tap for the page's own key (F2 loads the previous values).
  DropTypedKeys();
  CDesktop::GetInstance().RunEventLoop();
  DisconnectFrontEnds();
  FreeAllPages();
}

void ResetMachine() {
  CallHook(HOOK_BEFORE_RESET);
  if ((hardware::ReadPort8(kResetControlPort) & kFullResetWanted) != 0) {
    hardware::WritePort8(kResetControlPort, kFullReset);
  } else {
    gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
  }
}

EFI_STATUS StartGraphicalSetup() {
  if (const EFI_STATUS status = OpenSetupDisplay(); EFI_ERROR(status)) return status;
  RunSetupDesktop();
  CloseSetupDisplay();
  if (std::exchange(gSetupScreensBuilt, false)) CleanUpSetupEngine();
  if (gResetOnExit) ResetMachine();
  return EFI_SUCCESS;
}

// A program that setup launched has asked for setup. The run that waits for that program owns the display,
// the pages and the tables, so they are borrowed and left standing.
EFI_STATUS ReenterGraphicalSetup() {
  const ScopedValue state(gPostState, POST_STATE_SETUP_RUNNING);
  RunInsideSetup([] {
    StartSetupSession();
    CDesktop::GetInstance().RunEventLoop();
  });
  if (gResetOnExit) ResetMachine();
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS RunGraphicalSetup() {
  if (IsSetupDisplayOpen()) return ReenterGraphicalSetup();
  gPostTimerEvent = {};
  const ScopedValue active(gGraphicalSetupActive, true);
  UpdateVersionStringsAllLanguages();
  return StartGraphicalSetup();
}

void ForgetSetupEntry() {
  gSetupEntryNotified = false;
}

void NotifySetupEntry() {
  if (std::exchange(gSetupEntryNotified, true)) return;
  SignalProtocolEvent(SETUP_ENTERED_EVENT_GUID);
  CallHook(HOOK_ENTER_SETUP, CheckSetupEntryPassword);
  // A password prompt has changed the mode.
  if (gPostState == POST_STATE_ENTERING_SETUP || gPostState == POST_STATE_SETUP_RUNNING) SelectGopMode1024();
  SignalProtocolEvent(SETUP_ENTERED_EVENT_GUID);
  ReloadBootOptionsIfChanged();
  ReportStatusCodeValue(EFI_PROGRESS_CODE, EFI_SOFTWARE_DXE_BS_DRIVER | EFI_SW_PC_USER_SETUP);
}
