#include "post/graphics/boot_graphics_table.h"

#include <numeric>

#include "platform/gfx/bmp_file.h"
#include "platform/support/protocols.h"

BGRT_TABLE* gBgrtTable = nullptr;
size_t gBgrtKey = 0;

namespace {

// Leaves room for a provider to put a larger logo in its place.
constexpr size_t kLeastBitmapBuffer = 4 * 1024 * 1024;

constexpr uint16_t kBgrtVersion = 1;
constexpr uint8_t kImageTypeBitmap = 0;

constexpr EFI_ACPI_DESCRIPTION_HEADER kHeader = {
    .Signature = kBgrtSignature,
    .Length = sizeof(BGRT_TABLE),
    .Revision = 1,
    .Checksum = 0,
    .OemId = {'V', 'O', 'R', 'T', 'E', 'N'},
    .OemTableId = "B R K ",
    .OemRevision = 0x01072009,
    .CreatorId = kBgrtCreatorId,
    .CreatorRevision = 0x00010013,
};

}  // namespace

void UpdateBgrtChecksum(BGRT_TABLE& table) {
  const ByteSpan bytes = BytesOf(table);
  table.Header.Checksum -= std::accumulate(bytes.begin(), bytes.end(), 0);
}

BGRT_TABLE BuildBgrtTable(uint64_t image_address, size_t x, size_t y) {
  BGRT_TABLE table{kHeader,
                   kBgrtVersion,
                   kBgrtStatusDisplayed,
                   kImageTypeBitmap,
                   image_address,
                   static_cast<uint32_t>(x),
                   static_cast<uint32_t>(y)};
  UpdateBgrtChecksum(table);
  return table;
}

std::optional<Buffer> CaptureScreenToBmp() {
  const ScreenRectangle logo = GetLogoBoundingBox();
  const auto pixels = CopyFromScreen(logo.X, logo.Y, logo.Size);
  return pixels ? EncodeBmpFile(*pixels, kLeastBitmapBuffer) : std::nullopt;
}

void InstallBgrtTable(Buffer bitmap, size_t x, size_t y) {
  auto* acpi = LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>();
  if (acpi == nullptr) return;
  const BGRT_TABLE built = BuildBgrtTable(reinterpret_cast<uintptr_t>(bitmap.data()), x, y);
  PoolPtr table(static_cast<BGRT_TABLE*>(CopyToPool(BytesOf(built))));
  if (!table || EFI_ERROR(acpi->InstallAcpiTable(acpi, table.Get(), sizeof(built), &gBgrtKey))) return;
  gBgrtTable = table.Release();
  // The operating system's from now on.
  bitmap.Release();
}
