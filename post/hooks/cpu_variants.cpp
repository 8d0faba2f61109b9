#include "post/hooks/cpu_variants.h"

#include "engine/data/setup_tables.h"
#include "engine/variables/variable_cache.h"
#include "post/hooks/cpu_generation.h"

CpuVariantSettings gCpuVariantA;
CpuVariantSettings gCpuVariantB;

namespace {

void Detect(CpuGeneration generation, CpuVariantSettings& settings) {
  constexpr EFI_GUID kProcessorSettingsGuid = "3A997502-647A-4C82-998E-52EF9486A247"_guid;
  const auto variable = std::ranges::find(gVariableTable, kProcessorSettingsGuid, &VARIABLE_INFO::Guid);
  if (GetCpuGeneration() != generation || variable == gVariableTable.end()) return;
  settings.Value = GetCachedVariableCopy(static_cast<VariableIndex>(variable - gVariableTable.begin()));
  if (!settings.Value.empty()) settings.Detected = true;
}

}  // namespace

void DetectCpuVariantAHook() {
  Detect(CpuGeneration::Second, gCpuVariantA);
}

void DetectCpuVariantBHook() {
  Detect(CpuGeneration::Third, gCpuVariantB);
}
