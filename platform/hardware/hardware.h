// The only way to ports, fixed addresses, model-specific registers, CPUID and the time-stamp counter.
// Accesses go to the board's chipset protocol when there is one, and to the processor otherwise.
#pragma once

#include <optional>

#include "platform/protocols/chipset.h"

namespace hardware {

uint8_t ReadPort8(uint16_t port);
uint16_t ReadPort16(uint16_t port);
uint32_t ReadPort32(uint16_t port);
void WritePort8(uint16_t port, uint8_t value);
void WritePort16(uint16_t port, uint16_t value);
void WritePort32(uint16_t port, uint32_t value);

uint8_t ReadMemory8(uint64_t address);
uint16_t ReadMemory16(uint64_t address);
uint32_t ReadMemory32(uint64_t address);
void WriteMemory8(uint64_t address, uint8_t value);
void WriteMemory16(uint64_t address, uint16_t value);
void WriteMemory32(uint64_t address, uint32_t value);

// Nothing, or false, on a processor that lacks the register.
std::optional<uint64_t> ReadMsr(uint32_t index);
bool WriteMsr(uint32_t index, uint64_t value);

CPUID_RESULT Cpuid(uint32_t leaf, uint32_t subleaf = 0);
uint64_t ReadTimeStamp();

// Stops the machine until it is reset.
[[noreturn]] void Halt();

}  // namespace hardware
