#include "platform/hardware/hardware.h"

#include "platform/hardware/processor.h"
#include "platform/support/protocols.h"

namespace hardware {
namespace {

CHIPSET_PROTOCOL* gChipset;

// Calls a member of the board's chipset protocol, or the processor's when the board leaves it out.
template <typename Member, typename... Arguments>
auto Access(Member member, Arguments... arguments) {
  if (gChipset == nullptr) gChipset = LocateProtocol<CHIPSET_PROTOCOL>();
  CHIPSET_PROTOCOL* provider =
      gChipset != nullptr && gChipset->*member != nullptr ? gChipset : &ProcessorAccess();
  return (provider->*member)(provider, arguments...);
}

}  // namespace

uint8_t ReadPort8(uint16_t port) {
  return static_cast<uint8_t>(Access(&CHIPSET_PROTOCOL::ReadPort, port, sizeof(uint8_t)));
}

uint16_t ReadPort16(uint16_t port) {
  return static_cast<uint16_t>(Access(&CHIPSET_PROTOCOL::ReadPort, port, sizeof(uint16_t)));
}

uint32_t ReadPort32(uint16_t port) {
  return Access(&CHIPSET_PROTOCOL::ReadPort, port, sizeof(uint32_t));
}

void WritePort8(uint16_t port, uint8_t value) {
  Access(&CHIPSET_PROTOCOL::WritePort, port, sizeof(value), value);
}

void WritePort16(uint16_t port, uint16_t value) {
  Access(&CHIPSET_PROTOCOL::WritePort, port, sizeof(value), value);
}

void WritePort32(uint16_t port, uint32_t value) {
  Access(&CHIPSET_PROTOCOL::WritePort, port, sizeof(value), value);
}

uint8_t ReadMemory8(uint64_t address) {
  return static_cast<uint8_t>(Access(&CHIPSET_PROTOCOL::ReadMemory, address, sizeof(uint8_t)));
}

uint16_t ReadMemory16(uint64_t address) {
  return static_cast<uint16_t>(Access(&CHIPSET_PROTOCOL::ReadMemory, address, sizeof(uint16_t)));
}

uint32_t ReadMemory32(uint64_t address) {
  return Access(&CHIPSET_PROTOCOL::ReadMemory, address, sizeof(uint32_t));
}

void WriteMemory8(uint64_t address, uint8_t value) {
  Access(&CHIPSET_PROTOCOL::WriteMemory, address, sizeof(value), value);
}

void WriteMemory16(uint64_t address, uint16_t value) {
  Access(&CHIPSET_PROTOCOL::WriteMemory, address, sizeof(value), value);
}

void WriteMemory32(uint64_t address, uint32_t value) {
  Access(&CHIPSET_PROTOCOL::WriteMemory, address, sizeof(value), value);
}

std::optional<uint64_t> ReadMsr(uint32_t index) {
  uint64_t value = 0;
  if (EFI_ERROR(Access(&CHIPSET_PROTOCOL::ReadMsr, index, &value))) return std::nullopt;
  return value;
}

bool WriteMsr(uint32_t index, uint64_t value) {
  return !EFI_ERROR(Access(&CHIPSET_PROTOCOL::WriteMsr, index, value));
}

CPUID_RESULT Cpuid(uint32_t leaf, uint32_t subleaf) {
  CPUID_RESULT result{};
  Access(&CHIPSET_PROTOCOL::Cpuid, leaf, subleaf, &result);
  return result;
}

uint64_t ReadTimeStamp() {
  return Access(&CHIPSET_PROTOCOL::ReadTimeStamp);
}

void Halt() {
  for (;;) Access(&CHIPSET_PROTOCOL::Halt);
}

}  // namespace hardware
