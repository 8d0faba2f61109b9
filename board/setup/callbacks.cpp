#include "board/setup/callbacks.h"

#include "board/memory/memory_profiles.h"
#include "board/setup/readings.h"
#include "board/setup/user_profiles.h"
#include "generated/board_variables.h"
#include "generated/form_ids.h"
#include "platform/support/variables.h"
#include "platform/support/working_settings.h"
#include "platform/uefi/driver_health.h"

namespace board {
namespace {

constexpr uint16_t kHighestSafeCoreMillivolts = 1450;

// Runs before setup reads the variables.
void PrepareForSetup() {
  const auto health_drivers = static_cast<uint16_t>(LocateHandles<EFI_DRIVER_HEALTH_PROTOCOL>().size());
  WriteRecordVariable(HEALTH_DRIVER_COUNT_VARIABLE{health_drivers});
  ShowBoardReadings();
}

EFI_STATUS CheckCoreVoltage(uint16_t millivolts) {
  const auto* tuning = WorkingSettings<OCMR_SETTINGS>();
  const bool unlocked = tuning != nullptr && tuning->Overvoltage == SwitchOption::Enabled;
  return unlocked || millivolts <= kHighestSafeCoreMillivolts ? EFI_SUCCESS : EFI_ACCESS_DENIED;
}

}  // namespace

EFI_STATUS HandleQuestion(EFI_BROWSER_ACTION action, EFI_QUESTION_ID question,
                          const EFI_IFR_TYPE_VALUE& value) {
  if (action == EFI_BROWSER_ACTION_FORM_OPEN && question == kQuestionSetupStarts) {
    PrepareForSetup();
    return EFI_SUCCESS;
  }
  if (action == EFI_BROWSER_ACTION_CHANGING) {
    if (question == kQuestionUserProfiles) return OpenUserProfiles();
    if (question == kQuestionTuningCoreVoltage) return CheckCoreVoltage(value.U16);
    return question == kQuestionTuningMemoryProfile || ShowSensorReading(question) ? EFI_SUCCESS
                                                                                   : EFI_UNSUPPORTED;
  }
  if (action == EFI_BROWSER_ACTION_CHANGED && question == kQuestionTuningMemoryProfile)
    return ApplyMemoryProfile(value.U8);
  return EFI_UNSUPPORTED;
}

}  // namespace board
