#include "post/security/hdd_unlock.h"

#include "engine/text/screen_buffer.h"
#include "generated/board_variables.h"
#include "generated/strings.h"
#include "platform/support/event.h"
#include "platform/support/protocols.h"
#include "platform/support/status_codes.h"
#include "platform/support/variables.h"
#include "post/graphics/display.h"
#include "post/security/prompt.h"

namespace {

constexpr size_t kUserTries = 3;
constexpr size_t kTriesInAll = 5;
constexpr uint32_t kErrorDriveStaysLocked = 0x03051004;

Event gReadyWatch;

class UnlockDialog {
 public:
  UnlockDialog(EFI_STRING_ID title, HDD_SECURITY_DEVICE& drive) : title_(title), drive_(drive) {}

  void Run() {
    Open({STR_HDD_ENTER_USER_PASSWORD, STR_HDD_ESC_FOR_MASTER});
    Outcome outcome = Ask(HddPasswordType::User, kUserTries);
    if (outcome == Outcome::StillLocked && (drive_.ExtendedStatus() & kHddMasterPasswordUsable) != 0) {
      Open({STR_HDD_ENTER_MASTER_PASSWORD});
      outcome = Ask(HddPasswordType::Master, kTriesInAll);
    }

    if (outcome == Outcome::Exhausted) {
      Open({STR_HDD_POWER_CYCLE});
      Say(STR_HDD_POWER_CYCLE);
    } else if (outcome == Outcome::StillLocked) {
      Say(STR_HDD_LOCKED);
      ReportStatusCodeValue(EFI_ERROR_CODE | EFI_ERROR_MAJOR, kErrorDriveStaysLocked);
    }
  }

 private:
  enum class Outcome { Unlocked, StillLocked, Exhausted };

  // A box wide enough for the field, for `texts` and for the verdict.
  void Open(std::initializer_list<EFI_STRING_ID> texts) {
    width_ = std::max(kHddPasswordLength, PromptWidth(STR_HDD_LOCKED));
    for (const EFI_STRING_ID text : texts) width_ = std::max(width_, PromptWidth(text));
    ClearScreen();
    entry_ = DrawPromptBox(title_, width_);
  }

  void Say(EFI_STRING_ID message) const { ShowPromptMessage(width_, message, entry_, WaitForEnter::Yes); }

  void ShowInstructions(HddPasswordType type) const {
    const bool user = type == HddPasswordType::User;
    ShowPromptMessage(width_, user ? STR_HDD_ENTER_USER_PASSWORD : STR_HDD_ENTER_MASTER_PASSWORD,
                      entry_.Above(), WaitForEnter::No);
    if (user) ShowPromptMessage(width_, STR_HDD_ESC_FOR_MASTER, entry_.Below(), WaitForEnter::No);
  }

  Outcome Ask(HddPasswordType type, size_t last_try) {
    while (tries_used_ < last_try) {
      if ((drive_.Status() & kHddAttemptsExhausted) != 0) return Outcome::Exhausted;
      ShowInstructions(type);
      TypedPassword<kHddPasswordLength> typed;
      if (EFI_ERROR(ReadMaskedText(typed.Field(), entry_))) break;
      if (UnlockHdd(typed.Text(), drive_, type) == EFI_SUCCESS) return Outcome::Unlocked;
      if (++tries_used_ < kTriesInAll) Say(STR_INVALID_PASSWORD);
    }
    return Outcome::StillLocked;
  }

  EFI_STRING_ID title_;
  HDD_SECURITY_DEVICE& drive_;
  size_t width_ = 0;
  PromptPosition entry_;
  size_t tries_used_ = 0;
};

bool AwaitsPrompt(const HDD_SECURITY_DEVICE& drive) {
  return drive.LockedAtDiscovery && !drive.Prompted;
}

void PublishDriveCount(size_t count) {
  HDD_SECURITY_STATUS status{};
  status.DriveCount = static_cast<uint16_t>(count);
  WriteVariable(HDD_SECURITY_STATUS::kName, HDD_SECURITY_STATUS::kGuid, kVariableBootTime, BytesOf(status));
}

void AnnouncePassFinished() {
  for (EFI_HANDLE handle : LocateHandles(HDD_SECURITY_READY_GUID)) {
    // Fails for the handles of earlier passes, which have it already.
    gBS->InstallProtocolInterface(&handle, &HDD_HANDLED_GUID, EFI_NATIVE_INTERFACE, nullptr);
  }
  const std::vector<EFI_HANDLE> earlier = LocateHandles(HDD_UNLOCK_FINISHED_GUID);
  if (earlier.empty()) {
    EFI_HANDLE handle = nullptr;
    gBS->InstallProtocolInterface(&handle, &HDD_UNLOCK_FINISHED_GUID, EFI_NATIVE_INTERFACE, nullptr);
  } else {
    gBS->ReinstallProtocolInterface(earlier.front(), &HDD_UNLOCK_FINISHED_GUID, nullptr, nullptr);
  }
}

void OnHddSecurityReady(EFI_EVENT, void*) {
  if (!ReadVariable(HDD_SECURITY_STATUS::kName, HDD_SECURITY_STATUS::kGuid)) PublishDriveCount(0);

  EnumerateHddSecurityDevices();
  if (std::ranges::any_of(gHddSecurityDevices, AwaitsPrompt)) {
    UnlockLockedHdds();
  } else {
    PublishDriveCount(gHddSecurityDevices.size());
  }
  // The partitions of a drive that was locked could not be read before.
  for (const HDD_SECURITY_DEVICE& drive : gHddSecurityDevices)
    gBS->ConnectController(drive.Handle, nullptr, nullptr, true);
  AnnouncePassFinished();
}

}  // namespace

bool RegisterHddSecurityNotify() {
  if (!EFI_ERROR(CreateProtocolNotifyEvent(gReadyWatch, HDD_SECURITY_READY_GUID, OnHddSecurityReady)))
    gBS->SignalEvent(gReadyWatch.Get());
  return false;
}

void UnlockLockedHdds() {
  const auto screen = SaveGopScreen();
  if (EnumerateHddSecurityDevices() != 0 && !gHddsFrozen) {
    for (HDD_SECURITY_DEVICE& drive : gHddSecurityDevices) {
      if (!AwaitsPrompt(drive)) continue;
      drive.Prompted = true;
      PromptHddUnlock(drive.PromptToken, drive);
    }
    PublishDriveCount(gHddSecurityDevices.size());
  }
  RestoreGopScreen(screen);
}

void PromptHddUnlock(EFI_STRING_ID title, HDD_SECURITY_DEVICE& drive) {
  PrepareKeyboardForPrompt();
  SignalProtocolEvent(HDD_PROMPT_START_GUID);
  const auto screen = SaveScreen();
  UnlockDialog(title, drive).Run();
  RestoreScreenBuffer(*screen);
  SignalProtocolEvent(HDD_PROMPT_END_GUID);
  ClearConsole(EFI_WHITE);
}
