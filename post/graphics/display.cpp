#include "post/graphics/display.h"

#include <algorithm>

#include "engine/text/screen_buffer.h"
#include "platform/support/protocols.h"
#include "platform/uefi/device_path.h"
#include "post/screen/post_screen.h"

EFI_GRAPHICS_OUTPUT_PROTOCOL* gGraphicsOutput = nullptr;

namespace {

size_t Distance(size_t a, size_t b) {
  return a > b ? a - b : b - a;
}

}  // namespace

EFI_GRAPHICS_OUTPUT_PROTOCOL* FindGraphicsOutput() {
  // The platform's console has an instance too, without a device path, before there is any display behind it.
  const bool has_display = std::ranges::any_of(
      LocateHandles<EFI_GRAPHICS_OUTPUT_PROTOCOL>(),
      [](EFI_HANDLE handle) { return HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(handle) != nullptr; });
  gGraphicsOutput = has_display ? LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>() : nullptr;
  return gGraphicsOutput;
}

Resolution GetGraphicsResolution() {
  if (gGraphicsOutput == nullptr) return {};
  return {gGraphicsOutput->Mode->Info->HorizontalResolution, gGraphicsOutput->Mode->Info->VerticalResolution};
}

Resolution SetClosestGraphicsMode(size_t width, size_t height) {
  if (gGraphicsOutput == nullptr) return {};
  uint32_t closest = 0;
  size_t least = SIZE_MAX;
  for (uint32_t mode = 0; mode < gGraphicsOutput->Mode->MaxMode; ++mode) {
    PoolPtr<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION> info;
    size_t size = 0;
    if (EFI_ERROR(gGraphicsOutput->QueryMode(gGraphicsOutput, mode, &size, info.Out())) || size == 0)
      continue;
    const size_t distance =
        Distance(info->HorizontalResolution, width) + Distance(info->VerticalResolution, height);
    if (distance > least) continue;
    least = distance;
    closest = mode;
  }
  gGraphicsOutput->SetMode(gGraphicsOutput, closest);
  InvalidateFlushedScreen();
  return GetGraphicsResolution();
}

std::optional<BltImage> CopyFromScreen(size_t x, size_t y, Resolution size) {
  BltImage copy;
  if (gGraphicsOutput == nullptr || EFI_ERROR(copy.Allocate(size.Width, size.Height))) return std::nullopt;
  if (EFI_ERROR(gGraphicsOutput->Blt(gGraphicsOutput, copy.Row(0), EfiBltVideoToBltBuffer, x, y, 0, 0,
                                     size.Width, size.Height, 0)))
    return std::nullopt;
  return copy;
}

void CopyToScreen(const BltImage& copy) {
  if (gGraphicsOutput == nullptr) return;
  gGraphicsOutput->Blt(gGraphicsOutput, copy.Row(0), EfiBltBufferToVideo, 0, 0, 0, 0, copy.Width, copy.Height,
                       0);
}

std::optional<BltImage> SaveGopScreen() {
  FindGraphicsOutput();
  return gQuietBootActive ? CopyFromScreen(0, 0, GetGraphicsResolution()) : std::nullopt;
}

void RestoreGopScreen(const std::optional<BltImage>& saved) {
  if (saved) {
    SetConsoleScreenMode(EfiConsoleControlScreenGraphics);
    if (GetGraphicsResolution() != Resolution{saved->Width, saved->Height})
      SetClosestGraphicsMode(saved->Width, saved->Height);
    CopyToScreen(*saved);
    InvalidateFlushedScreen();
  }
  if (gST->ConOut != nullptr && (!gQuietBootActive || gGraphicsOutput == nullptr)) ShowPostTextScreen();
}
