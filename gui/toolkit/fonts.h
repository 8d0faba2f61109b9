// The typefaces of the graphical setup, read from three firmware files.
#pragma once

#include "platform/gfx/typeface.h"
#include "platform/protocols/font_files.h"
#include "platform/uefi/status.h"

// A file that is missing or no font is skipped, so this always succeeds.
EFI_STATUS LoadSetupFonts();
// The glyph caches go with the typefaces.
void ReleaseSetupFonts();

// The font of that file, else the first one loaded, else the one built into the driver. It is valid until the
// fonts are loaded again or released: look it up for each use.
const gfx::Typeface& FindTypeface(const EFI_GUID& file = {});
