// The look of each kind of widget. Pages start from these and add the position, and the size where it
// differs.
#pragma once

#include "generated/pictures.h"
#include "gui/toolkit/palette.h"
#include "gui/toolkit/widgets/attributes.h"

inline constexpr Style kTextStyle = {
    ATTR_FONT_SIZE(16),
    ATTR_TEXT_COLOR(palette::kText),
    ATTR_DISABLED_TEXT_COLOR(palette::kDisabledText),
};

// For what can be clicked and has no box to show it.
inline constexpr Style kLiveTextStyle = {
    kTextStyle,
    ATTR_FOCUS_TEXT_COLOR(palette::kAccent),
    ATTR_HOVER_TEXT_COLOR(palette::kAccentBright),
    ATTR_HOVER_FOCUS_TEXT_COLOR(palette::kAccentBright),
    ATTR_SELECTED_TEXT_COLOR(palette::kAccent),
};

// For text inside a box or on a picture, where the frame shows the look.
inline constexpr Style kFramedTextStyle = {
    kTextStyle,
    ATTR_FONT_SIZE(14),
    ATTR_FOCUS_TEXT_COLOR(palette::kText),
    ATTR_HOVER_TEXT_COLOR(palette::kText),
    ATTR_HOVER_FOCUS_TEXT_COLOR(palette::kText),
};

inline constexpr Style kBoxStyle = {
    kFramedTextStyle,
    ATTR_DRAW_FILL(true),
    ATTR_DRAW_OUTLINE(true),
    ATTR_DRAW_SHADOW(false),
    ATTR_CORNER_RADIUS(4),
    ATTR_OUTLINE(palette::kOutline),
    ATTR_FOCUS_OUTLINE(palette::kAccent),
    ATTR_DISABLED_OUTLINE(palette::kDivider),
    ATTR_HOVER_OUTLINE(palette::kOutlineHover),
    ATTR_HOVER_FOCUS_OUTLINE(palette::kAccentBright),
    ATTR_DISABLED_FILL(palette::kFaintVeil),
};

inline constexpr Style kFieldStyle = {
    kBoxStyle,
    Sized(194, 31),
    ATTR_TEXT_X(12),
    ATTR_FILL(palette::kField),
    ATTR_FOCUS_FILL(palette::kField),
    ATTR_HOVER_FILL(palette::kField),
    ATTR_HOVER_FOCUS_FILL(palette::kField),
};

// Grows with its text; needs a width.
inline constexpr Style kLabelStyle = {kTextStyle, ATTR_AUTO_HEIGHT(true)};

inline constexpr Style kButtonStyle = {
    kBoxStyle,
    Sized(130, 35),
    ATTR_TEXT_ALIGN(Alignment::Center),
    ATTR_TEXT_VERTICAL_ALIGN(Alignment::Center),
    ATTR_FILL(palette::kButton),
    ATTR_FOCUS_FILL(palette::kAccentDeep),
    ATTR_HOVER_FILL(palette::kButtonHover),
    ATTR_HOVER_FOCUS_FILL(palette::kAccentDeep),
};

// Tabs, tool bars and the entries of a menu: a button that is only text until it is hovered or focused.
inline constexpr Style kFlatButtonStyle = {
    kLiveTextStyle,
    ATTR_TEXT_VERTICAL_ALIGN(Alignment::Center),
    ATTR_FOCUS_BACKGROUND(palette::kFocusTint),
    ATTR_HOVER_BACKGROUND(palette::kHoverTint),
    ATTR_HOVER_FOCUS_BACKGROUND(palette::kFocusTint),
};

inline constexpr Style kCheckBoxStyle = {
    Sized(18, 18),
    ATTR_PICTURE(IMG_CHECK_BOX),
    ATTR_FOCUS_PICTURE(IMG_CHECK_BOX_FOCUS),
    ATTR_HOVER_PICTURE(IMG_CHECK_BOX_CHECKED),
    ATTR_HOVER_FOCUS_PICTURE(IMG_CHECK_BOX_CHECKED_HOVER),
};

inline constexpr Style kSwitchStyle = {
    kFramedTextStyle,
    Sized(188, 25),
    ATTR_ON_PICTURE(IMG_SWITCH_ON),
    ATTR_OFF_PICTURE(IMG_SWITCH_OFF),
    ATTR_DISABLED_ON_PICTURE(IMG_SWITCH_ON_DISABLED),
    ATTR_DISABLED_OFF_PICTURE(IMG_SWITCH_OFF_DISABLED),
    ATTR_HOVER_ON_PICTURE(IMG_SWITCH_ON_HOVER),
    ATTR_HOVER_OFF_PICTURE(IMG_SWITCH_OFF_HOVER),
    ATTR_FOCUS_ON_PICTURE(IMG_SWITCH_ON_FOCUS),
    ATTR_FOCUS_OFF_PICTURE(IMG_SWITCH_OFF_FOCUS),
    ATTR_HOVER_FOCUS_ON_PICTURE(IMG_SWITCH_ON_HOVER_FOCUS),
    ATTR_HOVER_FOCUS_OFF_PICTURE(IMG_SWITCH_OFF_HOVER_FOCUS),
};

inline constexpr Style kEditBoxStyle = {kFieldStyle};

