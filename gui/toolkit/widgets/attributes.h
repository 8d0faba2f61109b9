// Every attribute that a widget or a container understands. A widget ignores those that are not its own.
//
// A widget has five looks: normal, focus, disabled, hover and hover+focus. A colour of 0 means "not set".
#pragma once

#include "gui/toolkit/core/alignment.h"
#include "gui/toolkit/widgets/attribute_list.h"

using NumberKey = AttributeKey<int32_t>;
using ColorKey = AttributeKey<uint32_t>;
using FlagKey = AttributeKey<bool>;
using PictureKey = AttributeKey<Picture>;

// Geometry.
inline constexpr NumberKey ATTR_X{301, ScaleBy::X};
inline constexpr NumberKey ATTR_Y{302, ScaleBy::Y};
inline constexpr NumberKey ATTR_WIDTH{303, ScaleBy::X};
inline constexpr NumberKey ATTR_HEIGHT{304, ScaleBy::Y};
inline constexpr NumberKey ATTR_CONTENT_X{322, ScaleBy::X};
inline constexpr NumberKey ATTR_CONTENT_Y{323, ScaleBy::Y};
inline constexpr FlagKey ATTR_AUTO_HEIGHT{330};
inline constexpr FlagKey ATTR_AUTO_WIDTH{331};
inline constexpr FlagKey ATTR_AUTO_SIZE{332};

// Behaviour.
inline constexpr FlagKey ATTR_FOCUSABLE{335};
inline constexpr FlagKey ATTR_TRACK_SELECTION{366};  // the descendant that last had the focus stays marked
inline constexpr FlagKey ATTR_FORWARD_KEYS{409};     // keys go to the next item of the focus chain

// Text.
inline constexpr AttributeKey<EFI_GUID> ATTR_FONT{309};
inline constexpr NumberKey ATTR_FONT_SIZE{310, ScaleBy::Y};
inline constexpr AttributeKey<Alignment> ATTR_TEXT_ALIGN{312};
inline constexpr AttributeKey<Alignment> ATTR_TEXT_VERTICAL_ALIGN{328};
inline constexpr NumberKey ATTR_TEXT_X{333, ScaleBy::X};
inline constexpr NumberKey ATTR_TEXT_RIGHT_INSET{334, ScaleBy::X};

inline constexpr ColorKey ATTR_TEXT_COLOR{305};
inline constexpr ColorKey ATTR_FOCUS_TEXT_COLOR{314};
inline constexpr ColorKey ATTR_DISABLED_TEXT_COLOR{315};
inline constexpr ColorKey ATTR_HOVER_TEXT_COLOR{316};
inline constexpr ColorKey ATTR_HOVER_FOCUS_TEXT_COLOR{317};
inline constexpr ColorKey ATTR_SELECTED_TEXT_COLOR{1024};

// The background, which fills the widget's whole rectangle.
inline constexpr AttributeKey<uint8_t> ATTR_OPACITY{329};
inline constexpr ColorKey ATTR_BACKGROUND{306};
inline constexpr ColorKey ATTR_FOCUS_BACKGROUND{336};
inline constexpr ColorKey ATTR_HOVER_BACKGROUND{337};
inline constexpr ColorKey ATTR_HOVER_FOCUS_BACKGROUND{338};
inline constexpr ColorKey ATTR_DISABLED_BACKGROUND{339};

// The box, which is drawn 3 pixels inside the widget's rectangle.
inline constexpr FlagKey ATTR_DRAW_FILL{393};
inline constexpr FlagKey ATTR_DRAW_OUTLINE{394};
inline constexpr FlagKey ATTR_DRAW_SHADOW{395};
inline constexpr NumberKey ATTR_CORNER_RADIUS{410, ScaleBy::Y};
inline constexpr ColorKey ATTR_OUTLINE{1000};
inline constexpr ColorKey ATTR_FOCUS_OUTLINE{1001};
inline constexpr ColorKey ATTR_DISABLED_OUTLINE{1002};
inline constexpr ColorKey ATTR_HOVER_OUTLINE{1003};
inline constexpr ColorKey ATTR_HOVER_FOCUS_OUTLINE{1004};
inline constexpr ColorKey ATTR_FILL{1005};
inline constexpr ColorKey ATTR_FOCUS_FILL{1006};
inline constexpr ColorKey ATTR_DISABLED_FILL{1007};
inline constexpr ColorKey ATTR_HOVER_FILL{1008};
inline constexpr ColorKey ATTR_HOVER_FOCUS_FILL{1009};

