#include "board/console/console_font.h"

#include "platform/support/firmware_volume.h"
#include "platform/support/protocols.h"
#include "platform/uefi/hii_database.h"

namespace board {
namespace {

constexpr EFI_GUID kConsoleFontFile = "D81A46F3-57C0-4E2B-9F64-03B8A1C7E59D"_guid;

}  // namespace

void InstallConsoleFont() {
  auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  const std::optional<Buffer> font = ReadFvRawSection(kConsoleFontFile);
  if (database == nullptr || !font) return;
  EFI_HII_HANDLE handle = nullptr;
  database->NewPackageList(database, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(font->data()),
                           nullptr, &handle);
}

}  // namespace board
