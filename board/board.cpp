#include "board/board.h"

#include "board/boot/boot_manager.h"
#include "board/boot/boot_notify.h"
#include "board/boot/loader_redirect.h"
#include "board/boot/reset_request.h"
#include "board/chipset/chipset.h"
#include "board/console/console_font.h"
#include "board/console/keycode_input.h"
#include "board/console/languages.h"
#include "board/console/status_log.h"
#include "board/graphics/image_package.h"
#include "board/health/array_driver.h"
#include "board/keyboard/on_screen_keyboard.h"
#include "board/legacy/table_copy.h"
#include "board/memory/memory_profiles.h"
#include "board/memory/modules.h"
#include "board/monitor/fan_calibration.h"
#include "board/monitor/fan_chip.h"
#include "board/monitor/regulators.h"
#include "board/monitor/sensors.h"
#include "board/mouse/mouse_device.h"
#include "board/mouse/usb_pointer.h"
#include "board/network/ip4_config.h"
#include "board/network/pppoe_data_path.h"
#include "board/post/badging.h"
#include "board/post/boot_graphics_guard.h"
#include "board/post/firmware_version.h"
#include "board/post/hot_key_picture.h"
#include "board/processor/platform_registers.h"
#include "board/processor/processor_info.h"
#include "board/security/digest_service.h"
#include "board/security/secure_boot_keys.h"
#include "board/security/tpm_setup_info.h"
#include "board/setup/formset.h"
#include "board/setup/settings.h"
#include "board/update/updater.h"
#include "platform/uefi/status.h"

namespace board {
namespace {

// In order. The boot manager comes last: its protocol tells the dispatcher that the board is ready.
// clang-format off
constexpr void (*kInstallers[])() = {
    InstallChipset,
    InstallStatusLog,
    InstallLanguages,
    InstallSettings,
    InstallPlatformRegisters,
    InstallMemoryModules,
    InstallMemoryProfiles,
    InstallProcessorInfo,
    InstallRegulators,
    InstallFanChip,
    InstallFanCalibration,
    InstallSensors,
    InstallFormset,
    InstallKeycodeInput,
    InstallImagePackages,
    InstallMouseDevice,
    InstallUsbPointerDriver,
    InstallOnScreenKeyboard,
    InstallDigestService,
    InstallTpmSetupInfo,
    EnrollSecureBootKeys,
    InstallLegacyTableCopy,
    InstallArrayDriver,
    InstallBootNotify,
    InstallLoaderRedirect,
    InstallResetRequest,
    InstallUpdater,
    InstallIp4Config,
    InstallPppoeDataPath,
    InstallConsoleFont,
    InstallFirmwareVersion,
    InstallBadging,
    InstallHotKeyPicture,
    InstallBootGraphicsGuard,
    InstallBootManager,
};
// clang-format on

}  // namespace

EFI_HANDLE gBoardImage;

EFI_STATUS InstallBoard(EFI_HANDLE image) {
  gBoardImage = image;
  for (const auto install : kInstallers) install();
  return EFI_SUCCESS;
}

}  // namespace board
