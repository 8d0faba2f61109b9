#include "board/processor/platform_registers.h"

#include "generated/board_variables.h"
#include "platform/hardware/hardware.h"
#include "platform/protocols/platform_register.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"

namespace board {
namespace {

// The simulated sensor reports the real temperature.
constexpr uint8_t kTemperatureOffset = 0;

template <uint16_t Number, uint8_t Content>
EFI_STATUS ReadOnlyRegister(PLATFORM_REGISTER_PROTOCOL*, uint16_t number, uint8_t* value) {
  if (value == nullptr) return EFI_INVALID_PARAMETER;
  if (number != Number) return EFI_NOT_FOUND;
  *value = Content;
  return EFI_SUCCESS;
}

EFI_STATUS GetProcessorId(PLATFORM_REGISTER_PROTOCOL*, uint64_t* id) {
  if (id == nullptr) return EFI_INVALID_PARAMETER;
  *id = ProcessorSignature();
  return EFI_SUCCESS;
}

constexpr PLATFORM_REGISTER_PROTOCOL kRegisters{
    ReadOnlyRegister<kPlatformTypeRegister, kPlatformType>,
    ReadOnlyRegister<kCpuTemperatureOffsetRegister, kTemperatureOffset>,
    {},
    GetProcessorId};
PLATFORM_REGISTER_PROTOCOL gRegisters;

}  // namespace

uint32_t ProcessorSignature() {
  constexpr uint32_t kSignatureLeaf = 1;
  return hardware::Cpuid(kSignatureLeaf).Eax;
}

void InstallPlatformRegisters() {
  WriteRecordVariable(PLATFORM_STATUS_VARIABLE{kPlatformType});
  // Each start installs the record whole, whatever another driver changed in an earlier start's copy.
  gRegisters = kRegisters;
  InstallProtocolOnNewHandle(gRegisters);
}

}  // namespace board
