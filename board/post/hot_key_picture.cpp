#include "board/post/hot_key_picture.h"

#include "platform/protocols/hot_key_picture.h"
#include "platform/support/event.h"
#include "platform/support/firmware_volume.h"
#include "platform/support/protocols.h"
#include "platform/uefi/simple_text_input.h"

namespace board {
namespace {

constexpr EFI_GUID kPostKeysFile = "B4507E9C-1D62-4F38-A5C9-7E08F2D6A341"_guid;
constexpr size_t kMargin = 16;
constexpr uint64_t kLongestShowMilliseconds = 5000;

std::optional<Buffer> gPicture;

// The key is left in the keyboard, for POST to act on.
EFI_STATUS Run(HOT_KEY_PICTURE_PROTOCOL*) {
  if (gST->ConIn == nullptr) return EFI_NOT_READY;
  Event timeout;
  const EFI_STATUS status =
      CreateTimerEvent(timeout, nullptr, nullptr, TimerRelative, TimerMilliseconds(kLongestShowMilliseconds));
  if (EFI_ERROR(status)) return status;
  EFI_EVENT events[] = {gST->ConIn->WaitForKey, timeout.Get()};
  size_t signalled = 0;
  return gBS->WaitForEvent(std::size(events), events, &signalled);
}

EFI_STATUS GetPicture(HOT_KEY_PICTURE_PROTOCOL*, size_t* x, size_t* y, const uint8_t** image) {
  if (!gPicture) gPicture = ReadFvRawSection(kPostKeysFile);
  if (!gPicture) return EFI_NOT_FOUND;
  *x = *y = kMargin;
  *image = gPicture->data();
  return EFI_SUCCESS;
}

HOT_KEY_PICTURE_PROTOCOL gHotKeyPicture{Run, GetPicture};

}  // namespace

void InstallHotKeyPicture() {
  InstallProtocolOnNewHandle(gHotKeyPicture);
}

}  // namespace board
