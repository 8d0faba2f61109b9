#include "tests/host/graphics.h"

#include <sys/stat.h>
#include <zlib.h>

#include "platform/support/pool.h"
#include "platform/support/protocols.h"
#include "platform/uefi/graphics_output.h"
#include "tests/host/handles.h"
#include "tests/host/parts.h"
#include "tests/support/built_files.h"
#include "tools/common/files.h"

namespace host {
namespace {

using Graphics = EFI_GRAPHICS_OUTPUT_PROTOCOL;
using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

std::vector<DisplaySize> gModes;
std::vector<uint32_t> gPixels;
EFI_GRAPHICS_OUTPUT_MODE_INFORMATION gInfo;
EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE gMode{.Info = &gInfo, .SizeOfInfo = sizeof(gInfo)};

EFI_GRAPHICS_OUTPUT_MODE_INFORMATION Describe(DisplaySize size) {
  return {.HorizontalResolution = size.Width,
          .VerticalResolution = size.Height,
          .PixelFormat = PixelBltOnly,
          .PixelsPerScanLine = size.Width};
}

EFI_STATUS QueryMode(Graphics*, uint32_t mode, size_t* size, EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info) {
  if (mode >= gModes.size()) return EFI_INVALID_PARAMETER;
  *size = sizeof(**info);
  *info = static_cast<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION*>(CopyToPool(BytesOf(Describe(gModes[mode]))));
  return *info != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS SetMode(Graphics*, uint32_t mode) {
  if (mode >= gModes.size()) return EFI_UNSUPPORTED;
  gMode.Mode = mode;
  gInfo = Describe(gModes[mode]);
  gPixels.assign(size_t{gModes[mode].Width} * gModes[mode].Height, 0);
  return EFI_SUCCESS;
}

EFI_STATUS Blt(Graphics*, Pixel* buffer, EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t from_x,
               size_t from_y, size_t to_x, size_t to_y, size_t width, size_t height, size_t delta) {
  const bool reads = operation == EfiBltVideoToBltBuffer || operation == EfiBltVideoToVideo;
  const bool draws = operation != EfiBltVideoToBltBuffer;
  const auto outside = [&](size_t x, size_t y) {
    const DisplaySize screen = ScreenSize();
    return x >= screen.Width || y >= screen.Height || width > screen.Width - x || height > screen.Height - y;
  };
  if (width == 0 || height == 0 || (reads && outside(from_x, from_y)) || (draws && outside(to_x, to_y)))
    return EFI_INVALID_PARAMETER;
  if (draws) Blts().push_back({to_x, to_y, width, height});

  const size_t stride = delta != 0 ? delta / sizeof(Pixel) : width;
  const std::vector<Pixel> fill(operation == EfiBltVideoFill ? width : 0,
                                operation == EfiBltVideoFill ? *buffer : Pixel{});
  const auto screen = [](size_t x, size_t y) -> void* {
    return &gPixels[y * gInfo.HorizontalResolution + x];
  };
  for (size_t i = 0; i < height; ++i) {
    const size_t row = to_y > from_y ? height - 1 - i : i;
    const void* from = reads          ? screen(from_x, from_y + row)
                       : fill.empty() ? buffer + (from_y + row) * stride + from_x
                                      : fill.data();
    std::memmove(draws ? screen(to_x, to_y + row) : buffer + (to_y + row) * stride + to_x, from,
                 width * sizeof(Pixel));
  }
  return EFI_SUCCESS;
}

Graphics gGraphics{QueryMode, SetMode, Blt, &gMode};

void AddPngChunk(ByteWriter& png, std::string_view type, ByteSpan data) {
  const ByteVector chunk = ByteWriter().Bytes(BytesOfElements(type)).Bytes(data).Take();
  png.BigEndian<uint32_t>(data.size()).Bytes(chunk).BigEndian<uint32_t>(crc32(0, chunk.data(), chunk.size()));
}

ByteVector CompressedRows() {
  const auto [width, height] = ScreenSize();
  ByteVector rows(height * (1 + 3 * width));
  uint8_t* next = rows.data();
  for (size_t i = 0; i < gPixels.size(); ++i) {
    if (i % width == 0) ++next;  // The row's filter: none.
    for (int shift = 16; shift >= 0; shift -= 8) *next++ = static_cast<uint8_t>(gPixels[i] >> shift);
  }
  uLongf size = compressBound(rows.size());
  ByteVector packed(size);
  compress2(packed.data(), &size, rows.data(), rows.size(), Z_BEST_SPEED);
  packed.resize(size);
  return packed;
}

}  // namespace

void InstallGraphics(EFI_HANDLE console) {
  constexpr uint8_t kAdapterSlot = 0x1E;
  Blts().clear();
  SetDisplayModes({{800, 600}, {1024, 768}, {1280, 1024}});
  InstallProtocol(console, gGraphics);
  // The adapter behind the console.
  EFI_HANDLE adapter = NewDeviceHandle(PciPath(kAdapterSlot));
  InstallProtocol(adapter, gGraphics);
}

void SetDisplayModes(std::vector<DisplaySize> modes) {
  gModes = std::move(modes);
  gMode.MaxMode = gModes.size();
  SetMode(&gGraphics, 0);
}

DisplaySize ScreenSize() {
  return gModes[gMode.Mode];
}

const std::vector<uint32_t>& ScreenPixels() {
  return gPixels;
}

uint32_t ScreenPixel(size_t x, size_t y) {
  constexpr uint32_t kOpaque = 0xFF000000;
  return gPixels.at(y * ScreenSize().Width + x) | kOpaque;
}

std::vector<BltRectangle>& Blts() {
  static std::vector<BltRectangle> blts;
  return blts;
}

void SaveScreenshot(const std::string& name) {
  constexpr uint8_t kEightBitTrueColour[] = {8, 2, 0, 0, 0};
  ByteWriter png;
  png.Bytes(BytesOfElements(std::string_view("\x89PNG\r\n\x1a\n")));
  AddPngChunk(png, "IHDR",
              ByteWriter()
                  .BigEndian(ScreenSize().Width)
                  .BigEndian(ScreenSize().Height)
                  .Bytes(kEightBitTrueColour)
                  .View());
  AddPngChunk(png, "IDAT", CompressedRows());
  AddPngChunk(png, "IEND", {});
  mkdir(BuildPath("screenshots").c_str(), ACCESSPERMS);
  tools::WriteFile(BuildPath("screenshots/" + name + ".png"), png.View());
}

}  // namespace host
