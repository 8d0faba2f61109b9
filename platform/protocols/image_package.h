// The board's packages of pictures for the graphical setup.
#pragma once

#include "platform/uefi/status.h"

// The data is a PNG, BMP or JPEG file. It belongs to the protocol and lasts until its package is closed.
struct GUI_IMAGE_PACKAGE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "DE97C321-8C29-4AA7-8543-18F4C3949A18"_guid;

  void* Reserved[16];
  EFI_STATUS (*Open)(const EFI_GUID* Package);
  EFI_STATUS (*GetImage)(const EFI_GUID* Package, uint16_t Id, const uint8_t** Data, size_t* Size);
  EFI_STATUS (*Close)(const EFI_GUID* Package);
  // For a picture that is frame `Frame` of an animation strip.
  EFI_STATUS (*GetStripFrame)(const EFI_GUID* Package, uint16_t Id, uint32_t StripKind, uint32_t Frame,
                              const uint8_t** Data, size_t* Size);
};
static_assert(offsetof(GUI_IMAGE_PACKAGE_PROTOCOL, GetStripFrame) == 19 * sizeof(void*));
