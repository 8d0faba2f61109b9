// Pictures and text on the graphics screen during POST.
#pragma once

#include "platform/protocols/post_manager.h"
#include "post/graphics/display.h"

// Pictures drawn as part of the logo are scaled into 40 % of the screen.
extern bool gLogoFitToScreen;

struct ScreenRectangle {
  size_t X = 0;
  size_t Y = 0;
  Resolution Size;
};

// Draws a BMP or JPEG file. `image_size` receives its unscaled size, or 0 x 0 when it cannot be decoded.
EFI_STATUS DrawImageFile(ByteSpan file, IMAGE_PLACEMENT placement, size_t x, size_t y, bool allow_mode_change,
                         Resolution* image_size = nullptr);

// `pixels` are the rows of an image of that size, top-down. What lies off the screen is cut.
void BltImageAtPlacement(const EFI_GRAPHICS_OUTPUT_BLT_PIXEL* pixels, Resolution size,
                         IMAGE_PLACEMENT placement, size_t x, size_t y);

// Makes the rectangle part of the logo, while the logo is being tracked.
void TrackLogoBoundingBox(const ScreenRectangle& drawn);
ScreenRectangle GetLogoBoundingBox();

// For a provider that places the logo.
void RecordLogoScreenSize();

// A line of text on the logo screen. The colours are 0x00RRGGBB.
EFI_STATUS DrawGraphicText(const char16_t* text, size_t x, size_t y, size_t placement, uint32_t foreground,
                           uint32_t background);
