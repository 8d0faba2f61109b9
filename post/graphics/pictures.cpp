#include "post/graphics/pictures.h"

#include <algorithm>
#include <bit>

#include "engine/library/glyphs.h"
#include "engine/library/hii.h"
#include "post/post_state.h"

bool gLogoFitToScreen = true;

namespace {

constexpr uint8_t kBmpSignature[] = {'B', 'M'};
constexpr uint8_t kJpegSignature[] = {0xFF, 0xD8};

// The room that the logo may take of the screen's width or height.
constexpr size_t LogoShare(size_t extent) {
  return extent * 4 / 10;
}

// The logo's middle lies at the golden section of the screen's height.
constexpr size_t LogoMiddle(size_t screen_height) {
  return screen_height * 382 / 1000;
}

// May lie off the screen.
struct Position {
  int64_t X;
  int64_t Y;
};

Position Locate(Resolution image, IMAGE_PLACEMENT placement, Position margin) {
  const POST_SCREEN_SETTINGS& settings = gPostScreenSettings;
  const Resolution screen = GetGraphicsResolution();
  const Position spare{static_cast<int64_t>(screen.Width - image.Width),
                       static_cast<int64_t>(screen.Height - image.Height)};
  const Position middle{spare.X / 2, spare.Y / 2};
  const Position opposite{spare.X - margin.X, spare.Y - margin.Y};
  switch (placement) {
    case PLACEMENT_TOP_LEFT:
      return settings.CustomPlacement ? Position{settings.CustomX, settings.CustomY} : margin;
    case PLACEMENT_TOP_CENTRE:
      return {middle.X, margin.Y};
    case PLACEMENT_TOP_RIGHT:
      return {opposite.X, margin.Y};
    case PLACEMENT_MIDDLE_RIGHT:
      return {opposite.X, middle.Y};
    case PLACEMENT_BOTTOM_RIGHT:
      return opposite;
    case PLACEMENT_BOTTOM_CENTRE:
      return {middle.X, opposite.Y};
    case PLACEMENT_BOTTOM_LEFT:
      return {margin.X, opposite.Y};
    case PLACEMENT_MIDDLE_LEFT:
      return {margin.X, middle.Y};
    case PLACEMENT_CENTRE:
      if (settings.CustomPlacement) return {settings.CustomX + middle.X, settings.CustomY + middle.Y};
      if (image.Width > LogoShare(screen.Width) || image.Height > LogoShare(screen.Height)) return middle;
      return {middle.X, static_cast<int64_t>(LogoMiddle(screen.Height) - image.Height / 2)};
    default:
      return margin;
  }
}

// One axis of a copy from an image to the screen.
struct Stretch {
  int64_t Source;
  int64_t Destination;
  int64_t Length;

  // False when nothing is left.
  bool Clip(int64_t image_length, int64_t screen_length) {
    const int64_t cut = std::max<int64_t>(-Destination, 0);
    Source += cut;
    Destination += cut;
    Length = std::min({Length - cut, image_length - Source, screen_length - Destination});
    return Length > 0;
  }
};

EFI_STATUS DecodeImageFile(ByteSpan file, BltImage& image) {
  const ByteSpan signature = ByteReader(file).Bytes(sizeof(kBmpSignature));
  if (SameBytes(signature, kBmpSignature)) return ConvertBmpToBltBuffer(file, image);
  if (SameBytes(signature, kJpegSignature)) return ConvertJpegToBltBuffer(file, image);
  return EFI_UNSUPPORTED;
}

bool FitsScreen(const BltImage& image) {
  const Resolution screen = GetGraphicsResolution();
  return image.Width <= screen.Width && image.Height <= screen.Height;
}

// Keeps the aspect ratio. Without memory the image stays as it is.
void ScaleToLogoSize(BltImage& image, Resolution screen) {
  Resolution size{LogoShare(screen.Width), LogoShare(screen.Height)};
  if (image.Width * screen.Height >= screen.Width * image.Height) {
    size.Height = size.Width * image.Height / image.Width;
  } else {
    size.Width = size.Height * image.Width / image.Height;
  }
  BltImage scaled;
  if (EFI_ERROR(scaled.Allocate(size.Width, size.Height))) return;
  ScaleImageBilinear(image, scaled);
  image = std::move(scaled);
}

}  // namespace

