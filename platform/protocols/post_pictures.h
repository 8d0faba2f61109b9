// How the logo is shown, and the firmware files whose raw sections hold the POST pictures as BMP or JPEG.
#pragma once

#include "platform/uefi/base.h"

enum class PostLogoMode : uint8_t { TextScreen = 0, Unscaled = 1, FitToScreen = 2 };

inline constexpr EFI_GUID kPostLogoFile = "7BB28B99-61BB-11D5-9A5D-0090273FC14D"_guid;
// Heads the text screen.
inline constexpr EFI_GUID kPostImageFile = "63819805-67BB-46EF-AA8D-1524A19A01E4"_guid;
// The setup hint for 4K screens.
inline constexpr EFI_GUID kPostHint4kFile = "88EAB212-C64F-4DE0-B83C-0DBE614EEACC"_guid;
