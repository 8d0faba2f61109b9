// The typefaces of the graphical setup, read from three firmware files.
#pragma once

#include "platform/gfx/typeface.h"
#include "platform/uefi/status.h"

// On the reference board, the first two hold every character of every language; the third only Latin, Greek
// and Cyrillic.
inline constexpr EFI_GUID kRegularFont = "10131007-9EDD-469F-A07A-6D875C1FF85F"_guid;
inline constexpr EFI_GUID kHeadingFont = "5C617E2E-B148-41C2-A6BA-886BC6A09420"_guid;
inline constexpr EFI_GUID kCondensedFont = "F1D5B606-ABF8-4DD1-93F3-165EFB07C8A1"_guid;

// A file that is missing or no font is skipped, so this always succeeds.
EFI_STATUS LoadSetupFonts();
// The glyph caches go with the typefaces.
void ReleaseSetupFonts();

// The font of that file, else the first one loaded, else the one built into the driver. It is valid until the
// fonts are loaded again or released: look it up for each use.
const gfx::Typeface& FindTypeface(const EFI_GUID& file = {});
