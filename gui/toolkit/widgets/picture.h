// Names a picture that a widget can show.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID GUI_IMAGE_PACKAGE_GUID = "CC5840D2-D8EA-459E-BAF4-349AC710EBBE"_guid;

struct Picture {
  // No picture.
  constexpr Picture() = default;
  // A picture of an image package, the setup's own unless another is named. Id 0 is no picture.
  constexpr Picture(uint16_t id, const EFI_GUID& package = GUI_IMAGE_PACKAGE_GUID)
      : Source(id != 0 ? package : EFI_GUID{}), Id(id) {}

  static constexpr Picture FromFirmwareFile(const EFI_GUID& file) {
    Picture picture;
    picture.Source = file;
    return picture;
  }

  constexpr explicit operator bool() const { return Source != EFI_GUID{}; }
  constexpr bool operator==(const Picture&) const = default;

  EFI_GUID Source = {};  // the package or, with id 0, the firmware file
  uint16_t Id = 0;
};
