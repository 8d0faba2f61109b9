#include "post/graphics/video_mode.h"

#include <optional>

#include "engine/text/screen_buffer.h"
#include "generated/board_variables.h"
#include "platform/support/device_path.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"
#include "platform/uefi/graphics_output.h"
#include "post/graphics/display.h"

namespace {

constexpr Resolution kFallback = {1024, 768};
constexpr uint8_t kLogoAtNativeResolution = 2;

// The base block of VESA's EDID, as far as the first detailed timing.
struct [[gnu::packed]] EDID_BLOCK {
  static constexpr uint8_t kHasPreferredTiming = 0x02;

  uint8_t Unused1[0x18];
  uint8_t Features;
  uint8_t Unused2[0x1F];
  // The upper four bits of each `High` are bits 8 to 11 of the number of active pixels.
  struct [[gnu::packed]] {
    uint8_t Low;
    uint8_t Blanking;
    uint8_t High;

    size_t Pixels() const { return Low | (size_t{High} >> 4) << 8; }
  } Horizontal, Vertical;
  uint8_t Unused3[0x42];
};
static_assert(sizeof(EDID_BLOCK) == 128 && offsetof(EDID_BLOCK, Horizontal) == 0x38);

// The console splitter has no device path.
EFI_HANDLE FindDisplayController() {
  for (const EFI_HANDLE handle : LocateHandles<EFI_GRAPHICS_OUTPUT_PROTOCOL>()) {
    if (!DevicePathOfHandle(handle).empty()) return handle;
  }
  return nullptr;
}

Resolution ReadPreferredResolution(const EFI_EDID_ACTIVE_PROTOCOL& edid) {
  if (edid.Edid == nullptr) return {};
  const auto block = ByteReader({edid.Edid, edid.SizeOfEdid}).Read<EDID_BLOCK>();
  if ((block.Features & EDID_BLOCK::kHasPreferredTiming) == 0) return {};
  return {block.Horizontal.Pixels(), block.Vertical.Pixels()};
}

// Of several modes that are equally good, the last.
std::optional<uint32_t> ChooseMode(EFI_GRAPHICS_OUTPUT_PROTOCOL& gop, Resolution wanted) {
  std::optional<uint32_t> exact, same_shape, fallback;
  for (uint32_t mode = 0; mode < gop.Mode->MaxMode; ++mode) {
    PoolPtr<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION> info;
    size_t size = 0;
    if (EFI_ERROR(gop.QueryMode(&gop, mode, &size, info.Out()))) continue;
    const Resolution offered = {info->HorizontalResolution, info->VerticalResolution};
    if (offered == kFallback) fallback = mode;
    if (wanted.Width == 0 || wanted.Height == 0) continue;
    if (offered == wanted) exact = mode;
    if (offered.Height * wanted.Width == offered.Width * wanted.Height) same_shape = mode;
  }
  return exact ? exact : same_shape ? same_shape : fallback;
}

}  // namespace

void SelectSetupVideoMode() {
  const EFI_HANDLE display = FindDisplayController();
  if (display == nullptr) return;
  Resolution wanted;
  if (const auto* edid = HandleProtocol<EFI_EDID_ACTIVE_PROTOCOL>(display)) {
    const auto settings = ReadRecordVariable<ENGINE_SETUP_DATA>();
    if (!settings || settings->PostLogoMode != kLogoAtNativeResolution) return ClearGraphicsScreen();
    wanted = ReadPreferredResolution(*edid);
  }
  auto& gop = *HandleProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(display);
  if (const auto mode = ChooseMode(gop, wanted)) {
    gop.SetMode(&gop, *mode);
    ClearGraphicsScreen();
  }
}
