#include "platform/gfx/bmp_file.h"

std::optional<Buffer> EncodeBmpFile(const BltImage& image, size_t least_size) {
  BMP_HEADER header{.Width = static_cast<uint32_t>(image.Width),
                    .Height = static_cast<uint32_t>(image.Height)};
  const size_t file_size = sizeof(header) + header.RowSize() * image.Height;
  header.FileSize = static_cast<uint32_t>(file_size);
  header.ImageSize = static_cast<uint32_t>(file_size - sizeof(header));
  std::optional<Buffer> file = Buffer::Allocate(std::max(file_size, least_size));
  if (!file) return std::nullopt;

  CopyBytes(*file, BytesOf(header));
  for (size_t row = 0; row < image.Height; ++row) {
    uint8_t* out = file->data() + sizeof(header) + row * header.RowSize();
    for (const auto& pixel : std::span(image.Row(image.Height - 1 - row), image.Width)) {
      *out++ = pixel.Blue;
      *out++ = pixel.Green;
      *out++ = pixel.Red;
    }
  }
  return file;
}
