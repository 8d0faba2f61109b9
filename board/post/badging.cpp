#include "board/post/badging.h"

#include "generated/board_variables.h"
#include "platform/protocols/oem_badging.h"
#include "platform/protocols/post_pictures.h"
#include "platform/support/firmware_volume.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"

namespace board {
namespace {

constexpr EFI_GUID kBadgeFile = "2F8C5D17-A4E3-4B96-8071-C9D36E5B14A2"_guid;
constexpr size_t kMargin = 16;

// Beside a scaled logo, a badge would be scaled to the logo's size too.
bool IsLogoScaled() {
  const auto settings = ReadRecordVariable<ENGINE_SETUP_DATA>();
  return settings && PostLogoMode{settings->PostLogoMode} == PostLogoMode::FitToScreen;
}

EFI_STATUS GetImage(EFI_OEM_BADGING_PROTOCOL*, uint32_t* instance, EFI_BADGING_FORMAT* format,
                    uint8_t** image, size_t* size, IMAGE_PLACEMENT* placement, size_t* x, size_t* y) {
  if (*instance != 0 || IsLogoScaled()) return EFI_NOT_FOUND;
  std::optional<Buffer> file = ReadFvRawSection(kBadgeFile);
  if (!file) return EFI_NOT_FOUND;
  ++*instance;
  *format = EfiBadgingFormatBMP;
  *size = file->size();
  *image = file->Release();
  *placement = PLACEMENT_BOTTOM_RIGHT;
  *x = *y = kMargin;
  return EFI_SUCCESS;
}

EFI_OEM_BADGING_PROTOCOL gBadging{GetImage};

}  // namespace

void InstallBadging() {
  InstallProtocolOnNewHandle(gBadging);
}

}  // namespace board
