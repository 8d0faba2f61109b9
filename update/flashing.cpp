#include "update/flashing.h"

#include "engine/library/hii_strings.h"
#include "generated/board_variables.h"
#include "generated/build_settings.h"
#include "generated/strings.h"
#include "gui/setup/dialogs/message_box.h"
#include "platform/hardware/hardware.h"
#include "platform/support/event.h"
#include "platform/support/print.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"
#include "platform/support/working_settings.h"
#include "platform/uefi/console_control.h"
#include "platform/uefi/simple_text_input.h"
#include "update/flash_page.h"
#include "update/image/updater_loader.h"
#include "update/net/connection.h"

namespace {

constexpr size_t kSettleMicroseconds = 500'000;
constexpr uint64_t kResetDelay = TimerMilliseconds(5000);
constexpr uint16_t kPostCodePort = 0x80;
constexpr uint8_t kResetFailedCode = 0x55;

const uint32_t* gFlashRemainingCount;
uint32_t gFlashTotalCount;

bool Ask(EFI_STRING_ID title, const std::u16string& question) {
  return ShowMessageBoxWithText(title, question, MESSAGE_BOX_YES_NO) == kButtonOkOrYes;
}

void Tell(EFI_STRING_ID title, EFI_STRING_ID message) {
  ShowMessageBoxByIds(title, message, MESSAGE_BOX_OK);
}

void LockConsoleInput(bool thorough_reset) {
  if (auto* console = LocateProtocol<EFI_CONSOLE_CONTROL_PROTOCOL>())
    console->LockStdIn(console, settings::kLockPassword);
  gST->ConIn->Reset(gST->ConIn, thorough_reset);
}

void FlashProgressCallback() {
  if (*gFlashRemainingCount <= gFlashTotalCount)
    ShowFlashProgress(gFlashTotalCount - *gFlashRemainingCount, gFlashTotalCount);
}

bool FlashBiosImage(FLASH_UPDATE_PROTOCOL& updater, ByteSpan image) {
  LockConsoleInput(false);
  gFlashRemainingCount = updater.Info->RemainingCount;
  gFlashTotalCount = *gFlashRemainingCount;
  ShowFlashProgress(0, gFlashTotalCount);
  if (!WriteBiosImage(updater, image, FlashProgressCallback)) {
    EndFlashProgress();
    return false;
  }
  gBS->Stall(kSettleMicroseconds);
  return true;
}

void ResetSystemCold(EFI_EVENT, void*) {
  gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
}

// The timer resets the machine when no one is there to press Ok.
[[noreturn]] void ResetAfterFlashing() {
  DisconnectNetwork();
  Event timer;
  CreateTimerEvent(timer, ResetSystemCold, nullptr, TimerRelative, kResetDelay, TPL_NOTIFY);
  LockConsoleInput(true);
  Tell(STR_UPDATE_NO_TITLE, STR_UPDATE_SUCCEEDED);
  ResetSystemCold(nullptr, nullptr);
  hardware::WritePort8(kPostCodePort, kResetFailedCode);
  hardware::Halt();
}

// New firmware changes what the security chip measures, and so locks a drive that is sealed to it.
bool DriveMayBeSealed() {
  const auto stored = ReadRecordVariable<SETUP_VARIABLE>();
  const auto working = WorkingSettings<SETUP_VARIABLE>();
  return stored && working && working->TpmAbsent == 0 && stored->TpmSupport == 1;
}

}  // namespace

FLASH_UPDATE_PROTOCOL* AcceptBiosImage(ByteSpan image, EFI_STRING_ID not_firmware) {
  const EFI_STATUS status = LoadFlashUpdater(image);
  FLASH_UPDATE_PROTOCOL* updater = EFI_ERROR(status) ? nullptr : CheckBiosImage(image);
  const bool is_firmware = !EFI_ERROR(status) || status == EFI_SECURITY_VIOLATION;
  if (updater == nullptr) Tell(STR_QK_FLASH, is_firmware ? STR_NOT_A_PROPER_BIOS : not_firmware);
  return updater;
}

void ConfirmAndFlash(FLASH_UPDATE_PROTOCOL& updater, ByteSpan image, const std::u16string& preamble) {
  const FLASH_UPDATE_INFO& info = *updater.Info;
  ShowNewBiosInfo(info);
  if (!Ask(STR_REALLY_UPDATE, preamble + FormatText(GetText(STR_BIOS_INFORMATION), +info.Model,
                                                    +info.VersionPart1, +info.VersionPart2, +info.Date)))
    return;
  ShowQkFlashPage();
  if (FlashBiosImage(updater, image)) ResetAfterFlashing();
  ShowMessageBoxWithText(STR_BIOS_UPDATE_FAILED, FormatText(u"%a", +info.ErrorText), MESSAGE_BOX_OK);
}

void UpdateFromFile(const std::function<std::optional<Buffer>()>& read_file) {
  if (DriveMayBeSealed() && !Ask(STR_IMPORTANT_NOTICE, GetText(STR_BACK_UP_RECOVERY_KEY))) return;
  if (!Ask(STR_QK_FLASH, GetText(STR_READ_THIS_FILE))) return;
  const std::optional<Buffer> image = read_file();
  if (!image) return Tell(STR_QK_FLASH, STR_READING_FAILED);
  if (FLASH_UPDATE_PROTOCOL* updater = AcceptBiosImage(*image)) ConfirmAndFlash(*updater, *image);
}

void RunCapsuleUpdate() {
  const auto image = FindUpdateCapsule();
  FLASH_UPDATE_PROTOCOL* updater =
      image && !EFI_ERROR(LoadFlashUpdater(*image)) ? CheckBiosImage(*image) : nullptr;
  if (updater != nullptr) {
    ShowNewBiosInfo(*updater->Info);
    if (FlashBiosImage(*updater, *image)) ResetAfterFlashing();
  }
  Tell(STR_UPDATE_NO_TITLE, STR_UPDATE_FAILED);
}
