// The look that the setup's pages and dialogs share.
#pragma once

#include "generated/pictures.h"
#include "gui/toolkit/fonts.h"
#include "gui/toolkit/palette.h"
#include "gui/toolkit/styles.h"
#include "gui/toolkit/widgets/attributes.h"

inline constexpr Style kWholeScreen = {Bounds(0, 0, 1024, 768)};
inline constexpr Style kBackdrop = {kWholeScreen, ATTR_BACKGROUND(palette::kGround)};
// A page container that only groups its children and leaves all keys to the one around it.
inline constexpr Style kGroup = {ATTR_NAVIGATION_MODE(NavigationMode::PassAll)};
inline constexpr Style kRule = {ATTR_BACKGROUND(palette::kDivider)};

inline constexpr Style kBodyText = {ATTR_FONT_SIZE(14), ATTR_TEXT_COLOR(palette::kText),
                                    ATTR_DISABLED_TEXT_COLOR(palette::kDisabledText)};
inline constexpr Style kNoteText = {ATTR_FONT_SIZE(13), ATTR_TEXT_COLOR(palette::kSecondaryText)};
inline constexpr Style kTitleText = {ATTR_FONT(kHeadingFont), ATTR_FONT_SIZE(18),
                                     ATTR_TEXT_COLOR(palette::kText)};
inline constexpr Style kHeadingText = {ATTR_FONT(kHeadingFont), ATTR_FONT_SIZE(16),
                                       ATTR_TEXT_COLOR(palette::kAccent)};
inline constexpr Style kMiddle = {ATTR_TEXT_VERTICAL_ALIGN(Alignment::Center)};
inline constexpr Style kCentered = {kMiddle, ATTR_TEXT_ALIGN(Alignment::Center)};

// A button without a box, for bars and tabs.
inline constexpr Style kFlatButton = {
    kMiddle,
    ATTR_FONT_SIZE(13),
    ATTR_TEXT_COLOR(palette::kText),
    ATTR_SELECTED_TEXT_COLOR(palette::kText),
    ATTR_DISABLED_TEXT_COLOR(palette::kDisabledText),
    ATTR_HOVER_TEXT_COLOR(palette::kAccentBright),
    ATTR_FOCUS_TEXT_COLOR(palette::kAccent),
    ATTR_HOVER_FOCUS_TEXT_COLOR(palette::kAccentBright),
    ATTR_FOCUS_BACKGROUND(palette::kFocusTint),
    ATTR_HOVER_FOCUS_BACKGROUND(palette::kFocusTint),
};
// As wide as its icon and text.
inline constexpr Style kToolButton = {
    kFlatButton,        ATTR_HEIGHT(26), ATTR_FIT_TO_TEXT(true),
    ATTR_ICON_SIZE(18), ATTR_TEXT_X(2),  ATTR_ICON_LAYOUT(IconLayout::Left)};
inline constexpr Style kBarButton = {kFlatButton, kCentered, Sized(150, 28)};
inline constexpr Style kDialogButton = {kButtonStyle, Sized(130, 35)};