inline constexpr Style kListRowStyle = {
    ATTR_ROW_TEXT_COLOR(palette::kText),
    ATTR_ROW_FOCUS_TEXT_COLOR(palette::kAccent),
    ATTR_ROW_HOVER_TEXT_COLOR(palette::kText),
    ATTR_ROW_HOVER_FOCUS_TEXT_COLOR(palette::kAccentBright),
    ATTR_ROW_FOCUS_BACKGROUND(palette::kFocusTint),
    ATTR_ROW_HOVER_BACKGROUND(palette::kHoverTint),
    ATTR_ROW_HOVER_FOCUS_BACKGROUND(palette::kFocusTint),
};

// As high as its first ten rows; needs a width.
inline constexpr Style kListBoxStyle = {kBoxStyle, kListRowStyle, ATTR_FILL(palette::kField)};

inline constexpr Style kDropDownStyle = {
    kFieldStyle,
    kListRowStyle,
    ATTR_ARROW_WIDTH(24),
    ATTR_ARROW_HEIGHT(24),
    ATTR_PICTURE(IMG_DROP_DOWN_ARROW),
    ATTR_HOVER_PICTURE(IMG_DROP_DOWN_ARROW_HOVER),
    ATTR_DISABLED_PICTURE(IMG_DROP_DOWN_ARROW_DISABLED),
};

inline constexpr Style kDateTimeFieldStyle = {
    kLiveTextStyle,
    Sized(194, 31),
    ATTR_FONT_SIZE(14),
    ATTR_TEXT_X(12),
    ATTR_PART_WIDTH(60),
    ATTR_PART_HEIGHT(24),
    ATTR_MARGIN_LEFT(3),
    ATTR_MARGIN_TOP(3),
    ATTR_GAP_X(4),
    ATTR_GAP_Y(4),
    ATTR_UP_PICTURE(IMG_PICKER_UP),
    ATTR_UP_HOVER_PICTURE(IMG_PICKER_UP_HOVER),
    ATTR_DOWN_PICTURE(IMG_PICKER_DOWN),
    ATTR_DOWN_HOVER_PICTURE(IMG_PICKER_DOWN_HOVER),
    ATTR_SET_PICTURE(IMG_PICKER_BUTTON),
    ATTR_SET_HOVER_PICTURE(IMG_PICKER_BUTTON_HOVER),
    ATTR_SET_FOCUS_PICTURE(IMG_PICKER_BUTTON_HOVER),
    ATTR_CANCEL_PICTURE(IMG_PICKER_BUTTON),
    ATTR_CANCEL_HOVER_PICTURE(IMG_PICKER_BUTTON_HOVER),
    ATTR_CANCEL_FOCUS_PICTURE(IMG_PICKER_BUTTON_HOVER),
};

inline constexpr Style kClockStyle = {kLiveTextStyle, Sized(170, 36), ATTR_ICON(IMG_CLOCK_EDIT)};

inline constexpr Style kSeparatorStyle = {ATTR_HEIGHT(10), ATTR_TEXT_COLOR(palette::kDivider)};

inline constexpr Style kLevelBarStyle = {
    ATTR_BACKGROUND(palette::kField),
    ATTR_BAR_COLOR(palette::kAccent),
    ATTR_DISABLED_BACKGROUND(palette::kDisabledText),
};

inline constexpr Style kDialStyle = {
    kTextStyle,
    Sized(200, 200),
    ATTR_DIAL_FACE(IMG_DIAL_FACE),
    ATTR_DIAL_NEEDLE(IMG_DIAL_NEEDLE),
    ATTR_DIAL_START_ANGLE(135),
    ATTR_DIAL_END_ANGLE(405),
};

// Needs a width.
inline constexpr Style kSettingItemStyle = {
    kFlatButtonStyle,
    ATTR_HEIGHT(23),
    ATTR_FONT_SIZE(14),
    ATTR_TEXT_X(6),
    ATTR_INDICATOR(IMG_ROW_REMOVE),
    ATTR_HOVER_INDICATOR(IMG_ROW_REMOVE_HOVER),
};

inline constexpr Style kTreeNodeStyle = {
    kTextStyle,
    ATTR_FONT_SIZE(14),
    ATTR_AUTO_HEIGHT(true),
    ATTR_COLLAPSED_ICON(IMG_TREE_COLLAPSED),
    ATTR_EXPANDED_ICON(IMG_TREE_EXPANDED),
};

inline constexpr Style kTreeLeafStyle = {
    kTreeNodeStyle,
    ATTR_ARROW_ICON(IMG_ROW_ADD),
    ATTR_ARROW_HOVER_ICON(IMG_ROW_ADD_HOVER),
};

// The panel around a prompt and its value; needs a width.
inline constexpr Style kRowStyle = {
    ATTR_AUTO_HEIGHT(true),
    ATTR_FOCUS_BACKGROUND(palette::kFocusTint),
    ATTR_HOVER_BACKGROUND(palette::kHoverTint),
};

inline constexpr Style kCurvePointStyle = {
    Sized(21, 21),
    ATTR_PICTURE(IMG_CURVE_POINT),
    ATTR_HOVER_PICTURE(IMG_CURVE_POINT_HOVER),
    ATTR_FOCUS_PICTURE(IMG_CURVE_POINT_FOCUS),
};
