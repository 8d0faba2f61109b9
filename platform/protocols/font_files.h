// The firmware files whose raw sections are the TrueType fonts of the graphical setup, and the glyphs that
// the build rendered from them.
#pragma once

#include "platform/uefi/base.h"

// On the reference board, the first two hold every character of every language; the third only Latin, Greek
// and Cyrillic.
inline constexpr EFI_GUID kRegularFont = "10131007-9EDD-469F-A07A-6D875C1FF85F"_guid;
inline constexpr EFI_GUID kHeadingFont = "5C617E2E-B148-41C2-A6BA-886BC6A09420"_guid;
inline constexpr EFI_GUID kCondensedFont = "F1D5B606-ABF8-4DD1-93F3-165EFB07C8A1"_guid;
// Optional: without it, or for a font that it does not match, every glyph is rendered when first drawn.
inline constexpr EFI_GUID kGlyphAtlasFile = "7F83DAC0-358D-4761-ABE6-80D22E6C1BC0"_guid;
