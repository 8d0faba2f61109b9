// A boot target that says which drive it was started from and gives control back at once.
#include "platform/runtime/entry.h"
#include "platform/support/file.h"
#include "platform/support/protocols.h"
#include "platform/support/status_codes.h"
#include "platform/support/strings.h"
#include "platform/uefi/loaded_image.h"

EFI_STATUS ImageMain(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
  const auto* loaded = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image);
  const std::u16string label = loaded ? File::OpenVolume(loaded->DeviceHandle).VolumeLabel() : u"?";
  ReportDebugText("returning loader: started from " + UnicodeToAsciiString(label));
  return EFI_SUCCESS;
}
