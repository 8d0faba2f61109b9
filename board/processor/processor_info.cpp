#include "board/processor/processor_info.h"

#include "board/memory/modules.h"
#include "board/setup/settings.h"
#include "platform/hardware/hardware.h"
#include "platform/support/bytes.h"
#include "platform/support/protocols.h"

namespace board {
namespace {

constexpr uint32_t kHighestExtendedLeaf = 0x80000000;
constexpr uint32_t kBrandLeaves[] = {0x80000002, 0x80000003, 0x80000004};

constexpr uint32_t kStockBusMegahertz = 100;
constexpr uint32_t kStockRatio = 36;
constexpr uint32_t kTuningRatioStep = 2;

CPU_NAME_RECORD gName;
CPU_MEMORY_INFO_PROTOCOL gClocks;

EFI_STATUS GetProcessor(CPU_NAME_PROTOCOL*, size_t socket, const CPU_NAME_RECORD** record) {
  if (record == nullptr) return EFI_INVALID_PARAMETER;
  *record = &gName;
  return socket == 0 ? EFI_SUCCESS : EFI_NOT_FOUND;
}

CPU_NAME_PROTOCOL gNames{GetProcessor};

}  // namespace

std::string ProcessorName() {
  ByteWriter brand;
  if (hardware::Cpuid(kHighestExtendedLeaf).Eax >= std::ranges::max(kBrandLeaves)) {
    for (const uint32_t leaf : kBrandLeaves) brand.Write(hardware::Cpuid(leaf));
  }
  const std::string name = ByteReader(brand.Write('\0').View()).AsciiString();
  const size_t start = name.find_first_not_of(' ');
  return start == name.npos ? "x86-64" : name.substr(start, name.find_last_not_of(' ') + 1 - start);
}

const CPU_MEMORY_INFO_PROTOCOL& Clocks() {
  return gClocks;
}

void InstallProcessorInfo() {
  const OCMR_SETTINGS& tuning = TuningAtStart();
  const uint32_t bus = SettingOr(tuning.BusClock, kStockBusMegahertz);
  const uint32_t ratio = SettingOr(
      tuning.CoreRatio, kStockRatio + kTuningRatioStep * (tuning.PerformanceTuning - tuning.PowerSaving));
  gClocks = {
      .CpuMegahertz = bus * ratio,
      .BusTenthsOfMegahertz = bus * 10,
      .RatioThousandths = ratio * 1000,
      .MemoryMegahertz = SettingOr(tuning.MemoryFrequency, kModuleMegahertz) * bus / kStockBusMegahertz,
      .MemoryMegabytes = InstalledMegabytes()};
  CopyBytes(MutableBytesOf(gName), BytesOfElements(ProcessorName()));
  InstallProtocolOnNewHandle(gClocks);
  InstallProtocolOnNewHandle(gNames);
}

}  // namespace board
