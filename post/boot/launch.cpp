#include "post/boot/launch.h"

#include "engine/hooks.h"
#include "engine/text/screen_buffer.h"
#include "platform/protocols/short_path_launcher.h"
#include "platform/support/event.h"
#include "platform/support/legacy_bios.h"
#include "platform/support/protocols.h"
#include "platform/support/status_codes.h"
#include "platform/uefi/console_control.h"
#include "platform/uefi/loaded_image.h"
#include "platform/uefi/simple_text_output.h"
#include "post/boot/boot_logo_status.h"
#include "post/boot/image_loading.h"
#include "post/boot/path_kinds.h"
#include "post/boot/security_violation.h"
#include "post/boot/shell_watch.h"
#include "post/flow/boot_flow.h"
#include "post/graphics/display.h"
#include "post/post_state.h"
#include "post/screen/post_screen.h"
#include "post/security/hdd_security.h"

namespace {

constexpr uint32_t kProgressReadyToBoot = 0x03051001;
constexpr uint32_t kErrorImageNotLoaded = 0x03051002;
constexpr uint32_t kErrorImageFailed = 0x03051003;

void ReportError(uint32_t code, ReportFailure report) {
  if (report == ReportFailure::Yes) ReportStatusCodeValue(EFI_ERROR_CODE | EFI_ERROR_MAJOR, code);
}

// The boot graphics table describes the logo in the mode in which it was drawn.
void RestoreLogoResolution() {
  const Resolution logo{gPostScreenSettings.ScreenWidth, gPostScreenSettings.ScreenHeight};
  if (gGraphicsOutput != nullptr && logo.Width != 0 && logo != GetGraphicsResolution())
    SetClosestGraphicsMode(logo.Width, logo.Height);
}

void PrepareLegacyBoot() {
  CallHook(HOOK_BEFORE_LEGACY_BOOT);
  RemoveBgrtTable();
}

void PrepareUefiBoot() {
  CallHook(HOOK_BEFORE_EFI_BOOT, ClosePostEventBeforeBoot);
  RestoreLogoResolution();
  SignalProtocolEvent(BOOT_IMAGE_STARTING_GUID);
  WatchForShellStart();
}

EFI_STATUS BootByShortPath(const DevicePath& path) {
  if (IsLegacyPath(path.Bytes())) {
    PrepareLegacyBoot();
  } else {
    PrepareUefiBoot();
  }
  const auto* launcher = LocateProtocol<SHORT_PATH_LAUNCHER_PROTOCOL>();
  const EFI_STATUS status = launcher != nullptr ? launcher->Launch() : EFI_UNSUPPORTED;
  SignalProtocolEvent(BOOT_IMAGE_RETURNED_GUID);
  return status;
}

void LeaveGraphicsMode() {
  if (gConsoleControl == nullptr) return;
  auto mode = EfiConsoleControlScreenText;
  gConsoleControl->GetMode(gConsoleControl, &mode, nullptr, nullptr);
  if (mode != EfiConsoleControlScreenGraphics) return;
  gConsoleControl->SetMode(gConsoleControl, EfiConsoleControlScreenText);
  InvalidateBgrtStatus();
}

EFI_STATUS BootLegacy(const DevicePath& path) {
  LeaveGraphicsMode();
  PrepareLegacyBoot();
  EFI_LEGACY_BIOS_PROTOCOL* legacy_bios = LocateLegacyBios();
  const EFI_STATUS status =
      legacy_bios != nullptr ? legacy_bios->LegacyBoot(legacy_bios, path.Get(), 0, nullptr) : EFI_NOT_FOUND;
  ReportSecurityViolation(status);
  CallHook(HOOK_AFTER_LEGACY_BOOT);
  return status;
}

EFI_STATUS StartBootImage(EFI_HANDLE image, ByteVector load_options) {
  if (gST->ConOut != nullptr) gST->ConOut->EnableCursor(gST->ConOut, false);
  if (auto* loaded = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image)) {
    loaded->LoadOptions = load_options.empty() ? nullptr : load_options.data();
    loaded->LoadOptionsSize = static_cast<uint32_t>(load_options.size());
  }
  PrepareUefiBoot();
  const EFI_STATUS status = gBS->StartImage(image, nullptr, nullptr);

  StopWatchingForShell();
  CallHook(HOOK_AFTER_EFI_BOOT);
  SignalProtocolEvent(BOOT_IMAGE_RETURNED_GUID);
  ClearGraphicsScreen();
  return status;
}

EFI_STATUS BootUefi(const DevicePath& path, ByteSpan optional_data, ReportFailure report) {
  const ApplicationTpl application_tpl;
  EFI_HANDLE image = nullptr;
  EFI_STATUS status = LoadBootTarget(path, image);
  if (EFI_ERROR(status)) {
    ReportError(kErrorImageNotLoaded, report);
    return status;
  }

  status = StartBootImage(image, ToVector(optional_data));
  if (EFI_ERROR(status)) {
    ReportError(kErrorImageFailed, report);
    // The image may have left anything on the console.
    ClearConsole(EFI_WHITE);
    InvalidateFlushedScreen();
    MarkAllRowsDirty();
  } else {
    InvalidateBgrtStatus();
  }
  return status;
}

}  // namespace

EFI_STATUS LaunchBootOption(const DevicePath& path, ByteSpan optional_data, ReportFailure report) {
  const POST_STATE previous_state = std::exchange(gPostState, POST_STATE_BOOTING);
  if (const EFI_STATUS status = SignalEventGroup(EFI_EVENT_GROUP_READY_TO_BOOT); EFI_ERROR(status))
    return status;
  ReportStatusCodeValue(EFI_PROGRESS_CODE, kProgressReadyToBoot);
  FreezeLockAllHdds();
  if (gBootFlowValue == BOOT_FLOW_SHORT_PATH) return BootByShortPath(path);

  UseLargeScreen();
  const bool legacy = IsLegacyPath(path.Bytes());
  const EFI_STATUS status = legacy ? BootLegacy(path) : BootUefi(path, optional_data, report);
  gPostState = previous_state;
  if (legacy) SignalProtocolEvent(BOOT_IMAGE_RETURNED_GUID);
  return status;
}

void ClosePostEventBeforeBoot() {}
