#include "post/hooks/legacy_region.h"

#include <array>

#include "generated/board_variables.h"
#include "platform/hardware/hardware.h"
#include "platform/protocols/legacy_table_copy.h"
#include "platform/support/legacy_bios.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"
#include "platform/uefi/acpi_table.h"
#include "post/boot/launch.h"

namespace {

constexpr EFI_GUID kSmbiosTableGuid = "EB9D2D31-2D88-11D3-9A16-0090273FC14D"_guid;
constexpr size_t kSmbiosEntryPointSize = 31;
constexpr size_t kTableAlignment = 16;
constexpr char kCompatibilitySignature[] = "IFE$";

LEGACY_TABLE_LOCATION gRsdpCopy{};

size_t RsdpSize(const void* rsdp) {
  constexpr size_t kRevisionOffset = 15;
  constexpr uint8_t kFirstLongRevision = 2;
  constexpr size_t kShortSize = 20;
  constexpr size_t kLongSize = 36;
  return static_cast<const uint8_t*>(rsdp)[kRevisionOffset] < kFirstLongRevision ? kShortSize : kLongSize;
}

// Makes C0000-FFFFF ordinary writable memory for as long as it lives.
class FixedMtrrWriteAccess {
 public:
  FixedMtrrWriteAccess() { Exchange(); }
  FixedMtrrWriteAccess(const FixedMtrrWriteAccess&) = delete;
  FixedMtrrWriteAccess& operator=(const FixedMtrrWriteAccess&) = delete;
  ~FixedMtrrWriteAccess() { Exchange(); }

 private:
  static constexpr uint32_t kSystemConfiguration = 0xC0010010;
  static constexpr uint64_t kFixedRangeDramBits = 0xC0000;
  static constexpr std::array<uint32_t, 4> kRegisters = {0x26E, 0x26F, 0x26C, 0x26D};
  static constexpr uint64_t kAllDram = 0x1818181818181818;

  // Swaps the registers with values_. The DRAM bits exist only on processors with the configuration register.
  void Exchange() {
    const auto configuration = hardware::ReadMsr(kSystemConfiguration);
    if (!configuration) return;
    hardware::WriteMsr(kSystemConfiguration, *configuration | kFixedRangeDramBits);
    for (size_t i = 0; i < kRegisters.size(); ++i) {
      if (const auto current = hardware::ReadMsr(kRegisters[i]))
        hardware::WriteMsr(kRegisters[i], std::exchange(values_[i], *current));
    }
    hardware::WriteMsr(kSystemConfiguration, *configuration);
  }

  std::array<uint64_t, 4> values_ = {kAllDram, kAllDram, kAllDram, kAllDram};
};

}  // namespace

void HandOverAcpiSmbiosHook() {
  const void* rsdp = GetConfigurationTable(EFI_ACPI_20_TABLE_GUID);
  if (rsdp == nullptr) rsdp = GetConfigurationTable(ACPI_10_TABLE_GUID);
  const auto* copier = LocateProtocol<LEGACY_TABLE_COPY_PROTOCOL>();
  if (rsdp == nullptr || copier == nullptr || ReadVariable(u"Exitflag", LEGACY_TABLE_COPY_PROTOCOL::kGuid))
    return;

  copier->CopyTable(rsdp, kTableAlignment, RsdpSize(rsdp), &gRsdpCopy);
  LEGACY_TABLE_LOCATION location{};
  copier->CopyTable(kCompatibilitySignature, kTableAlignment, sizeof(kCompatibilitySignature), &location);
  if (const void* smbios = GetConfigurationTable(kSmbiosTableGuid))
    copier->CopyTable(smbios, kTableAlignment, kSmbiosEntryPointSize, &location);
}

void ClearReservedRegionBeforeBoot() {
  if (gRsdpCopy.Address == 0) return;
  const auto setup = ReadRecordVariable<SETUP_VARIABLE>();
  if (!setup || setup->CsmState != CsmStateOption::Enabled) return;
  const FixedMtrrWriteAccess access;
  for (uint64_t i = 0; i < gRsdpCopy.Size; ++i) hardware::WriteMemory8(gRsdpCopy.Address + i, 0);
}

void BootRemainingGroupDevicesHook() {
  const auto current = ReadBootCurrent();
  const BOOT_OPTION* option = current ? FindBootOption(*current) : nullptr;
  if (option == nullptr || !GetBbsInfo()) return;
  EFI_LEGACY_BIOS_PROTOCOL* legacy_bios = LocateLegacyBios();
  const DevicePath path(option->DevicePath);
  for (size_t member = 1; member < option->GroupMembers.size(); ++member)
    legacy_bios->LegacyBoot(legacy_bios, path.Get(), 0, nullptr);
}
