#include "post/graphics/logo.h"

#include "engine/library/hii_strings.h"
#include "generated/strings.h"
#include "platform/protocols/oem_badging.h"
#include "platform/protocols/post_pictures.h"
#include "platform/support/firmware_volume.h"
#include "platform/support/protocols.h"
#include "post/graphics/boot_graphics_table.h"
#include "post/graphics/video_mode.h"
#include "post/screen/post_screen.h"

namespace {

constexpr Resolution k4kScreen{3840, 2160};
constexpr size_t kHintBottomMargin = 60;
constexpr uint32_t kHintColor = 0x989898;
constexpr uint32_t kHintBackground = 0x000000;

// Draws the pictures that together make the logo, and tracks their box for as long as it lives.
class LogoPainter {
 public:
  LogoPainter() { gPostScreenSettings.LogoTracking = 1; }
  ~LogoPainter() { gPostScreenSettings.LogoTracking = 0; }

  bool AllDrawn() const { return all_drawn_; }

  void DrawLogo() {
    const auto file = ReadFvRawSection(kPostLogoFile);
    // Badges are fitted only beside a fitted logo.
    gLogoFitToScreen = file && ReadPostLogoMode() == PostLogoMode::FitToScreen;
    if (!file) return;
    if (gLogoFitToScreen) SelectSetupVideoMode();
    Draw(*file, gLogoFitToScreen ? PLACEMENT_TOP_CENTRE : PLACEMENT_CENTRE, 0, 0);
  }

  void DrawBadges(EFI_OEM_BADGING_PROTOCOL& badging) {
    for (uint32_t instance = 0;;) {
      EFI_BADGING_FORMAT format{};
      uint8_t* image = nullptr;
      size_t size = 0;
      IMAGE_PLACEMENT placement{};
      size_t x = 0;
      size_t y = 0;
      if (EFI_ERROR(badging.GetImage(&badging, &instance, &format, &image, &size, &placement, &x, &y)))
        return;
      Draw({image, image != nullptr ? size : 0}, placement, x, y);
      // A provider that places the logo itself goes on using its pictures.
      if (!gPostScreenSettings.CustomPlacement) FreePoolAndNull(image);
    }
  }

 private:
  void Draw(ByteSpan file, IMAGE_PLACEMENT placement, size_t x, size_t y) {
    // A later change of mode would wipe what has been drawn.
    const bool allow_mode_change = std::exchange(first_, false);
    if (EFI_ERROR(DrawImageFile(file, placement, x, y, allow_mode_change))) all_drawn_ = false;
  }

  bool first_ = true;
  bool all_drawn_ = true;
};

bool DrawLogoWithBadges() {
  LogoPainter painter;
  painter.DrawLogo();
  for (const EFI_HANDLE handle : LocateHandles<EFI_OEM_BADGING_PROTOCOL>()) {
    if (auto* badging = HandleProtocol<EFI_OEM_BADGING_PROTOCOL>(handle)) painter.DrawBadges(*badging);
  }
  return painter.AllDrawn();
}

void PublishLogo() {
  const ScreenRectangle logo = GetLogoBoundingBox();
  if (auto bitmap = CaptureScreenToBmp()) InstallBgrtTable(std::move(*bitmap), logo.X, logo.Y);
}

}  // namespace

void DrawPostLogoHook() {
  if (DrawLogoWithBadges()) {
    if (gLogoFitToScreen) PublishLogo();
    if (!IsScreen4k()) DrawPostHintText(GetText(STR_POST_SETUP_HINT));
  }
  RecordLogoScreenSize();
}

void Draw4kPostLogoHook() {
  if (!IsScreen4k()) return;
  if (const auto file = ReadFvRawSection(kPostHint4kFile)) DrawPostHintPicture(*file);
}

void DrawPostHintText(const std::u16string& text) {
  DrawGraphicText(text.c_str(), 0, kHintBottomMargin, PLACEMENT_BOTTOM_CENTRE, kHintColor, kHintBackground);
}

void DrawPostHintPicture(ByteSpan file) {
  gLogoFitToScreen = false;
  const LogoPainter tracking;
  DrawImageFile(file, PLACEMENT_BOTTOM_CENTRE, 0, 0, false);
}

bool IsScreen4k() {
  const Resolution screen = GetGraphicsResolution();
  return screen.Width >= k4kScreen.Width || screen.Height >= k4kScreen.Height;
}
