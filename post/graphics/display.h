// The graphics screen as POST uses it: which one, its mode, and keeping its picture across a prompt.
#pragma once

#include <optional>

#include "engine/text/post_services.h"
#include "platform/gfx/blt_image.h"

struct Resolution {
  size_t Width = 0;
  size_t Height = 0;

  friend bool operator==(const Resolution&, const Resolution&) = default;
};

// Looks gGraphicsOutput up again and returns it.
EFI_GRAPHICS_OUTPUT_PROTOCOL* FindGraphicsOutput();

// 0 x 0 without a display.
Resolution GetGraphicsResolution();

// Of two modes equally close, the later one.
Resolution SetClosestGraphicsMode(size_t width, size_t height);

std::optional<BltImage> CopyFromScreen(size_t x, size_t y, Resolution size);

// Puts the copy at the top left corner.
void CopyToScreen(const BltImage& copy);

// Nothing unless the logo screen is up.
std::optional<BltImage> SaveGopScreen();

// Brings back the POST screen: the saved logo, or the text screen.
void RestoreGopScreen(const std::optional<BltImage>& saved);
