// The panels of the Internet update. One at a time lies over the update page.
#pragma once

#include "gui/setup/dialogs/dialog_frame.h"
#include "gui/setup/frame/page_styles.h"

inline constexpr DialogBand kInternetBand = {.Y = 229, .Height = 340, .Left = 256};
inline constexpr Style kPanelPrompt = {kBodyText, Bounds(256, 277, 512, 24)};
inline constexpr Style kPanelRule = {kRule, Bounds(256, 305, 512, 1)};
inline constexpr Style kLeftPanelButton = {kDialogButton, At(501, 520)};
inline constexpr Style kRightPanelButton = {kDialogButton, At(641, 520)};

Ref<LAYOUT_NODE> BuildInternetPanel(EFI_STRING_ID title, std::span<const LAYOUT_ROW> rows);

// It takes the place of the panel before, and the focus goes to its first item.
void ShowInternetPanel(LAYOUT_NODE& panel);
