#include "engine/library/hii.h"

#include "platform/support/protocols.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/hii_config_routing.h"
#include "platform/uefi/hii_database.h"
#include "platform/uefi/hii_font.h"
#include "platform/uefi/hii_string.h"

EFI_HII_FONT_PROTOCOL* gHiiFont;
EFI_HII_DATABASE_PROTOCOL* gHiiDatabase;
EFI_HII_STRING_PROTOCOL* gHiiString;
EFI_HII_CONFIG_ROUTING_PROTOCOL* gHiiConfigRouting;
EFI_HII_HANDLE gHiiHandle;

namespace {

template <typename Protocol>
bool LocateOnce(Protocol*& protocol) {
  if (protocol == nullptr) protocol = LocateProtocol<Protocol>();
  return protocol != nullptr;
}

}  // namespace

EFI_STATUS LocateHiiProtocols() {
  LocateConfigRouting();
  const bool found = LocateOnce(gHiiFont) && LocateOnce(gHiiDatabase) && LocateOnce(gHiiString);
  return found ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_HII_CONFIG_ROUTING_PROTOCOL* LocateConfigRouting() {
  LocateOnce(gHiiConfigRouting);
  return gHiiConfigRouting;
}

std::optional<Buffer> ExportPackageList(EFI_HII_HANDLE handle) {
  EFI_HII_PACKAGE_LIST_HEADER probe{};
  size_t size = 0;
  if (handle == nullptr || gHiiDatabase == nullptr ||
      gHiiDatabase->ExportPackageLists(gHiiDatabase, handle, &size, &probe) != EFI_BUFFER_TOO_SMALL)
    return std::nullopt;
  auto list = Buffer::Allocate(size);
  if (!list) return std::nullopt;
  auto* header = reinterpret_cast<EFI_HII_PACKAGE_LIST_HEADER*>(list->data());
  if (EFI_ERROR(gHiiDatabase->ExportPackageLists(gHiiDatabase, handle, &size, header))) return std::nullopt;
  return list;
}