// The picture, stretched over the widget; for a drop-down, over its button.
inline constexpr PictureKey ATTR_PICTURE{372};
inline constexpr PictureKey ATTR_FOCUS_PICTURE{373};
inline constexpr PictureKey ATTR_DISABLED_PICTURE{374};
inline constexpr PictureKey ATTR_HOVER_PICTURE{375};
inline constexpr PictureKey ATTR_HOVER_FOCUS_PICTURE{376};

// The icon of a button, a setting row or the clock.
enum class IconLayout { None, Left, Right, Above };
inline constexpr AttributeKey<IconLayout> ATTR_ICON_LAYOUT{352};
inline constexpr NumberKey ATTR_ICON_SIZE{350, ScaleBy::X};
inline constexpr PictureKey ATTR_ICON{382};
inline constexpr PictureKey ATTR_FOCUS_ICON{383};
inline constexpr PictureKey ATTR_HOVER_ICON{384};
inline constexpr PictureKey ATTR_HOVER_FOCUS_ICON{385};
inline constexpr PictureKey ATTR_DISABLED_ICON{386};

// Label.
inline constexpr NumberKey ATTR_MIN_HEIGHT{402, ScaleBy::X};

// Button and setting row.
inline constexpr FlagKey ATTR_FIT_TO_TEXT{349};
inline constexpr NumberKey ATTR_PREFERRED_WIDTH{351, ScaleBy::X};
inline constexpr FlagKey ATTR_ACTIVATE_ON_FOCUS{392};
inline constexpr ColorKey ATTR_TEXT_BACKGROUND{396};
inline constexpr ColorKey ATTR_FOCUS_TEXT_BACKGROUND{397};
inline constexpr FlagKey ATTR_ACTIVATE_UNFOCUSABLE{399};
inline constexpr FlagKey ATTR_HOVER_REPORT{401};
inline constexpr FlagKey ATTR_WRAP_TEXT{406};      // the text keeps its width and grows in height
inline constexpr FlagKey ATTR_OPEN_ON_CLICK{413};  // otherwise only the middle button opens a setting row
inline constexpr PictureKey ATTR_INDICATOR{604};
inline constexpr PictureKey ATTR_HOVER_INDICATOR{605};

// Switch.
enum class SwitchTexts { None, OnOff, PwmDc };
inline constexpr AttributeKey<SwitchTexts> ATTR_SWITCH_TEXTS{398};
inline constexpr PictureKey ATTR_ON_PICTURE{549};
inline constexpr PictureKey ATTR_OFF_PICTURE{550};
inline constexpr PictureKey ATTR_DISABLED_ON_PICTURE{551};
inline constexpr PictureKey ATTR_DISABLED_OFF_PICTURE{552};
inline constexpr PictureKey ATTR_HOVER_FOCUS_ON_PICTURE{553};
inline constexpr PictureKey ATTR_HOVER_FOCUS_OFF_PICTURE{554};
inline constexpr PictureKey ATTR_HOVER_ON_PICTURE{555};
inline constexpr PictureKey ATTR_HOVER_OFF_PICTURE{556};
inline constexpr PictureKey ATTR_FOCUS_ON_PICTURE{557};
inline constexpr PictureKey ATTR_FOCUS_OFF_PICTURE{558};

