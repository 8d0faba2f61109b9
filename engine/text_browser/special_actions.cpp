#include "engine/text_browser/special_actions.h"

#include <algorithm>

#include "engine/forms/callbacks.h"
#include "engine/forms/generated_options.h"
#include "engine/forms/special_controls.h"
#include "engine/save_flow/save_and_discard.h"
#include "engine/text/message_text.h"
#include "engine/text_browser/application.h"
#include "engine/text_browser/browser_services.h"
#include "engine/text_browser/browser_state.h"

namespace {

// Gives the console to whatever `launch` starts. False when that fails. Changes that need a reset are saved
// instead, and a forced setup launches nothing.
template <typename Launch>
bool HandOverScreen(BROWSER_APPLICATION& application, Launch launch) {
  if (gResetOnExit) {
    application.ExitRequest = SaveChangesAndReset(GetPageInfo(application.CurrentPageId()));
    return true;
  }
  if (gBootManagerServices.ForcedSetup) return true;
  application.RedrawAll = true;
  ClearConsole(EFI_WHITE);
  const bool launched = launch();
  SetScreenLayout();
  return launched;
}

// The firmware file, else the first of the paths that starts.
bool LaunchApplication(const SPECIAL_CONTROL_ENTRY& entry) {
  if ((entry.Flags & SPECIAL_FLAG_LAUNCH_FIRMWARE_FILE) != 0 &&
      !EFI_ERROR(gBootManagerServices.LaunchFvFile(entry.Guid)))
    return true;
  return std::ranges::any_of(GetLaunchPaths(entry), [](const std::u16string& path) {
    return !EFI_ERROR(gBootManagerServices.LaunchFileOnAnyFileSystem(path));
  });
}

void ShowDriveSecurity(uint16_t drive) {
  ByteVector status = GetCachedVariableCopy(kVariableDriveSecurity);
  if (status.empty()) return;
  gBootManagerServices.GetHddSecurityStatus(status, drive);
  WriteQuestionValue(kVariableDriveSecurity, 0, status);
}

void RunKind(BROWSER_APPLICATION& application, CONTROL_INFO& control, SPECIAL_CONTROL_KIND kind,
             uint16_t value) {
  switch (kind) {
    case SPECIAL_KIND_BOOT_OPTION:
      HandOverScreen(application,
                     [value] { return !EFI_ERROR(gBootManagerServices.LaunchBootListEntry(value)); });
      break;
    case SPECIAL_KIND_BOARD_ACTION:
      RunBoardAction(static_cast<uint8_t>(value));
      break;
    case SPECIAL_KIND_DRIVER_TABLE:
      SendQuestionChanged(control.HiiHandle, control.QuestionId, value);
      break;
    case SPECIAL_KIND_LEGACY_GROUP:
      SelectLegacyGroup(value);
      break;
    case SPECIAL_KIND_DRIVE_SECURITY:
      ShowDriveSecurity(value);
      break;
    case SPECIAL_KIND_HEALTH_DRIVER:
      gBootManagerServices.RefreshDriverHealthControllers(value);
      break;
    case SPECIAL_KIND_HEALTH_CONTROLLER:
      gBootManagerServices.RunDriverHealthAction(control, value);
      break;
    default:
      break;
  }
}

}  // namespace

void RunSpecialControlAction(CONTROL_INFO& control) {
  const auto special = FindSpecialControl(control);
  if (!special || !gBrowserApplication) return;
  const SPECIAL_CONTROL_ENTRY& entry = *special->Entry;
  if ((entry.Flags & SPECIAL_FLAG_RUN_KIND) != 0)
    return RunKind(*gBrowserApplication, control, entry.Kind, special->Value);
  if ((entry.Flags & (SPECIAL_FLAG_LAUNCH_FIRMWARE_FILE | SPECIAL_FLAG_LAUNCH_PATHS)) == 0) return;

  auto screen = SaveScreen();
  if (HandOverScreen(*gBrowserApplication, [&entry] { return LaunchApplication(entry); })) return;
  RestoreScreen(std::move(screen));
  ShowTextMessageBox(GetShellNotStartedText(), MESSAGE_BOX_OK);
}
