#include "board/setup/settings.h"

#include "generated/board_stores.h"
#include "platform/support/variables.h"

namespace board {
namespace {

OCMR_SETTINGS gTuningAtStart;

// A value that an earlier firmware left shorter keeps its bytes and gains the new ones.
void CompleteVariable(const Store& store) {
  uint32_t attributes = store.Attributes;
  Buffer stored;
  const EFI_STATUS status = ReadVariableIntoBuffer(store.Name, store.Guid, &attributes, stored);
  if (status != EFI_NOT_FOUND && (EFI_ERROR(status) || stored.size() >= store.Defaults.size())) return;
  ByteVector value = ToVector(store.Defaults);
  CopyBytes(value, stored);
  WriteVariable(store.Name, store.Guid, stored.empty() ? store.Attributes : attributes, value);
}

}  // namespace

void InstallSettings() {
  for (const Store& store : kCreatedStores) CompleteVariable(store);
  // The images are volatile, so each start has this firmware's, unless the factory has stored its own.
  for (const Store& image : {kStandardDefaultsImage, kFailSafeDefaultsImage}) {
    if (!ReadVariable(image.Name, image.Guid))
      WriteVariable(image.Name, image.Guid, image.Attributes, image.Defaults);
  }
  gTuningAtStart = ReadRecordVariable<OCMR_SETTINGS>().value_or(OCMR_SETTINGS{});
}

const OCMR_SETTINGS& TuningAtStart() {
  return gTuningAtStart;
}

}  // namespace board