// Edit box: the first key replaces the text, and leaving the box commits it.
inline constexpr FlagKey ATTR_AUTO_COMMIT{355};
// A password box reports its text on commit. Otherwise its owner learns the password key by key.
inline constexpr FlagKey ATTR_COMMIT_PASSWORD{411};
// Leaving the box without Enter brings the stored text back, as it always does a number.
inline constexpr FlagKey ATTR_REVERT_ON_BLUR{1025};
// A text box that shows stars for what it holds, which is a secret, and edits it as any text.
inline constexpr FlagKey ATTR_MASKED{1026};

// Level bar.
inline constexpr ColorKey ATTR_BAR_COLOR{412};

// List box, and the list of a drop-down. A row colour overrides the list colour of the same look.
inline constexpr FlagKey ATTR_FIT_TO_ROWS{390};
inline constexpr FlagKey ATTR_CLOSE_ON_OUTSIDE{408};
inline constexpr ColorKey ATTR_LIST_TEXT_COLOR{1010};
inline constexpr ColorKey ATTR_LIST_BACKGROUND{1011};
inline constexpr ColorKey ATTR_LIST_FOCUS_TEXT_COLOR{1012};
inline constexpr ColorKey ATTR_LIST_FOCUS_BACKGROUND{1013};
inline constexpr ColorKey ATTR_LIST_HOVER_TEXT_COLOR{1014};
inline constexpr ColorKey ATTR_LIST_HOVER_BACKGROUND{1015};
inline constexpr ColorKey ATTR_ROW_TEXT_COLOR{1016};
inline constexpr ColorKey ATTR_ROW_BACKGROUND{1017};
inline constexpr ColorKey ATTR_ROW_FOCUS_TEXT_COLOR{1018};
inline constexpr ColorKey ATTR_ROW_FOCUS_BACKGROUND{1019};
inline constexpr ColorKey ATTR_ROW_HOVER_TEXT_COLOR{1020};
inline constexpr ColorKey ATTR_ROW_HOVER_BACKGROUND{1021};
inline constexpr ColorKey ATTR_ROW_HOVER_FOCUS_TEXT_COLOR{1022};
inline constexpr ColorKey ATTR_ROW_HOVER_FOCUS_BACKGROUND{1023};

// Drop-down box.
inline constexpr FlagKey ATTR_MAY_OPEN_ABOVE{391};
inline constexpr NumberKey ATTR_ARROW_HEIGHT{512, ScaleBy::Y};
inline constexpr NumberKey ATTR_ARROW_WIDTH{513, ScaleBy::X};

// Image with text: without these the text is centred.
inline constexpr NumberKey ATTR_CAPTION_X{403, ScaleBy::X};
inline constexpr NumberKey ATTR_CAPTION_Y{404, ScaleBy::X};

// Dial. Angles are degrees, clockwise from three o'clock.
inline constexpr PictureKey ATTR_DIAL_FACE{514};
inline constexpr PictureKey ATTR_DIAL_NEEDLE{515};
inline constexpr PictureKey ATTR_DIAL_SECOND_NEEDLE{516};
inline constexpr NumberKey ATTR_DIAL_START_ANGLE{517};
inline constexpr NumberKey ATTR_DIAL_END_ANGLE{518};

// The picker of a date or time field. It also takes the margins and gaps of the containers.
inline constexpr NumberKey ATTR_PART_WIDTH{527, ScaleBy::X};
inline constexpr NumberKey ATTR_PART_HEIGHT{528, ScaleBy::Y};
inline constexpr PictureKey ATTR_UP_PICTURE{582};
inline constexpr PictureKey ATTR_UP_HOVER_PICTURE{584};
inline constexpr PictureKey ATTR_UP_FOCUS_PICTURE{585};
inline constexpr PictureKey ATTR_DOWN_PICTURE{586};
inline constexpr PictureKey ATTR_DOWN_HOVER_PICTURE{588};
inline constexpr PictureKey ATTR_DOWN_FOCUS_PICTURE{589};
inline constexpr PictureKey ATTR_SET_PICTURE{590};
inline constexpr PictureKey ATTR_SET_HOVER_PICTURE{592};
inline constexpr PictureKey ATTR_SET_FOCUS_PICTURE{593};
inline constexpr PictureKey ATTR_CANCEL_PICTURE{594};
inline constexpr PictureKey ATTR_CANCEL_HOVER_PICTURE{596};
inline constexpr PictureKey ATTR_CANCEL_FOCUS_PICTURE{597};

