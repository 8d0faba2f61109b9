#include "post/hooks/cpu_generation.h"

#include "platform/hardware/hardware.h"

CpuGeneration GetCpuGeneration() {
  constexpr uint32_t kExtendedFeaturesLeaf = 0x80000001;
  constexpr uint32_t kFamilyAndModelMask = 0x0FFF0F00;
  constexpr uint32_t kPackageTypeShift = 28;
  constexpr uint32_t kBoardPackageType = 2;

  const CPUID_RESULT id = hardware::Cpuid(kExtendedFeaturesLeaf);
  if (id.Ebx >> kPackageTypeShift != kBoardPackageType) return CpuGeneration::Unknown;
  switch (id.Eax & kFamilyAndModelMask) {
    case 0x00660F00:
      return CpuGeneration::First;
    case 0x00800F00:
      return CpuGeneration::Second;
    case 0x00810F00:
      return CpuGeneration::Third;
    case 0x00820F00:
      return CpuGeneration::Fourth;
    case 0x00870F00:
      return CpuGeneration::Fifth;
    default:
      return CpuGeneration::Unknown;
  }
}
