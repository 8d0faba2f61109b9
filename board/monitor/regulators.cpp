#include "board/monitor/regulators.h"

#include "board/setup/settings.h"
#include "platform/protocols/voltage_readout.h"
#include "platform/support/protocols.h"

namespace board {
namespace {

struct Regulator : VOLTAGE_READOUT_PROTOCOL {
  uint32_t Millivolts;
};

EFI_STATUS GetVoltage(VOLTAGE_READOUT_PROTOCOL* self, uint32_t* millivolts) {
  if (millivolts == nullptr) return EFI_INVALID_PARAMETER;
  *millivolts = static_cast<Regulator*>(self)->Millivolts;
  return EFI_SUCCESS;
}

}  // namespace

uint32_t CoreMillivolts() {
  constexpr uint32_t kRequested = 1250;
  constexpr uint32_t kTuningStep = 75;
  const OCMR_SETTINGS& tuning = TuningAtStart();
  if (tuning.CoreVoltageMode == VoltageModeOption::Manual) return tuning.CoreVoltage;
  if (tuning.CoreVoltageMode == VoltageModeOption::Offset)
    return tuning.CoreOffsetSign == OffsetSignOption::Plus ? kRequested + tuning.CoreOffset
                                                           : kRequested - tuning.CoreOffset;
  return kRequested + kTuningStep * tuning.PerformanceTuning - kTuningStep * tuning.PowerSaving;
}

void InstallRegulators() {
  const OCMR_SETTINGS& tuning = TuningAtStart();
  const uint32_t dram = SettingOr(tuning.DramVoltage, 1200);
  const std::pair<EFI_GUID, uint32_t> outputs[] = {
      {CORE_VOLTAGE_PROTOCOL_GUID, CoreMillivolts()},
      {SOC_VOLTAGE_PROTOCOL_GUID, SettingOr(tuning.SocVoltage, 1025)},
      {DRAM_VOLTAGE_PROTOCOL_GUID, dram},
      {TERMINATION_VOLTAGE_PROTOCOL_GUID, SettingOr(tuning.TerminationVoltage, dram / 2)},
      {WORD_LINE_VOLTAGE_PROTOCOL_GUID, SettingOr(tuning.WordLineVoltage, 2500)},
      {PHY_VOLTAGE_PROTOCOL_GUID, SettingOr(tuning.PhyVoltage, 900)},
      {PLL_VOLTAGE_PROTOCOL_GUID, SettingOr(tuning.PllVoltage, 1800)},
      {CHIPSET_VOLTAGE_PROTOCOL_GUID, SettingOr(tuning.ChipsetVoltage, 1050)},
      {STANDBY_VOLTAGE_PROTOCOL_GUID, SettingOr(tuning.StandbyVoltage, 2500)},
  };
  static Regulator regulators[std::size(outputs)];
  EFI_HANDLE handle = nullptr;
  for (Regulator* regulator = regulators; const auto& [guid, millivolts] : outputs) {
    *regulator = {{GetVoltage}, millivolts};
    InstallProtocol(handle, *regulator++, guid);
  }
}

}  // namespace board
