// The screen behind the Graphics Output protocol.
#pragma once

#include <span>

#include "platform/gfx/bitmap.h"
#include "platform/uefi/graphics_output.h"

class CFrameBuffer {
 public:
  static CFrameBuffer& GetInstance();

  void SetGop(EFI_GRAPHICS_OUTPUT_PROTOCOL* gop) { gop_ = gop; }
  EFI_GRAPHICS_OUTPUT_PROTOCOL* GetGop() const { return gop_; }

  // All that the screen shows in its current mode; nothing without memory.
  std::optional<gfx::Bitmap> ReadScreen() const;

  // Around something that takes the screen over. The copy stays until the next one.
  void SaveScreen() { saved_screen_ = ReadScreen(); }
  void RestoreScreen();

  // `pixels` is a whole screen.
  void BltRectangles(std::span<const gfx::Rect> rectangles, gfx::Bitmap& pixels) const;

 private:
  EFI_GRAPHICS_OUTPUT_PROTOCOL* gop_ = nullptr;
  std::optional<gfx::Bitmap> saved_screen_;
};
