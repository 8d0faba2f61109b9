/*
 * Keeps one mode value in step with two switches in other settings. Choosing a mode writes the
 * switches and takes a snapshot of them; a later sync that finds them different from the snapshot
 * turns the mode to Customized.
 */
#include "gui/setup/board_info/tuning_mode.h"

#include "engine/variables/cache_save.h"
#include "generated/board_variables.h"
#include "platform/support/working_settings.h"

namespace {

struct TuningSwitches {
  uint8_t PowerSaving;
  uint8_t Performance;

  friend bool operator==(const TuningSwitches&, const TuningSwitches&) = default;
};

std::optional<TuningSwitches> gSnapshot;

std::optional<TuningSwitches> CurrentSwitches() {
  const auto* tuning = WorkingSettings<OCMR_SETTINGS>();
  if (tuning == nullptr) return std::nullopt;
  return TuningSwitches{tuning->PowerSaving, tuning->PerformanceTuning};
}

void ApplyOcModeToOcmrSettings(uint8_t mode) {
  auto* tuning = WorkingSettings<OCMR_SETTINGS>();
  // Customized stands for whatever the switches are, so it leaves them alone.
  if (tuning == nullptr || mode >= TuningModeOption::Customized) return;
  tuning->PowerSaving = mode == TuningModeOption::PowerSaving;
  tuning->PerformanceTuning = mode == TuningModeOption::Optimal;
}

}  // namespace

std::optional<uint8_t> GetOcModeValue() {
  const auto* setup = WorkingSettings<SETUP_VARIABLE>();
  if (setup == nullptr) return std::nullopt;
  return setup->TuningMode;
}

EFI_STATUS SetOcModeValue(uint8_t mode) {
  auto* setup = WorkingSettings<SETUP_VARIABLE>();
  if (setup == nullptr) return EFI_NOT_FOUND;
  // Choosing the present mode again must not ask for a reset.
  if (setup->TuningMode == mode) return EFI_SUCCESS;
  setup->TuningMode = mode;
  ApplyOcModeToOcmrSettings(mode);
  // This write is not an edit of the user's.
  SnapshotOcmrSettings();
  gResetOnExit = true;
  return EFI_SUCCESS;
}

void SyncOcModeFromOcmrSettings() {
  auto* setup = WorkingSettings<SETUP_VARIABLE>();
  const std::optional<TuningSwitches> switches = CurrentSwitches();
  if (setup == nullptr || !switches) return;
  // The first sync has nothing to compare with, so it takes the settings as they are.
  if (!gSnapshot) gSnapshot = switches;
  // Undoing the edit by hand does not bring the former mode back.
  if (switches != gSnapshot) setup->TuningMode = TuningModeOption::Customized;
}

void SnapshotOcmrSettings() {
  // Becomes empty when the settings are not cached, and the next sync starts afresh.
  gSnapshot = CurrentSwitches();
}

void ForgetOcmrSnapshot() {
  gSnapshot.reset();
}
