#include "board/memory/memory_profiles.h"

#include <algorithm>
#include <optional>

#include "generated/board_variables.h"
#include "platform/protocols/memory_profile.h"
#include "platform/support/working_settings.h"

namespace board {
namespace {

struct Profile {
  uint16_t Megahertz;
  uint16_t Millivolts;
  uint8_t CasLatency;
  uint8_t RowDelay;
  uint8_t RowActiveTime;
  const char16_t* Description;
};

// By MemoryProfileOption. Without a profile, everything is "Auto".
constexpr Profile kProfiles[] = {
    {0, 0, 0, 0, 0, u""},
    {3200, 1350, 16, 18, 38, u"DDR4-3200 16-18-18-38-1.35V"},
    {2666, 1200, 16, 17, 36, u"DDR4-2666 16-17-17-36-1.20V"},
};

// What the user had chosen before a profile took over, back when the profiles are switched off again.
struct ManualSettings {
  decltype(OCMR_SETTINGS::MemoryFrequency) MemoryFrequency;
  decltype(OCMR_SETTINGS::DramVoltage) DramVoltage;
  decltype(OCMR_SETTINGS::Tcl) Tcl;
  decltype(OCMR_SETTINGS::Trcdrd) Trcdrd;
  decltype(OCMR_SETTINGS::Trcdwr) Trcdwr;
  decltype(OCMR_SETTINGS::Trp) Trp;
  decltype(OCMR_SETTINGS::Tras) Tras;
};
std::optional<ManualSettings> gManualSettings;

ManualSettings TakeManualSettings(const OCMR_SETTINGS& tuning) {
  return {tuning.MemoryFrequency, tuning.DramVoltage, tuning.Tcl, tuning.Trcdrd,
          tuning.Trcdwr,          tuning.Trp,         tuning.Tras};
}

void PutManualSettings(OCMR_SETTINGS& tuning, const ManualSettings& manual) {
  tuning.MemoryFrequency = manual.MemoryFrequency;
  tuning.DramVoltage = manual.DramVoltage;
  tuning.Tcl = manual.Tcl;
  tuning.Trcdrd = manual.Trcdrd;
  tuning.Trcdwr = manual.Trcdwr;
  tuning.Trp = manual.Trp;
  tuning.Tras = manual.Tras;
}

void PutProfile(OCMR_SETTINGS& tuning, const Profile& profile) {
  tuning.MemoryFrequency = profile.Megahertz;
  tuning.DramVoltage = profile.Millivolts;
  tuning.Tcl = profile.CasLatency;
  tuning.Trcdrd = tuning.Trcdwr = tuning.Trp = profile.RowDelay;
  tuning.Tras = profile.RowActiveTime;
}

// The engine has stored the new choice before its callback comes, so the settings tell what was in force.
bool IsAProfileInForce(const OCMR_SETTINGS& tuning) {
  return std::any_of(std::begin(kProfiles) + MemoryProfileOption::First, std::end(kProfiles),
                     [&](const Profile& profile) {
                       return tuning.MemoryFrequency == profile.Megahertz &&
                              tuning.DramVoltage == profile.Millivolts && tuning.Tcl == profile.CasLatency &&
                              tuning.Trcdrd == profile.RowDelay && tuning.Tras == profile.RowActiveTime;
                     });
}

uint8_t CurrentOption() {
  const auto* tuning = WorkingSettings<OCMR_SETTINGS>();
  const bool known = tuning != nullptr && tuning->MemoryProfile < std::size(kProfiles);
  return known ? tuning->MemoryProfile : MemoryProfileOption::Disabled;
}

uint8_t GetAvailability(MEMORY_PROFILE_PROTOCOL*) {
  return kFirstMemoryProfile | kSecondMemoryProfile;
}

uint8_t GetCurrent(MEMORY_PROFILE_PROTOCOL*) {
  const uint8_t option = CurrentOption();
  return option == MemoryProfileOption::Disabled ? kNoMemoryProfile : option - MemoryProfileOption::First;
}

const char16_t* GetDescription(MEMORY_PROFILE_PROTOCOL*) {
  return kProfiles[CurrentOption()].Description;
}

EFI_STATUS Select(MEMORY_PROFILE_PROTOCOL*, uint8_t position) {
  const size_t option = size_t{position} + MemoryProfileOption::First;
  return ApplyMemoryProfile(option < std::size(kProfiles) ? option : MemoryProfileOption::Disabled);
}

MEMORY_PROFILE_PROTOCOL gProfiles{GetAvailability, GetCurrent, GetDescription, Select};

}  // namespace

void InstallMemoryProfiles() {
  // The manual values that a profile displaced were an earlier start's.
  gManualSettings.reset();
  InstallProtocolOnNewHandle(gProfiles);
}

EFI_STATUS ApplyMemoryProfile(uint8_t option) {
  if (option >= std::size(kProfiles)) return EFI_INVALID_PARAMETER;
  auto* tuning = WorkingSettings<OCMR_SETTINGS>();
  if (tuning == nullptr) return EFI_NOT_READY;
  tuning->MemoryProfile = option;
  if (option != MemoryProfileOption::Disabled) {
    // Going from one profile to the other keeps the settings of before the first.
    if (!gManualSettings && !IsAProfileInForce(*tuning)) gManualSettings = TakeManualSettings(*tuning);
    PutProfile(*tuning, kProfiles[option]);
  } else if (gManualSettings) {
    PutManualSettings(*tuning, *gManualSettings);
    gManualSettings.reset();
  } else if (IsAProfileInForce(*tuning)) {
    // In force since before this boot: what came before it is not known.
    PutProfile(*tuning, kProfiles[option]);
  }
  return EFI_SUCCESS;
}

}  // namespace board
