// The colours of the graphical setup, as 0xAARRGGBB. Every style and page takes its colours from here.
#pragma once

#include <cstdint>

namespace palette {

inline constexpr uint32_t kTransparent = 0;
inline constexpr uint32_t kBlack = 0xFF000000;
inline constexpr uint32_t kWhite = 0xFFFFFFFF;

// Surfaces, from the deepest to the lightest.
inline constexpr uint32_t kField = 0xFF0E141B;  // the inside of edit boxes and drop-downs
inline constexpr uint32_t kGround = 0xFF131A23;
inline constexpr uint32_t kPanel = 0xFF1C2530;
inline constexpr uint32_t kDialog = 0xFF222D3A;  // dialogs and open lists
inline constexpr uint32_t kButton = 0xFF2C3949;
inline constexpr uint32_t kButtonHover = 0xFF39495C;

inline constexpr uint32_t kDivider = 0xFF324050;
inline constexpr uint32_t kOutline = 0xFF4A5B6E;
inline constexpr uint32_t kOutlineHover = 0xFF8A9BAE;

inline constexpr uint32_t kText = kWhite;
inline constexpr uint32_t kSecondaryText = 0xFF9FA0A0;
inline constexpr uint32_t kDisabledText = 0xFF66717D;
inline constexpr uint32_t kTextOnAccent = 0xFF08141A;
inline constexpr uint32_t kDarkText = 0xFF404040;  // for light surfaces

inline constexpr uint32_t kAccent = 0xFF1CECFE;
inline constexpr uint32_t kAccentBright = 0xFF8DF6FF;
inline constexpr uint32_t kAccentDeep = 0xFF154A57;  // behind white text that has the focus
inline constexpr uint32_t kWarning = 0xFFFF0037;
inline constexpr uint32_t kGreen = 0xFF6CE55A;
inline constexpr uint32_t kAmber = 0xFFF2B700;
inline constexpr uint32_t kOrange = 0xFFF08040;

// Translucent layers, for any surface.
inline constexpr uint32_t kHoverTint = 0x1AFFFFFF;
inline constexpr uint32_t kFocusTint = 0x381CECFE;
inline constexpr uint32_t kVeil = 0x33FFFFFF;
inline constexpr uint32_t kFaintVeil = 0x0CFFFFFF;

constexpr uint32_t WithAlpha(uint32_t color, uint8_t alpha) {
  return (color & 0x00FFFFFF) | static_cast<uint32_t>(alpha) << 24;
}

}  // namespace palette