EFI_STATUS DrawImageFile(ByteSpan file, IMAGE_PLACEMENT placement, size_t x, size_t y, bool allow_mode_change,
                         Resolution* image_size) {
  if (image_size != nullptr) *image_size = {};
  if (FindGraphicsOutput() == nullptr) return EFI_UNSUPPORTED;
  BltImage image;
  if (const EFI_STATUS status = DecodeImageFile(file, image); EFI_ERROR(status)) return status;
  if (image_size != nullptr) *image_size = {image.Width, image.Height};

  if (allow_mode_change && !gLogoFitToScreen && !FitsScreen(image))
    SetClosestGraphicsMode(image.Width, image.Height);
  RecordLogoScreenSize();

  if (gPostScreenSettings.LogoTracking != 0 && gLogoFitToScreen) {
    const Resolution screen = GetGraphicsResolution();
    ScaleToLogoSize(image, screen);
    if (placement == PLACEMENT_TOP_CENTRE) y = LogoMiddle(screen.Height) - image.Height / 2;
  } else if (!FitsScreen(image)) {
    return EFI_SUCCESS;
  }
  BltImageAtPlacement(image.Row(0), {image.Width, image.Height}, placement, x, y);
  return EFI_SUCCESS;
}

void BltImageAtPlacement(const EFI_GRAPHICS_OUTPUT_BLT_PIXEL* pixels, Resolution size,
                         IMAGE_PLACEMENT placement, size_t x, size_t y) {
  // Margins come from other drivers. No screen needs more than 32 bits, and sums of those cannot overflow.
  const Position at = Locate(size, placement, {static_cast<int32_t>(x), static_cast<int32_t>(y)});
  Stretch across{0, at.X, static_cast<int64_t>(size.Width)};
  Stretch down{0, at.Y, static_cast<int64_t>(size.Height)};
  if (const POST_SCREEN_SETTINGS& settings = gPostScreenSettings; settings.CustomPlacement) {
    across = {settings.CustomX, at.X, settings.CustomWidth};
    down = {settings.CustomY, at.Y, settings.CustomHeight};
  }
  const Resolution screen = GetGraphicsResolution();
  if (!across.Clip(size.Width, screen.Width) || !down.Clip(size.Height, screen.Height)) return;

  const ScreenRectangle drawn{static_cast<size_t>(across.Destination),
                              static_cast<size_t>(down.Destination),
                              {static_cast<size_t>(across.Length), static_cast<size_t>(down.Length)}};
  gGraphicsOutput->Blt(gGraphicsOutput, const_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(pixels),
                       EfiBltBufferToVideo, across.Source, down.Source, drawn.X, drawn.Y, drawn.Size.Width,
                       drawn.Size.Height, size.Width * sizeof(*pixels));
  TrackLogoBoundingBox(drawn);
}

void TrackLogoBoundingBox(const ScreenRectangle& drawn) {
  POST_SCREEN_SETTINGS& logo = gPostScreenSettings;
  if (logo.LogoTracking == 0) return;
  if (logo.LogoTracking == 1) {
    logo.LogoLeft = logo.LogoRight = drawn.X;
    logo.LogoTop = logo.LogoBottom = drawn.Y;
  }
  logo.LogoLeft = std::min<uint64_t>(logo.LogoLeft, drawn.X);
  logo.LogoTop = std::min<uint64_t>(logo.LogoTop, drawn.Y);
  logo.LogoRight = std::max<uint64_t>(logo.LogoRight, drawn.X + drawn.Size.Width);
  logo.LogoBottom = std::max<uint64_t>(logo.LogoBottom, drawn.Y + drawn.Size.Height);
  if (logo.LogoTracking < UINT8_MAX) ++logo.LogoTracking;
}

ScreenRectangle GetLogoBoundingBox() {
  const POST_SCREEN_SETTINGS& logo = gPostScreenSettings;
  return {logo.LogoLeft, logo.LogoTop, {logo.LogoRight - logo.LogoLeft, logo.LogoBottom - logo.LogoTop}};
}

void RecordLogoScreenSize() {
  const Resolution screen = GetGraphicsResolution();
  gPostScreenSettings.ScreenWidth = static_cast<uint32_t>(screen.Width);
  gPostScreenSettings.ScreenHeight = static_cast<uint32_t>(screen.Height);
}

EFI_STATUS DrawGraphicText(const char16_t* text, size_t x, size_t y, size_t placement, uint32_t foreground,
                           uint32_t background) {
  if (gST->ConOut == nullptr) return EFI_NOT_READY;
  if (FindGraphicsOutput() == nullptr || EFI_ERROR(LocateHiiProtocols()) || !gQuietBootActive)
    return EFI_UNSUPPORTED;
  if (text == nullptr) return EFI_INVALID_PARAMETER;
  if (*text == u'\0') return EFI_SUCCESS;

  const auto line = RenderStringToBitmap(text, std::bit_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL>(foreground),
                                         std::bit_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL>(background));
  if (!line) return EFI_OUT_OF_RESOURCES;
  BltImageAtPlacement(line->Pixels.data(), {line->Width, line->Height},
                      static_cast<IMAGE_PLACEMENT>(placement), x, y);
  return EFI_SUCCESS;
}
