#include "post/graphics/progress_bar.h"

#include <algorithm>

#include "post/graphics/display.h"
#include "post/post_state.h"

namespace {

constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kBlack{};
constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kGrey{0xC0, 0xC0, 0xC0, 0};
constexpr size_t kBorderWidth = 2;

// In pixels.
struct PROGRESS_BAR {
  size_t X;
  size_t Y;
  size_t Width;
  size_t Height;
  size_t StepWidth;
  size_t Position;
};

std::optional<PROGRESS_BAR> gProgressBar;
bool gDrawingAllowed = false;

void Fill(EFI_GRAPHICS_OUTPUT_BLT_PIXEL color, size_t x, size_t y, size_t width, size_t height) {
  gGraphicsOutput->Blt(gGraphicsOutput, &color, EfiBltVideoFill, 0, 0, x, y, width, height, 0);
}

void Draw(const PROGRESS_BAR& bar) {
  const size_t border = std::min({kBorderWidth, bar.Width, bar.Height});
  Fill(kBlack, bar.X, bar.Y, bar.Width, bar.Height);
  Fill(kGrey, bar.X, bar.Y, bar.Position, bar.Height);
  Fill(kGrey, bar.X, bar.Y, bar.Width, border);
  Fill(kGrey, bar.X, bar.Y + bar.Height - border, bar.Width, border);
  Fill(kGrey, bar.X, bar.Y, border, bar.Height);
  Fill(kGrey, bar.X + bar.Width - border, bar.Y, border, bar.Height);
}

}  // namespace

EFI_STATUS StartProgressBar(size_t x, size_t y, size_t width, size_t height, size_t steps) {
  if (steps == 0) return EFI_INVALID_PARAMETER;
  const size_t step_width = width / steps;
  gProgressBar = PROGRESS_BAR{x, y, step_width * steps, height, step_width, 0};
  return EFI_SUCCESS;
}

EFI_STATUS StepProgressBar() {
  if (!gProgressBar) return EFI_UNSUPPORTED;
  gProgressBar->Position += gProgressBar->StepWidth;
  const bool on_screen = gDrawingAllowed && gQuietBootActive && gGraphicsOutput != nullptr;
  if (on_screen && gProgressBar->Position <= gProgressBar->Width) Draw(*gProgressBar);
  return EFI_SUCCESS;
}

void AllowProgressBarDrawing() {
  gDrawingAllowed = true;
  if (gProgressBar) StepProgressBar();
}
