#include "board/memory/memory_controller.h"

#include <algorithm>

#include "board/processor/processor_info.h"
#include "board/setup/settings.h"
#include "platform/protocols/platform_register.h"

namespace board {
namespace {

struct RegisterField {
  uint32_t Register;
  uint32_t Shift;
  uint32_t Value;
};

uint32_t ChannelRegister(uint32_t number) {
  const OCMR_SETTINGS& tuning = TuningAtStart();
  const RegisterField fields[] = {
      // The memory clock, in thirds of 100 MHz.
      {0x200, 0, (Clocks().MemoryMegahertz + 1) * 3 / 200},
      {0x204, 0, SettingOr(tuning.Tcl, 15)},
      {0x204, 8, SettingOr(tuning.Tras, 36)},
      {0x204, 16, SettingOr(tuning.Trcdrd, 15)},
      {0x204, 24, SettingOr(tuning.Trcdwr, 15)},
      {0x208, 0, SettingOr(tuning.Trc, 51)},
      {0x208, 16, SettingOr(tuning.Trp, 15)},
      {0x20C, 0, SettingOr(tuning.TrrdS, 4)},
      {0x20C, 8, SettingOr(tuning.TrrdL, 6)},
      {0x20C, 24, SettingOr(tuning.Trtp, 8)},
      {0x210, 0, SettingOr(tuning.Tfaw, 23)},
      {0x214, 0, SettingOr(tuning.Tcwl, 11)},
      {0x214, 8, SettingOr(tuning.TwtrS, 3)},
      {0x214, 16, SettingOr(tuning.TwtrL, 8)},
      {0x218, 0, SettingOr(tuning.Twr, 16)},
      {0x21C, 20, SettingOr(tuning.TrcPage, 0)},
      {0x220, 0, SettingOr(tuning.TrdrdDd, 4)},
      {0x220, 8, SettingOr(tuning.TrdrdSd, 4)},
      {0x220, 16, SettingOr(tuning.TrdrdSc, 1)},
      {0x220, 24, SettingOr(tuning.TrdrdScl, 3)},
      {0x224, 0, SettingOr(tuning.TwrwrDd, 6)},
      {0x224, 8, SettingOr(tuning.TwrwrSd, 6)},
      {0x224, 16, SettingOr(tuning.TwrwrSc, 1)},
      {0x224, 24, SettingOr(tuning.TwrwrScl, 3)},
      {0x228, 0, SettingOr(tuning.Twrrd, 1)},
      {0x228, 8, SettingOr(tuning.Trdwr, 8)},
      {0x254, 24, SettingOr(tuning.Tcke, 6)},
      {0x260, 0, SettingOr(tuning.Trfc, 374)},
      {0x260, 11, SettingOr(tuning.Trfc2, 278)},
      {0x260, 22, SettingOr(tuning.Trfc4, 171)},
  };
  uint32_t content = 0;
  for (const RegisterField& field : fields) {
    if (field.Register == number) content |= field.Value << field.Shift;
  }
  return content;
}

}  // namespace

uint32_t ReadMemoryController(uint32_t index) {
  constexpr uint32_t kRegisterMask = 0xFFF;
  return std::ranges::count(kMemoryChannelBases, index & ~kRegisterMask) != 0
             ? ChannelRegister(index & kRegisterMask)
             : 0;
}

}  // namespace board
