/*
 * Answers questions about the hardware by asking it anew on each call: the platform register for
 * the board type, CPUID for the processor and PCI configuration space for a storage controller.
 * Nothing is cached, and a failed read gives a neutral answer of 0 or false.
 */
#include "gui/setup/board_info/platform_type.h"

#include <algorithm>

#include "platform/hardware/hardware.h"
#include "platform/protocols/platform_register.h"
#include "platform/support/protocols.h"

namespace {

// The start of PCI configuration space; the reserved bytes put the subclass at offset 10 and the
// class at 11.
struct [[gnu::packed]] PCI_DEVICE_HEADER {
  uint16_t VendorId;
  uint16_t DeviceId;
  uint8_t Reserved[6];
  uint8_t Subclass;
  uint8_t Class;
};

constexpr uint8_t kAhciSubclass = 0x06;
constexpr uint8_t kNvmeSubclass = 0x08;
constexpr uint16_t kChipsetVendor = 0x1022;
constexpr uint16_t kChipsetSataDevices[] = {0x43B5, 0x43B6, 0x43B7, 0x43B8, 0x43BD, 0x43C8};

bool IsChipsetSata(EFI_PCI_IO_PROTOCOL& controller, const PCI_DEVICE_HEADER& header) {
  size_t segment = 0;
  size_t bus = 0;
  size_t device = 0;
  size_t function = 0;
  return header.VendorId == kChipsetVendor &&
         std::ranges::count(kChipsetSataDevices, uint16_t{header.DeviceId}) != 0 &&
         !EFI_ERROR(controller.GetLocation(&controller, &segment, &bus, &device, &function)) && bus == 0 &&
         function == 1;
}

}  // namespace

PlatformTypeId GetPlatformTypeId() {
  constexpr uint8_t kTypeMask = 0x0F;
  constexpr uint8_t kFlagBit = 0x80;
  auto* registers = LocateProtocol<PLATFORM_REGISTER_PROTOCOL>();
  uint8_t value = 0;
  if (registers == nullptr ||
      EFI_ERROR(registers->ReadPlatformRegister(registers, kPlatformTypeRegister, &value)))
    return {};
  // 0x82, for example, is type 2 with the flag set.
  return {static_cast<uint8_t>(value & kTypeMask), (value & kFlagBit) != 0};
}

bool IsCpuFamily17hModel08h() {
  constexpr uint32_t kExtendedSignatureLeaf = 0x80000001;
  // Leaves out the stepping, so 0x800F82 matches as well.
  constexpr uint32_t kFamilyAndModel = 0xFF0FF0;
  constexpr uint32_t kFamily17hModel08h = 0x800F80;
  return (hardware::Cpuid(kExtendedSignatureLeaf).Eax & kFamilyAndModel) == kFamily17hModel08h;
}

bool SupportsPowerSavingMode() {
  constexpr uint8_t kTypesWithout[] = {3, 4};
  return std::ranges::count(kTypesWithout, GetPlatformTypeId().Type) == 0 && !IsCpuFamily17hModel08h();
}

uint16_t GetStorageControllerKind(EFI_PCI_IO_PROTOCOL& controller) {
  PCI_DEVICE_HEADER header{};
  if (EFI_ERROR(controller.PciRead(&controller, EfiPciIoWidthUint8, 0, sizeof(header), &header))) return 0;
  const bool standard = header.Subclass == kAhciSubclass || header.Subclass == kNvmeSubclass;
  // A mass storage controller, class 1, gives 0x0101 with AHCI or NVMe and 0x0100 when it is the
  // chipset's SATA. Subclasses repeat between classes, so compare the whole value.
  return static_cast<uint16_t>(header.Class << 8 | (standard && !IsChipsetSata(controller, header) ? 1 : 0));
}

void ClearCmosBank2Flag84() {
  constexpr uint16_t kIndexPort = 0x72;
  constexpr uint16_t kDataPort = 0x73;
  constexpr uint8_t kFlagByte = 0x84;
  constexpr uint8_t kFlag = 1 << 1;
  // The index has to be selected first; it then serves both the read and the write, which keeps
  // the byte's other bits.
  hardware::WritePort8(kIndexPort, kFlagByte);
  hardware::WritePort8(kDataPort, hardware::ReadPort8(kDataPort) & ~kFlag);
}
