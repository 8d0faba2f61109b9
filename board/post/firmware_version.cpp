#include "board/post/firmware_version.h"

#include "generated/build_settings.h"
#include "platform/protocols/firmware_version.h"
#include "platform/support/protocols.h"

namespace board {
namespace {

static_assert(sizeof(settings::kVersionRecord) == sizeof(FIRMWARE_VERSION_RECORD) + 1);

EFI_STATUS GetRecord(uint32_t id, const void** data, size_t* size) {
  if (data == nullptr || size == nullptr) return EFI_INVALID_PARAMETER;
  if (id != FIRMWARE_VERSION_RECORD::kId) return EFI_NOT_FOUND;
  *data = settings::kVersionRecord;
  *size = sizeof(FIRMWARE_VERSION_RECORD);
  return EFI_SUCCESS;
}

constexpr FIRMWARE_VERSION_PROTOCOL kFirmwareVersion{{}, GetRecord};
FIRMWARE_VERSION_PROTOCOL gFirmwareVersion;

}  // namespace

// Each start installs the record whole, whatever another driver changed in an earlier start's copy.
void InstallFirmwareVersion() {
  gFirmwareVersion = kFirmwareVersion;
  InstallProtocolOnNewHandle(gFirmwareVersion);
}

}  // namespace board