// Fan curves. The profile is in chart pixels, and the widget copies it.
inline constexpr AttributeKey<const FAN_CURVE_PROFILE*> ATTR_FAN_PROFILE{361};
inline constexpr NumberKey ATTR_CHART_X{364, ScaleBy::X};
inline constexpr NumberKey ATTR_CHART_Y{365, ScaleBy::X};
inline constexpr AttributeKey<ChartOptions> ATTR_CHART_OPTIONS{387};
inline constexpr ColorKey ATTR_CURVE_COLOR{389};

// Containers. These distances stay unscaled: the container knows along which axis each one runs.
enum class Orientation { Vertical, Horizontal };
inline constexpr AttributeKey<Orientation> ATTR_ORIENTATION{340};
inline constexpr NumberKey ATTR_CROSS_EXTRA{341};
inline constexpr NumberKey ATTR_MARGIN_LEFT{342};
inline constexpr NumberKey ATTR_MARGIN_TOP{343};
inline constexpr NumberKey ATTR_GAP_X{344};
inline constexpr NumberKey ATTR_GAP_Y{345};
inline constexpr NumberKey ATTR_LIST_START{346};
inline constexpr NumberKey ATTR_LIST_GAP{347};

// Page containers: what the arrow keys do, and what happens past the first or the last child.
enum class NavigationMode {
  Wrap = 0,            // all four arrows move, and wrap
  WrapAtTopLevel = 1,  // all four move; a nested page passes the key up at its ends
  Columns = 2,         // Left and Right move and pass up at the ends, Tab wraps, Up and Down do nothing
  RowLeftByDown = 3,   // Left and Right wrap; Down passes up, Up does nothing
  RowLeftByUp = 4,     // Left and Right wrap; Up passes up, Down does nothing
  RowLeftByBoth = 5,   // Left and Right wrap; Up and Down pass up
  ClosedRow = 6,       // Left and Right move, and wrap only at the top level; Up and Down do nothing
  PassAll = 7,         // every event passes up
  WrapWithTab = 8,     // as Wrap, and Tab moves to the next child too
};
inline constexpr AttributeKey<NavigationMode> ATTR_NAVIGATION_MODE{353};
inline constexpr NumberKey ATTR_TIMER_PERIOD{354};  // in ticks of 100 ms
inline constexpr FlagKey ATTR_CLIP_CHILDREN{405};

// Horizontal list.
inline constexpr FlagKey ATTR_ACTIVATE_ON_MOVE{388};
inline constexpr FlagKey ATTR_NO_WRAP{400};
// The gap may shrink down to this, so that a row that is a little too long in some language fits whole.
inline constexpr NumberKey ATTR_LIST_LEAST_GAP{414};

// Panel.
enum class PlacementMode {
  Row = 0,             // from the top left; Left, Right and Tab leave the panel
  TabCycle = 1,        // from the top left; Left, Right and Tab cycle through the children
  ArrowCycle = 2,      // from the top left; Left and Right cycle, Tab leaves
  FromBottomRight = 3  // keys as for ArrowCycle
};
inline constexpr AttributeKey<PlacementMode> ATTR_PLACEMENT_MODE{407};

// Tree node.
inline constexpr FlagKey ATTR_EXPANDABLE{348};
inline constexpr PictureKey ATTR_EXPANDED_ICON{599};
inline constexpr PictureKey ATTR_COLLAPSED_ICON{600};
inline constexpr PictureKey ATTR_ARROW_ICON{602};
inline constexpr PictureKey ATTR_ARROW_HOVER_ICON{603};
