#include "board/chipset/chipset.h"

#include <array>
#include <map>

#include "board/memory/memory_controller.h"
#include "platform/hardware/processor.h"
#include "platform/protocols/platform_register.h"
#include "platform/support/protocols.h"

namespace board {
namespace {

constexpr uint16_t kCmosBank2IndexPort = 0x72;
constexpr uint16_t kCmosBank2DataPort = 0x73;

uint8_t gCmosIndex;
std::array<uint8_t, UINT8_MAX + 1> gCmosBank2;
std::map<uint64_t, uint8_t> gMemory;
std::map<uint32_t, uint64_t> gMsrs;

uint32_t ReadPort(CHIPSET_PROTOCOL*, uint16_t port, size_t width) {
  CHIPSET_PROTOCOL& machine = hardware::ProcessorAccess();
  return port == kCmosBank2DataPort ? gCmosBank2[gCmosIndex] : machine.ReadPort(&machine, port, width);
}

void WritePort(CHIPSET_PROTOCOL*, uint16_t port, size_t width, uint32_t value) {
  CHIPSET_PROTOCOL& machine = hardware::ProcessorAccess();
  if (port == kCmosBank2IndexPort) {
    gCmosIndex = static_cast<uint8_t>(value);
  } else if (port == kCmosBank2DataPort) {
    gCmosBank2[gCmosIndex] = static_cast<uint8_t>(value);
  } else {
    machine.WritePort(&machine, port, width, value);
  }
}

uint32_t ReadMemory(CHIPSET_PROTOCOL* self, uint64_t address, size_t width) {
  if (address == kMemoryControllerData)
    return ReadMemoryController(ReadMemory(self, kMemoryControllerIndex, sizeof(uint32_t)));
  uint32_t value = 0;
  while (width-- > 0) value = value << 8 | gMemory[address + width];
  return value;
}

void WriteMemory(CHIPSET_PROTOCOL*, uint64_t address, size_t width, uint32_t value) {
  for (size_t i = 0; i < width; ++i) gMemory[address + i] = static_cast<uint8_t>(value >> (8 * i));
}

EFI_STATUS ReadMsr(CHIPSET_PROTOCOL*, uint32_t index, uint64_t* value) {
  *value = gMsrs[index];
  return EFI_SUCCESS;
}

EFI_STATUS WriteMsr(CHIPSET_PROTOCOL*, uint32_t index, uint64_t value) {
  gMsrs[index] = value;
  return EFI_SUCCESS;
}

constexpr CHIPSET_PROTOCOL kChipset{ReadPort, WritePort, ReadMemory, WriteMemory, ReadMsr, WriteMsr};
CHIPSET_PROTOCOL gChipset;

}  // namespace

// The simulated registers and memory come up cleared, whatever an earlier start of the board wrote, and the
// record whole, whatever another driver changed in it.
void InstallChipset() {
  gChipset = kChipset;
  gCmosIndex = 0;
  gCmosBank2 = {};
  gMemory.clear();
  gMsrs.clear();
  InstallProtocolOnNewHandle(gChipset);
}

}  // namespace board
