#include "gui/setup/forms/special_actions.h"

#include <algorithm>

#include "engine/forms/callbacks.h"
#include "engine/forms/generated_options.h"
#include "engine/forms/special_controls.h"
#include "engine/text/message_text.h"
#include "engine/variables/cache_save.h"
#include "engine/variables/variable_cache.h"
#include "gui/setup/dialogs/confirm_actions.h"
#include "gui/setup/dialogs/confirm_dialog.h"
#include "gui/setup/forms/repeated_rows.h"
#include "gui/setup/frame/display.h"
#include "post/boot/launch.h"
#include "post/flow/boot_flow.h"
#include "post/health/driver_health.h"

namespace {

// Settings that wait for a reset would not be in force for what is started.
bool MayLaunch() {
  if (gResetOnExit) ConfirmSaveAndReset();
  return !gResetOnExit && !gForcedSetup;
}

bool RunSpecialKind(CONTROL_INFO& control, const SpecialControl& special) {
  const uint16_t value = special.Value;
  switch (special.Entry->Kind) {
    case SPECIAL_KIND_BOOT_OPTION:
      if (MayLaunch()) RunOutsideSetup([value] { LaunchBootListEntry(value, BootListOrder::BootOrder); });
      return true;
    case SPECIAL_KIND_BOARD_ACTION:
      RunBoardAction(static_cast<uint8_t>(value));
      return true;
    case SPECIAL_KIND_DRIVER_TABLE:
      SendQuestionChanged(control.HiiHandle, value, reinterpret_cast<uintptr_t>(special.Entry));
      return false;
    case SPECIAL_KIND_LEGACY_GROUP:
      SelectLegacyGroup(value);
      return false;
    case SPECIAL_KIND_DRIVE_SECURITY:
      SelectDriveForSecurity(value);
      return false;
    case SPECIAL_KIND_HEALTH_DRIVER:
      RefreshDriverHealthControllers(value);
      return false;
    case SPECIAL_KIND_HEALTH_CONTROLLER:
      RunDriverHealthAction(control, value);
      return false;
    default:
      return false;
  }
}

bool LaunchFirstOf(const std::vector<std::u16string>& paths) {
  return std::ranges::any_of(
      paths, [](const std::u16string& path) { return !EFI_ERROR(LaunchFileOnAnyFileSystem(path)); });
}

bool LaunchProgram(const SPECIAL_CONTROL_ENTRY& entry) {
  const bool from_firmware = (entry.Flags & SPECIAL_FLAG_LAUNCH_FIRMWARE_FILE) != 0;
  const std::vector<std::u16string> paths = GetLaunchPaths(entry);
  if (!from_firmware && paths.empty()) return false;
  if (!MayLaunch()) return gResetOnExit;

  bool started = false;
  RunOutsideSetup(
      [&] { started = (from_firmware && !EFI_ERROR(LaunchFvFile(entry.Guid))) || LaunchFirstOf(paths); });
  if (!started) ShowNoticeDialog(GetShellNotStartedText());
  return true;
}

}  // namespace

bool RunItemAction(CONTROL_INFO& control) {
  const auto special = FindSpecialControl(control);
  if (!special) return false;
  if ((special->Entry->Flags & SPECIAL_FLAG_RUN_KIND) != 0) return RunSpecialKind(control, *special);
  return LaunchProgram(*special->Entry);
}
