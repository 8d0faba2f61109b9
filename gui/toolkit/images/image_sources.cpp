#include "gui/toolkit/images/image_sources.h"

#include "gui/toolkit/files/file_stream.h"
#include "platform/gfx/decoders/image_decoder.h"
#include "platform/protocols/image_package.h"
#include "platform/support/firmware_volume.h"
#include "platform/support/protocols.h"

namespace {

// Two ranges of ids are the frames of animation strips.
constexpr uint16_t kFirstFrameIds[] = {2385, 2415};
constexpr uint16_t kFramesInStrip = 30;
constexpr uint32_t kStripKind = 28;

ByteSpan FetchImage(GUI_IMAGE_PACKAGE_PROTOCOL& packages, const EFI_GUID& package, uint16_t id) {
  const auto strip = std::ranges::find_if(
      kFirstFrameIds, [id](uint16_t first) { return id >= first && id < first + kFramesInStrip; });
  const uint8_t* data = nullptr;
  size_t size = 0;
  const EFI_STATUS status = strip != std::end(kFirstFrameIds)
                                ? packages.GetStripFrame(&package, id, kStripKind, id - *strip, &data, &size)
                                : packages.GetImage(&package, id, &data, &size);
  return status == EFI_SUCCESS && data != nullptr ? ByteSpan(data, size) : ByteSpan();
}

}  // namespace

std::optional<gfx::Bitmap> DecodeImageFile(std::string_view path) {
  // No picture that can be decoded is larger, and reading such a file would stall the setup.
  constexpr uint64_t kLargestFile = gfx::kMostDecodedPixels * (sizeof(gfx::Pixel) + 1);
  std::optional<FILE_STREAM> stream = FileStreamOpenForRead(path);
  if (!stream || stream->Size > kLargestFile) return std::nullopt;
  const std::optional<Buffer> file = Buffer::Allocate(stream->Size);
  return file && FileStreamRead(*stream, *file) != 0 ? gfx::DecodeImage(*file) : std::nullopt;
}

std::optional<gfx::Bitmap> DecodeFirmwareVolumeImage(const EFI_GUID& file) {
  const std::optional<Buffer> section = ReadFvRawSection(file);
  return section ? gfx::DecodeImage(*section) : std::nullopt;
}

std::optional<gfx::Bitmap> DecodeImagePackageImage(const EFI_GUID& package, uint16_t id) {
  auto* packages = LocateProtocol<GUI_IMAGE_PACKAGE_PROTOCOL>();
  return packages != nullptr ? gfx::DecodeImage(FetchImage(*packages, package, id)) : std::nullopt;
}
