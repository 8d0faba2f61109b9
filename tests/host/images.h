// Firmware volumes and images. The machine runs no PE code: a test says which function stands for an image.
#pragma once

#include <functional>

#include "platform/support/device_path.h"
#include "platform/uefi/loaded_image.h"

namespace host {

// Serves the files of a volume through Firmware Volume 2. tools/volume/volume_builder.h makes small ones.
EFI_HANDLE AddFirmwareVolume(ByteVector volume);

// A handle with the Loaded Image protocol, as for a driver that was dispatched from that file of the volume.
EFI_HANDLE NewImageHandle(EFI_HANDLE volume = nullptr, const EFI_GUID& file = {});

struct ImageProgram {
  std::function<EFI_STATUS(EFI_HANDLE image, EFI_LOADED_IMAGE_PROTOCOL& loaded)> Entry;
  // With EFI_SECURITY_VIOLATION the image is loaded all the same, and cannot be started.
  EFI_STATUS LoadStatus = EFI_SUCCESS;
};

// LoadImage takes bytes with exactly this content, from a buffer, a file or a volume, for that program.
// Other bytes are no image.
void RegisterImage(ByteSpan content, ImageProgram program);

// Images that were loaded and neither started nor unloaded.
size_t ImagesLeftLoaded();

}  // namespace host
