#include "platform/hardware/processor.h"

#include "platform/uefi/status.h"

namespace hardware {
namespace {

template <typename T>
T In(uint16_t port) {
  T value;
  asm volatile("in %1, %0" : "=a"(value) : "d"(port));
  return value;
}

template <typename T>
void Out(uint16_t port, uint32_t value) {
  asm volatile("out %0, %1" : : "a"(static_cast<T>(value)), "d"(port));
}

template <typename T>
volatile T& At(uint64_t address) {
  return *reinterpret_cast<volatile T*>(address);
}

uint32_t ReadPort(CHIPSET_PROTOCOL*, uint16_t port, size_t width) {
  if (width == sizeof(uint8_t)) return In<uint8_t>(port);
  if (width == sizeof(uint16_t)) return In<uint16_t>(port);
  return In<uint32_t>(port);
}

void WritePort(CHIPSET_PROTOCOL*, uint16_t port, size_t width, uint32_t value) {
  if (width == sizeof(uint8_t)) return Out<uint8_t>(port, value);
  if (width == sizeof(uint16_t)) return Out<uint16_t>(port, value);
  Out<uint32_t>(port, value);
}

uint32_t ReadMemory(CHIPSET_PROTOCOL*, uint64_t address, size_t width) {
  if (width == sizeof(uint8_t)) return At<uint8_t>(address);
  if (width == sizeof(uint16_t)) return At<uint16_t>(address);
  return At<uint32_t>(address);
}

void WriteMemory(CHIPSET_PROTOCOL*, uint64_t address, size_t width, uint32_t value) {
  if (width == sizeof(uint8_t)) {
    At<uint8_t>(address) = static_cast<uint8_t>(value);
  } else if (width == sizeof(uint16_t)) {
    At<uint16_t>(address) = static_cast<uint16_t>(value);
  } else {
    At<uint32_t>(address) = value;
  }
}

void Cpuid(CHIPSET_PROTOCOL*, uint32_t leaf, uint32_t subleaf, CPUID_RESULT* result) {
  asm volatile("cpuid"
               : "=a"(result->Eax), "=b"(result->Ebx), "=c"(result->Ecx), "=d"(result->Edx)
               : "a"(leaf), "c"(subleaf));
}

// Touching a register that is not there faults. All that the driver uses lie in the vendor block of the
// board's processor line, from family 15h on, and a hypervisor need not offer them.
bool HasMsr(uint32_t index) {
  constexpr uint32_t kVendorBlock = 0xC001;
  constexpr uint32_t kVendorLeaf = 0;
  constexpr uint32_t kFeatureLeaf = 1;
  constexpr uint32_t kVendorNameStart = 0x68747541;  // "Auth"
  constexpr uint32_t kHypervisorPresent = 1U << 31;
  constexpr uint32_t kFirstFamily = 0x15;
  CPUID_RESULT vendor;
  CPUID_RESULT features;
  Cpuid(nullptr, kVendorLeaf, 0, &vendor);
  Cpuid(nullptr, kFeatureLeaf, 0, &features);
  const uint32_t family = (features.Eax >> 8 & 0xF) + (features.Eax >> 20 & 0xFF);
  return index >> 16 == kVendorBlock && vendor.Ebx == kVendorNameStart && family >= kFirstFamily &&
         (features.Ecx & kHypervisorPresent) == 0;
}

EFI_STATUS ReadMsr(CHIPSET_PROTOCOL*, uint32_t index, uint64_t* value) {
  if (!HasMsr(index)) return EFI_UNSUPPORTED;
  uint32_t low;
  uint32_t high;
  asm volatile("rdmsr" : "=a"(low), "=d"(high) : "c"(index));
  *value = uint64_t{high} << 32 | low;
  return EFI_SUCCESS;
}

EFI_STATUS WriteMsr(CHIPSET_PROTOCOL*, uint32_t index, uint64_t value) {
  if (!HasMsr(index)) return EFI_UNSUPPORTED;
  asm volatile("wrmsr"
               :
               : "c"(index), "a"(static_cast<uint32_t>(value)), "d"(static_cast<uint32_t>(value >> 32)));
  return EFI_SUCCESS;
}

uint64_t ReadTimeStamp(CHIPSET_PROTOCOL*) {
  return __builtin_ia32_rdtsc();
}

// Interrupts stay on, so that the platform still sees Ctrl+Alt+Del.
void Halt(CHIPSET_PROTOCOL*) {
  for (;;) asm volatile("hlt");
}

}  // namespace

CHIPSET_PROTOCOL& ProcessorAccess() {
  static CHIPSET_PROTOCOL access{ReadPort, WritePort, ReadMemory,    WriteMemory, ReadMsr,
                                 WriteMsr, Cpuid,     ReadTimeStamp, Halt};
  return access;
}

}  // namespace hardware
