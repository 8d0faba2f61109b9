#include "board/memory/memory_profiles.h"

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
  InstallProtocolOnNewHandle(gProfiles);
}

EFI_STATUS ApplyMemoryProfile(uint8_t option) {
  if (option >= std::size(kProfiles)) return EFI_INVALID_PARAMETER;
  auto* tuning = WorkingSettings<OCMR_SETTINGS>();
  if (tuning == nullptr) return EFI_NOT_READY;
  const Profile& profile = kProfiles[option];
  tuning->MemoryProfile = option;
  tuning->MemoryFrequency = profile.Megahertz;
  tuning->DramVoltage = profile.Millivolts;
  tuning->Tcl = profile.CasLatency;
  tuning->Trcdrd = tuning->Trcdwr = tuning->Trp = profile.RowDelay;
  tuning->Tras = profile.RowActiveTime;
  return EFI_SUCCESS;
}

}  // namespace board
