// Uses the 2D kit and the board's mouse on real firmware, and logs what comes of it.
#include "generated/pictures.h"
#include "gui/toolkit/widgets/picture.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/decoders/image_decoder.h"
#include "platform/gfx/typeface.h"
#include "platform/protocols/font_files.h"
#include "platform/protocols/image_package.h"
#include "platform/protocols/mouse_device.h"
#include "platform/runtime/entry.h"
#include "platform/support/firmware_volume.h"
#include "platform/support/print.h"
#include "platform/support/protocols.h"
#include "platform/support/status_codes.h"
#include "platform/support/strings.h"
#include "platform/uefi/graphics_output.h"

namespace {

void Say(std::u16string_view line) {
  ReportDebugText(UnicodeToAsciiString(line));
}

ByteSpan CursorFile() {
  const uint8_t* data = nullptr;
  size_t size = 0;
  LocateProtocol<GUI_IMAGE_PACKAGE_PROTOCOL>()->GetImage(&GUI_IMAGE_PACKAGE_GUID, IMG_CURSOR_ARROW, &data,
                                                         &size);
  return {data, size};
}

// libpng leaves each of these through the runtime library's longjmp.
void DecodeDamagedFiles() {
  const ByteSpan whole = CursorFile();
  int refused = 0;
  for (const size_t place : {size_t{20}, whole.size() / 2}) {
    ByteVector damaged = ToVector(whole);
    damaged[place] ^= 1;
    refused += !gfx::DecodeImage(damaged) + !gfx::DecodeImage(whole.first(place));
  }
  Say(FormatText(u"%d damaged files refused", refused));
}

void DrawSample(EFI_GRAPHICS_OUTPUT_PROTOCOL& screen) {
  constexpr int32_t kWidth = 400;
  constexpr int32_t kHeight = 200;
  const Buffer font = *ReadFvRawSection(kRegularFont);
  const auto face = gfx::Typeface::Create(font);
  gfx::Bitmap sample = *gfx::Bitmap::Create(kWidth, kHeight);
  gfx::Canvas canvas(sample);
  canvas.Fill(0xFF203040);
  canvas.DrawBitmap(*gfx::DecodeImage(CursorFile()), gfx::Point{0, 0});
  canvas.DrawText(u"Smooth letters", {40, 60}, *face, 20, 0xFFFFFFFF);
  canvas.DrawText(u"Русский 한국어 日本語", {40, 100}, *face, 20, 0xFFFFFFFF);
  canvas.Rotate(-8, {40, 170});
  canvas.DrawText(u"Turned", {40, 170}, *face, 20, 0xFF1CECFE, {2, gfx::BlurStyle::Solid});
  screen.Blt(&screen, reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(sample.Row(0)), EfiBltBufferToVideo, 0,
             0, 0, 0, kWidth, kHeight, 0);
}

[[noreturn]] void LogMouse(MOUSE_DEVICE_PROTOCOL& mouse, const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& mode) {
  mouse.SetScreenRange(&mouse, 0, 0, mode.HorizontalResolution, mode.VerticalResolution);
  mouse.SetMode(&mouse, MOUSE_MODE_GRAPHICS);
  for (std::u16string last;;) {
    uint32_t x = 0, y = 0, z = 0;
    MOUSE_BUTTON_STATE buttons = MOUSE_BUTTON_NONE;
    mouse.Update(&mouse);
    mouse.GetPosition(&mouse, &x, &y, &z);
    mouse.GetButtonState(&mouse, &buttons);
    const std::u16string line = FormatText(u"mouse %d,%d buttons %d;", x, y, buttons);
    if (std::exchange(last, line) != line) Say(line);
  }
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  auto& screen = *LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  DecodeDamagedFiles();
  DrawSample(screen);
  LogMouse(*LocateProtocol<MOUSE_DEVICE_PROTOCOL>(), *screen.Mode->Info);
}
