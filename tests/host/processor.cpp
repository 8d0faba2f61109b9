/*
 * Replaces the hooks through which the firmware reaches ports, memory, CPUID and the time-stamp
 * counter with ones backed by maps and the test clock. A value written to a port or address is
 * read back from the same key, while a write to the reset port may end the firmware and one to the
 * debug port also extends the log. InstallProcessor empties all of this state at each power-on, so
 * tests set CPUID leaves after it.
 */
#include "tests/host/processor.h"

#include "platform/hardware/processor.h"
#include "tests/host/machine.h"
#include "tests/host/parts.h"

namespace host {
namespace {

constexpr uint16_t kDebugPort = 0xE9;
constexpr uint16_t kResetPort = 0xCF9;
constexpr uint32_t kResetProcessor = 0x04;

std::map<uint16_t, uint32_t> gPorts;
std::map<uint64_t, uint32_t> gMemory;

void WritePort(CHIPSET_PROTOCOL*, uint16_t port, size_t, uint32_t value) {
  // Only the masked bit counts: 0x06 ends the firmware here and is never stored, as EndFirmware
  // does not return, while 0x02 is merely stored.
  if (port == kResetPort && (value & kResetProcessor) != 0) EndFirmware(FirmwareState::Reset);
  if (port == kDebugPort) DebugLog() += static_cast<char>(value);
  gPorts[port] = value;
}

// Each reading takes a moment, so that a loop on the counter ends.
uint64_t ReadTimeStamp(CHIPSET_PROTOCOL*) {
  // Advance rather than Idle: the clock moves, but the test cannot take its turn in the middle of
  // a reading.
  Advance(100ns);
  return Now().count();
}

}  // namespace

void InstallProcessor() {
  gPorts.clear();
  gMemory.clear();
  CpuidLeaves().clear();
  DebugLog().clear();
  // The access width is ignored and each address is a key of its own. Indexing a map with an
  // unknown key adds a zero entry, so what was never written reads as zero.
  hardware::ProcessorAccess() = {
      .ReadPort = [](CHIPSET_PROTOCOL*, uint16_t port, size_t) { return gPorts[port]; },
      .WritePort = WritePort,
      .ReadMemory = [](CHIPSET_PROTOCOL*, uint64_t address, size_t) { return gMemory[address]; },
      .WriteMemory = [](CHIPSET_PROTOCOL*, uint64_t address, size_t,
                        uint32_t value) { gMemory[address] = value; },
      .ReadMsr = [](CHIPSET_PROTOCOL*, uint32_t, uint64_t*) { return EFI_UNSUPPORTED; },
      .WriteMsr = [](CHIPSET_PROTOCOL*, uint32_t, uint64_t) { return EFI_UNSUPPORTED; },
      .Cpuid = [](CHIPSET_PROTOCOL*, uint32_t leaf, uint32_t,
                  CPUID_RESULT* result) { *result = CpuidLeaves()[leaf]; },
      .ReadTimeStamp = ReadTimeStamp,
      .Halt = [](CHIPSET_PROTOCOL*) { EndFirmware(FirmwareState::Halted); },
  };
}

std::map<uint32_t, CPUID_RESULT>& CpuidLeaves() {
  static std::map<uint32_t, CPUID_RESULT> leaves;
  return leaves;
}

std::string& DebugLog() {
  static std::string log;
  return log;
}

}  // namespace host
