#include "board/security/secure_boot_keys.h"

#include "board/console/status_log.h"
#include "platform/support/firmware_volume.h"
#include "platform/support/print.h"
#include "platform/support/variables.h"
#include "platform/uefi/signature_list.h"
#include "platform/uefi/system_table.h"

namespace board {
namespace {

constexpr uint8_t kSetupMode = 1;
constexpr uint32_t kKeyAttributes =
    kVariableStoredRuntime | EFI_VARIABLE_TIME_BASED_AUTHENTICATED_WRITE_ACCESS;

struct SignedKeyList {
  const char16_t* Name;
  EFI_GUID Guid;
  // A file of the volume: the list, signed by the key above it, as the platform takes it.
  EFI_GUID File;
};

// The platform key goes last: it ends setup mode, after which each list would need the key above it.
constexpr SignedKeyList kKeyLists[] = {
    {u"db", EFI_IMAGE_SECURITY_DATABASE_GUID, "E3A1C5F2-7B94-4D06-8A3E-5F21C9B7D480"_guid},
    {u"KEK", EFI_GLOBAL_VARIABLE, "4F82D6B1-C3E5-4A97-B0D4-9E17A6C3F825"_guid},
    {u"PK", EFI_GLOBAL_VARIABLE, "A7C3E9D5-1F28-4B64-9D75-3C86E4B1A0F7"_guid},
};

// A platform without Secure Boot has no such variable.
bool IsInSetupMode() {
  return ReadVariableAs<uint8_t>(u"SetupMode", EFI_GLOBAL_VARIABLE) == kSetupMode;
}

}  // namespace

void EnrollSecureBootKeys() {
  if (!IsInSetupMode()) return;
  for (const SignedKeyList& list : kKeyLists) {
    const std::optional<Buffer> signed_list = ReadFvRawSection(list.File);
    const EFI_STATUS status =
        signed_list ? WriteVariable(list.Name, list.Guid, kKeyAttributes, *signed_list) : EFI_NOT_FOUND;
    Log(FormatText(u"secure boot: enrolled %s %r", list.Name, status));
    if (EFI_ERROR(status)) return;
  }
}

}  // namespace board
