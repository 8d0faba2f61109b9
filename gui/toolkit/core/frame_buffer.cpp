#include "gui/toolkit/core/frame_buffer.h"

namespace {

void Blt(EFI_GRAPHICS_OUTPUT_PROTOCOL& gop, EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, gfx::Bitmap& pixels,
         const gfx::Rect& area) {
  gop.Blt(&gop, reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(pixels.Row(0)), operation, area.X, area.Y,
          area.X, area.Y, area.Width, area.Height, pixels.Width() * sizeof(gfx::Pixel));
}

}  // namespace

CFrameBuffer& CFrameBuffer::GetInstance() {
  static CFrameBuffer frame_buffer;
  return frame_buffer;
}

std::optional<gfx::Bitmap> CFrameBuffer::ReadScreen() const {
  if (gop_ == nullptr) return std::nullopt;
  const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& mode = *gop_->Mode->Info;
  auto screen = gfx::Bitmap::Create(static_cast<int32_t>(mode.HorizontalResolution),
                                    static_cast<int32_t>(mode.VerticalResolution));
  if (screen) Blt(*gop_, EfiBltVideoToBltBuffer, *screen, screen->Bounds());
  return screen;
}

void CFrameBuffer::RestoreScreen() {
  if (saved_screen_) Blt(*gop_, EfiBltBufferToVideo, *saved_screen_, saved_screen_->Bounds());
}

void CFrameBuffer::BltRectangles(std::span<const gfx::Rect> rectangles, gfx::Bitmap& pixels) const {
  if (gop_ == nullptr) return;
  for (const gfx::Rect& rectangle : rectangles) Blt(*gop_, EfiBltBufferToVideo, pixels, rectangle);
}
