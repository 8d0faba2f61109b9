// The machine's display. It starts at 800x600 and offers 1024x768 and 1280x1024 too.
#pragma once

#include <string>
#include <vector>

namespace host {

struct DisplaySize {
  uint32_t Width;
  uint32_t Height;
};

struct BltRectangle {
  size_t X;
  size_t Y;
  size_t Width;
  size_t Height;
};

// Replaces the modes on offer and sets the first.
void SetDisplayModes(std::vector<DisplaySize> modes);
DisplaySize ScreenSize();

// As 0xAARRGGBB, with whatever the firmware left in the top byte.
const std::vector<uint32_t>& ScreenPixels();

// Opaque.
uint32_t ScreenPixel(size_t x, size_t y);

// Where the firmware has drawn since the test last cleared this list.
std::vector<BltRectangle>& Blts();

// Writes NAME.png to the folder screenshots/ of the build folder.
void SaveScreenshot(const std::string& name);

}  // namespace host
