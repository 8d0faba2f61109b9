// The boot pop-up at its plainest: a framed list on the text screen.
#include "engine/hooks.h"
#include "engine/library/hii_strings.h"
#include "engine/text/drawing.h"
#include "engine/text/screen_buffer.h"
#include "engine/text/text_layout.h"
#include "generated/strings.h"
#include "platform/support/services.h"
#include "platform/uefi/simple_text_input.h"
#include "post/boot/boot_popup.h"
#include "post/security/prompt.h"

namespace {

constexpr size_t kFrameLeft = 17;
constexpr size_t kFrameWidth = 35;
constexpr size_t kFrameRight = kFrameLeft + kFrameWidth - 1;
constexpr size_t kTitleFrameTop = 7;
constexpr size_t kTitleFrameHeight = 3;
constexpr size_t kTitleColumn = 30;
constexpr size_t kListFrameTop = kTitleFrameTop + kTitleFrameHeight - 1;
constexpr size_t kFirstNameRow = kListFrameTop + 1;
constexpr size_t kNameColumn = 20;
constexpr size_t kMostVisibleNames = 8;
constexpr size_t kWidestName = 28;
constexpr size_t kKeptOfLongName = 25;

class TextBootPopup {
 public:
  // Nothing for Esc.
  std::optional<size_t> Run() {
    while (true) {
      Draw();
      const KEY_DATA_RECORD key = WaitForPromptKey();
      if (key.UnicodeChar == CHAR_CARRIAGE_RETURN) return cursor_;
      if (key.ScanCode == SCAN_ESC) return std::nullopt;
      if (key.ScanCode == SCAN_UP && cursor_ > 0) --cursor_;
      if (key.ScanCode == SCAN_DOWN && cursor_ + 1 < gBootPopupNames.size()) ++cursor_;
      first_visible_ = std::clamp(first_visible_, Remaining(cursor_ + 1, kMostVisibleNames), cursor_);
    }
  }

 private:
  void DrawFrames() const {
    FillScreenArea(kFrameLeft, kTitleFrameTop, kFrameWidth, kTitleFrameHeight + visible_ + 1, EFI_LIGHTGRAY);
    DrawBoxFrame(kFrameLeft, kTitleFrameTop, kFrameWidth, kTitleFrameHeight);
    DrawText(kTitleColumn, kTitleFrameTop + 1, GetText(STR_BBS_MENU), EFI_WHITE);
    DrawBoxFrame(kFrameLeft, kListFrameTop, kFrameWidth, visible_ + 2);
    DrawCharacter(kFrameLeft, kListFrameTop, BOXDRAW_VERTICAL_RIGHT, kKeepAttribute);
    DrawCharacter(kFrameRight, kListFrameTop, BOXDRAW_VERTICAL_LEFT, kKeepAttribute);
  }

  void Draw() const {
    DrawFrames();
    for (size_t row = 0; row < visible_; ++row) {
      const size_t entry = first_visible_ + row;
      DrawText(kNameColumn, kFirstNameRow + row,
               Abbreviate(gBootPopupNames[entry], kWidestName, kKeptOfLongName),
               entry == cursor_ ? EFI_WHITE : EFI_LIGHTGRAY);
    }
    if (first_visible_ > 0)
      DrawCharacter(kFrameRight - 1, kFirstNameRow, GEOMETRICSHAPE_UP_TRIANGLE, EFI_WHITE);
    if (first_visible_ + visible_ < gBootPopupNames.size())
      DrawCharacter(kFrameRight - 1, kFirstNameRow + visible_ - 1, GEOMETRICSHAPE_DOWN_TRIANGLE, EFI_WHITE);
    AddDirtyRows(kTitleFrameTop, kFirstNameRow + visible_);
    FlushScreen();
  }

  const size_t visible_ = std::min(gBootPopupNames.size(), kMostVisibleNames);
  size_t first_visible_ = 0;
  size_t cursor_ = 0;
};

}  // namespace

void ShowTextBootPopup() {
  if (gST->ConOut == nullptr || gST->ConIn == nullptr) return;
  SetTextModeForScreenSize();
  ClearGraphicsScreen();
  ClearScreen();
  gST->ConIn->Reset(gST->ConIn, false);

  const auto choice = TextBootPopup().Run();
  gBootPopupSelection = static_cast<uint16_t>(choice.value_or(0));
  if (!choice) CallHook(HOOK_PROCEED_TO_BOOT);
}
