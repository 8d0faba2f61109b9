// What a slot's volume says of itself: whether every checksum in it holds, and which version it is. Where no
// slot record holds, the loader judges the slots by this; the updater writes no firmware that fails it, and
// none whose image names another version than its volume does.
#pragma once

#include <optional>
#include <string>

#include "platform/support/bytes.h"
#include "platform/uefi/base.h"

namespace board {

// board/volume.txt names this file. Its raw section is the version, as text without a terminator.
inline constexpr EFI_GUID kFirmwareVersionFile = "6E0B4A93-2F71-4C8D-A5E6-0D93B71C8F24"_guid;

// The length that the header at the start of `bytes` gives its volume, when the header's checksum holds.
std::optional<size_t> VolumeLength(ByteSpan bytes);

// The version of the volume that `volume` is exactly, when its header, each of its files and the erased space
// between them are whole and it names a version of printable characters that a slot record can keep.
std::optional<std::string> WholeVolumeVersion(ByteSpan volume);

// Whether each character is one that a console prints as it stands.
bool IsPrintableText(std::string_view text);

// Of a version or another text that the flash holds: only what a console can print as it stands.
std::u16string PrintableText(ByteSpan text);

}  // namespace board
