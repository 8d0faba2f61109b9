#include "post/hooks/post_hint.h"

#include "engine/library/glyphs.h"
#include "engine/library/hii_strings.h"
#include "generated/board_variables.h"
#include "generated/strings.h"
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
  constexpr size_t kFewestBlanks = 50;
  if (!IsHintUnwanted() || IsScreen4k()) return;
  // A translation may be longer.
  DrawPostHintText(
      std::u16string(std::max(kFewestBlanks, GetStringCells(GetText(STR_POST_SETUP_HINT))), u' '));
}

void Draw4kBoardLogoHook() {
  constexpr size_t kBmpHeaderSize = 54;
  if (!IsScreen4k() || !IsHintUnwanted()) return;
  const auto picture = ReadFvRawSection(kPostHint4kFile);
  if (!picture || picture->size() < kBmpHeaderSize) return;
  std::fill(picture->begin() + kBmpHeaderSize, picture->end(), 0);
  DrawPostHintPicture(*picture);
}
