#include "post/hooks/post_hint.h"

#include "generated/board_variables.h"
#include "platform/protocols/post_pictures.h"
#include "platform/support/firmware_volume.h"
#include "platform/support/variables.h"
#include "post/graphics/logo.h"

namespace {

bool IsHintUnwanted() {
  const auto board = ReadRecordVariable<SI_BOARD_ITEM_CONTROL>();
  return board && board->PostHintShown == 0;
}

}  // namespace

void ClearPostHintHook() {
  constexpr size_t kHintLength = 50;
  if (IsHintUnwanted() && !IsScreen4k()) DrawPostHintText(std::u16string(kHintLength, u' '));
}

void Draw4kBoardLogoHook() {
  constexpr size_t kBmpHeaderSize = 54;
  if (!IsScreen4k() || !IsHintUnwanted()) return;
  const auto picture = ReadFvRawSection(kPostHint4kFile);
  if (!picture || picture->size() < kBmpHeaderSize) return;
  std::fill(picture->begin() + kBmpHeaderSize, picture->end(), 0);
  DrawPostHintPicture(*picture);
}
