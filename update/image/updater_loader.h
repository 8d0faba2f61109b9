// Starting the updater that a firmware image carries, and finding the image that the platform has left.
#pragma once

#include <optional>

#include "platform/protocols/flash_update.h"
#include "platform/support/bytes.h"

// On success the image's updater is the only instance of the protocol. EFI_SECURITY_VIOLATION, and nothing
// has run or changed, when it does not bear the firmware's signature or the image is not as long as its
// header says.
EFI_STATUS LoadFlashUpdater(ByteSpan image);

// Lets the installed updater decide whether the image suits this board. Null when not, or without one.
FLASH_UPDATE_PROTOCOL* CheckBiosImage(ByteSpan image);

// False when the updater fails, which then says why.
bool WriteBiosImage(FLASH_UPDATE_PROTOCOL& updater, ByteSpan image, void (*progress)());

// The firmware image among the capsules of the hand-off blocks.
std::optional<ByteSpan> FindUpdateCapsule();
