#include "engine/text_browser/screen_layout.h"

#include "engine/text/screen_buffer.h"
#include "engine/text_browser/browser_state.h"
#include "engine/text_browser/controls/control.h"

namespace {

constexpr size_t kLargePromptColumn = 37;
constexpr size_t kSmallPromptColumn = 24;

constexpr FRAME_LAYOUT kLargeLayout[] = {
    {FRAME_KIND::Title, 0, 0, 100, 1, EFI_WHITE, EFI_BACKGROUND_BLUE},
    {FRAME_KIND::Tabs, 0, 1, 100, 1, EFI_LIGHTGRAY, EFI_BACKGROUND_BLUE},
    {FRAME_KIND::Main, 1, 3, 64, 26, EFI_BLUE, EFI_BACKGROUND_LIGHTGRAY},
    {FRAME_KIND::Help, 67, 3, 32, 11, EFI_BLUE, EFI_BACKGROUND_LIGHTGRAY},
    {FRAME_KIND::NavigationHelp, 67, 16, 32, 13, EFI_BLUE, EFI_BACKGROUND_LIGHTGRAY},
    {FRAME_KIND::Status, 0, 30, 100, 1, EFI_LIGHTGRAY, EFI_BACKGROUND_BLUE},
};

constexpr FRAME_LAYOUT kSmallLayout[] = {
    {FRAME_KIND::Title, 0, 0, 80, 1, EFI_WHITE, EFI_BACKGROUND_BLUE},
    {FRAME_KIND::Tabs, 0, 1, 80, 1, EFI_LIGHTGRAY, EFI_BACKGROUND_BLUE},
    {FRAME_KIND::Main, 1, 3, 51, 20, EFI_BLUE, EFI_BACKGROUND_LIGHTGRAY},
    {FRAME_KIND::Help, 54, 3, 25, 9, EFI_BLUE, EFI_BACKGROUND_LIGHTGRAY},
    {FRAME_KIND::NavigationHelp, 54, 13, 25, 9, EFI_BLUE, EFI_BACKGROUND_LIGHTGRAY},
    {FRAME_KIND::Status, 0, 23, 80, 1, EFI_LIGHTGRAY, EFI_BACKGROUND_BLUE},
};

}  // namespace

std::span<const FRAME_LAYOUT> gFrameLayout = kSmallLayout;
size_t gPromptColumnWidth = kSmallPromptColumn;

void SetScreenLayout() {
  SetTextModeForScreenSize();
  const bool large = gScreenColumns == kLargeScreenColumns;
  gFrameLayout = large ? kLargeLayout : kSmallLayout;
  gPromptColumnWidth = large ? kLargePromptColumn : kSmallPromptColumn;
}
