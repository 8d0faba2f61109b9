/*
 * Turns a control into a row of nodes whose values, states and actions are lambdas over that
 * control, so a refresh asks the engine again instead of rebuilding the row. BuildControlRowNodes
 * sorts controls into texts, links and settings, and the matching fill function appends the parts
 * from left to right. Widths are worked out so that the parts and the gaps between them fill 776.
 * The parts share the control through a ControlRef, which owns it only when the caller handed over
 * a copy.
 */
#include "gui/setup/forms/control_rows.h"

#include "gui/setup/dialogs/change_log.h"

#include "engine/ifr/ifr_fields.h"
#include "engine/library/hii_strings.h"
#include "generated/form_ids.h"
#include "gui/setup/board_info/dram_timings.h"
#include "gui/setup/forms/control_actions.h"
#include "gui/setup/forms/control_values.h"
#include "gui/setup/forms/form_lookup.h"
#include "gui/setup/forms/periodic_refresh.h"
#include "gui/setup/frame/page_styles.h"
#include "gui/setup/frame/pages.h"

namespace {

using ControlRef = std::shared_ptr<CONTROL_INFO>;

// A text control with exactly this prompt is drawn as a dividing line.
constexpr std::u16string_view kSeparatorPrompt = u":--:";

// A row is 816 wide: a margin, the prompt, any timing columns, and the value at the right.
constexpr int32_t kLineHeight = 32;
constexpr int32_t kGap = 6;
// The sum that the parts of a row and their gaps must come to. With an arrow that is 16 + 6 + 754,
// the last being the link's width in kLink.
constexpr int32_t kFullWidth = 776;
constexpr int32_t kValueWidth = 240;
constexpr int32_t kTextValueWidth = 380;
constexpr int32_t kArrowWidth = 16;
constexpr int32_t kChannelWidth = 60;

// Indexed by timing column; its size is also the number of columns of a reading taken per channel.
constexpr uint16_t kChannelPictures[] = {IMG_CHANNEL_A, IMG_CHANNEL_B};

// The styles below build on this one by naming an attribute again after it, as kTextRow does with
// the top margin, so the order within the braces matters.
constexpr Style kRow = {ATTR_WIDTH(816),      ATTR_HEIGHT(kLineHeight), ATTR_AUTO_HEIGHT(true),
                        ATTR_MARGIN_LEFT(24), ATTR_MARGIN_TOP(3),       ATTR_GAP_X(kGap)};
constexpr Style kSettingRow = {kRow, ATTR_FOCUS_BACKGROUND(palette::kFocusTint),
                               ATTR_HOVER_BACKGROUND(palette::kHoverTint)};
constexpr Style kTextRow = {kRow, ATTR_MARGIN_TOP(0)};

// The line height is a minimum and the height is automatic, so a long prompt can wrap and make its
// row taller.
constexpr Style kPrompt = {kBodyText, kMiddle, ATTR_FONT_SIZE(15), ATTR_AUTO_HEIGHT(true),
                           ATTR_MIN_HEIGHT(kLineHeight)};
constexpr Style kTextPrompt = {kPrompt, ATTR_MIN_HEIGHT(26), ATTR_TEXT_COLOR(palette::kSecondaryText)};
constexpr Style kTextValue = {kPrompt, ATTR_MIN_HEIGHT(26), ATTR_WIDTH(kTextValueWidth)};
constexpr Style kSubtitle = {kPrompt, kHeadingText, ATTR_WIDTH(kFullWidth)};
// A form of dense readings.
constexpr Style kCompact = {ATTR_FONT_SIZE(13), ATTR_MIN_HEIGHT(20)};
constexpr Style kLink = {kBodyText,
                         kMiddle,
                         ATTR_FONT_SIZE(15),
                         Sized(kFullWidth - kArrowWidth - kGap, kLineHeight),
                         ATTR_AUTO_HEIGHT(true),
                         ATTR_SELECTED_TEXT_COLOR(palette::kText),
                         ATTR_FOCUS_TEXT_COLOR(palette::kText),
                         ATTR_HOVER_TEXT_COLOR(palette::kAccentBright),
                         ATTR_HOVER_FOCUS_TEXT_COLOR(palette::kAccentBright)};
constexpr Style kValueBox = {Sized(kValueWidth, kLineHeight), ATTR_FONT_SIZE(14)};
// Inset as a box is.
constexpr Style kValueSwitch = {Sized(194, 31), ATTR_CONTENT_X(3), ATTR_CONTENT_Y(3)};
constexpr Style kTimingColumn = {kNoteText, Sized(kChannelWidth, kLineHeight)};

// The state lambda keeps a plain reference to the control, while the node's Item.Control holds the
// shared pointer. That pointer must therefore stay in place as long as the node can be asked for
// its state.
LAYOUT_NODE& AppendPart(LAYOUT_NODE& parent, const ControlRef& control, const LAYOUT_ROW& row) {
  LAYOUT_NODE& node = AppendChildNode(parent, row);
  node.Item.Control = control;
  node.Item.State = [&control = *control] { return GetItemState(control); };
  return node;
}

// Takes the control from the row, so the row must have been made by AppendPart. The prompt is
// looked up each time it is shown and so follows a change of language or of the driver's text.
LAYOUT_NODE& AppendPrompt(LAYOUT_NODE& row, WIDGET_TYPE widget, Style look) {
  LAYOUT_NODE& prompt = AppendPart(row, row.Item.Control, {.Id = RowPrompt, .Widget = widget, .Look = look});
  prompt.Item.Value = [&control = *row.Item.Control] {
    return ItemValue::FromText(GetText(control.HiiHandle, control.PromptId));
  };
  return prompt;
}

// The focus passes a link's arrow by, but a click on it opens the link as one on the text does.
LAYOUT_NODE& AppendArrow(LAYOUT_NODE& row, Picture arrow) {
  return AppendChildNode(row, {.Widget = WIDGET_BUTTON,
                               .Look = {Sized(kArrowWidth, kLineHeight), ATTR_PICTURE(arrow),
                                        ATTR_FOCUSABLE(false), ATTR_ACTIVATE_UNFOCUSABLE(true)}});
}

// As a click on the text would, the click first gives the link the focus, which the page remembers for the
// way back.
void OpenFromArrow(LAYOUT_NODE& arrow, LAYOUT_NODE& link) {
  // The weak reference keeps the arrow from holding the link alive. On a click the link is held
  // until its handler returns, since opening a page may take the present nodes down. The handler
  // is looked up at the click, so it may be set after this call.
  arrow.Item.OnActivate = [link = Weak<LAYOUT_NODE>(&link)] {
    const Ref held = link.Get();
    if (!held || !held->Item.OnActivate) return;
    FocusNode(*held);
    held->Item.OnActivate();
  };
}

// A goto, an action or a password: the prompt is the button.
// A reference to its own form, or to none, is a button for its driver's callback, as an action is.
bool OpensAnotherPage(const CONTROL_INFO& control) {
  return control.Type == CONTROL_TYPE_REF && control.TargetPageId != kNoPage &&
         control.TargetPageId != control.PageId;
}

// Only a row that opens a page has the arrow of one; the others line up with the prompts of settings.
void FillLinkRow(LAYOUT_NODE& row, const ControlRef& control) {
  if (!OpensAnotherPage(*control)) {
    AppendPrompt(row, WIDGET_BUTTON, {kLink, ATTR_WIDTH(kFullWidth)}).Item.OnActivate = [control] {
      ActivateControl(control);
    };
    return;
  }
  // Appended first, so that it stands to the left of the link.
  LAYOUT_NODE& arrow = AppendArrow(row, IMG_ROW_ARROW);
  LAYOUT_NODE& link = AppendPrompt(row, WIDGET_BUTTON, kLink);
  link.Item.OnActivate = [control] { ActivateControl(control); };
  OpenFromArrow(arrow, link);
}

void FillTextRow(LAYOUT_NODE& row, const ControlRef& control) {
  if (GetText(control->HiiHandle, control->PromptId) == kSeparatorPrompt) {
    AppendChildNode(row, {.Widget = WIDGET_SEPARATOR,
                          .Look = {Sized(kFullWidth, 10), ATTR_TEXT_COLOR(palette::kDivider)}});
    return;
  }
  // A text without a second string has no value part, and its prompt takes the full width.
  // Otherwise the prompt gets 776 - 380 - 6 = 390.
  if (GetSecondText(control->Opcode) == 0) {
    AppendPrompt(row, WIDGET_LABEL, {kTextPrompt, ATTR_WIDTH(kFullWidth)});
    return;
  }
  AppendPrompt(row, WIDGET_LABEL, {kTextPrompt, ATTR_WIDTH(kFullWidth - kTextValueWidth - kGap)});
  AppendPart(row, control, {.Id = RowValue, .Widget = WIDGET_LABEL, .Look = {kTextValue}}).Item.Value =
      [control] { return GetItemValueText(*control); };
}

// Gives 0 for a control without timing readings, 2 for one with a reading per channel and 1 for a
// single reading. The lookup goes by prompt id, which means something only on the two forms tested
// here.
size_t CountTimingColumns(const CONTROL_INFO& control) {
  const bool on_tuning_form = IsOnSetupForm(control, kFormTuning) || IsOnSetupForm(control, kFormDramTiming);
  const bool may_have = control.Type == CONTROL_TYPE_ONE_OF || control.Type == CONTROL_TYPE_STRING;
  const auto columns = on_tuning_form && may_have ? GetDramTimingItemValue(control.PromptId) : std::nullopt;
  if (!columns) return 0;
  return *columns == kTimingChannelColumns ? std::size(kChannelPictures) : 1;
}

void AppendTimingColumns(LAYOUT_NODE& row, const ControlRef& control, size_t count) {
  for (uint8_t column = 0; column < count; ++column) {
    // A lone column has the general readout picture, as it belongs to no channel.
    const uint16_t picture = count > 1 ? kChannelPictures[column] : IMG_READOUT;
    NODE_ITEM& item = AppendPart(row, control,
                                 {.Id = RowTimingColumn,
                                  .Widget = WIDGET_IMAGE_TEXT_BOX,
                                  .Look = {kTimingColumn, ATTR_PICTURE(picture)},
                                  .ValueType = VALUE_TEXT})
                          .Item;
    item.Value = [control, column] {
      return ItemValue::FromText(GetDramTimingItemText(control->PromptId, column));
    };
    // The readings count down on their own, apart from the refresh interval that the form gives
    // the whole row.
    item.RefreshCountdown = kLiveValueSeconds;
  }
}

// Look points at one of the shared style constants and also serves as an identity:
// SetControlValueNode compares the address to recognise date and time fields. A copy of the style
// would not match.
struct ValueWidget {
  WIDGET_TYPE Widget;
  const Style* Look;
};

// A type without a widget gives nothing, and its row then shows the prompt alone.
std::optional<ValueWidget> ChooseValueWidget(CONTROL_TYPE type) {
  switch (type) {
    case CONTROL_TYPE_DATE:
      return ValueWidget{WIDGET_DATE_FIELD, &kDateTimeFieldStyle};
    case CONTROL_TYPE_TIME:
      return ValueWidget{WIDGET_TIME_FIELD, &kDateTimeFieldStyle};
    case CONTROL_TYPE_ONE_OF:
      return ValueWidget{WIDGET_DROP_DOWN_BOX, &kDropDownStyle};
    case CONTROL_TYPE_CHECKBOX:
    case CONTROL_TYPE_SWITCH:
      return ValueWidget{WIDGET_SWITCH, &kSwitchStyle};
    case CONTROL_TYPE_NUMERIC:
    case CONTROL_TYPE_STRING:
      return ValueWidget{WIDGET_EDIT_BOX, &kEditBoxStyle};
    default:
      return std::nullopt;
  }
}

void SetControlValueNode(LAYOUT_NODE& row, const ControlRef& control, ValueWidget widget) {
  LAYOUT_NODE& node = AppendPart(
      row, control,
      {.Id = RowValue, .Widget = widget.Widget, .Look = *widget.Look, .ValueType = GetValueType(*control)});
  // Appended after the widget's own look, so that the size given here prevails. A switch is 194 by
  // 31 instead of 240 by 32.
  node.Attributes.Append(widget.Widget == WIDGET_SWITCH ? kValueSwitch : kValueBox);
  if (widget.Widget == WIDGET_EDIT_BOX) node.Attributes.Set(ATTR_REVERT_ON_BLUR(true));
  // A secret that a driver keeps in a text question never shows, not even on a screenshot.
  if (control->Type == CONTROL_TYPE_STRING && IsSecretQuestion(*control))
    node.Attributes.Set(ATTR_MASKED(true));
  // The system's own clock is set here in place, as any other date or time is.
  if (widget.Look == &kDateTimeFieldStyle) node.Attributes.Set(ATTR_FOCUSABLE(true));
  // These lambdas hold the shared pointer itself, so a copied control lives as long as they do.
  // For a one-of, asking for the value can also write to the cache; see GetOptionIndex.
  node.Item.Value = [control] { return GetItemValueText(*control); };
  node.Item.Data = [control] { return BuildNodeOptionList(*control); };
  node.Item.OnEvent = OnValueWidgetEvent;
}

// The prompt of a setting is a label, so a click on it moves the focus to the row's first
// focusable part. A row without one ignores the click.
void FocusValueOnClick(LAYOUT_NODE& prompt, CONTROL_EVENT& event) {
  if (event.Code != CONTROL_EVENT_LABEL_CLICK || prompt.Parent == nullptr) return;
  if (LAYOUT_NODE* value = FindFocusableNode(*prompt.Parent)) FocusNode(*value);
}

void FillSettingRow(LAYOUT_NODE& row, const ControlRef& control) {
  const auto widget = ChooseValueWidget(control->Type);
  const size_t columns = CountTimingColumns(*control);
  // The prompt gets what the value and the columns leave. With two columns 240 + 6 + 2 * 66 = 378
  // is taken and 398 remains; without columns 246 is taken and 530 remains.
  const int32_t taken = kValueWidth + kGap + static_cast<int32_t>(columns) * (kChannelWidth + kGap);
  AppendPrompt(row, WIDGET_LABEL, {kPrompt, ATTR_WIDTH(kFullWidth - taken)}).Item.OnEvent = FocusValueOnClick;
  AppendTimingColumns(row, control, columns);
  if (widget) SetControlValueNode(row, control, *widget);
}

// Covers texts as well, so BuildControlRowNodes has to test for CONTROL_TYPE_TEXT before it asks
// this; otherwise a text would become a subtitle and lose its value.
bool IsStatement(const CONTROL_INFO& control) {
  return control.Type == CONTROL_TYPE_SUBTITLE || control.Type == CONTROL_TYPE_TEXT ||
         control.Type == CONTROL_TYPE_LABEL;
}

bool IsLink(const CONTROL_INFO& control) {
  return control.Type == CONTROL_TYPE_REF || control.Type == CONTROL_TYPE_ACTION ||
         control.Type == CONTROL_TYPE_PASSWORD;
}

}  // namespace

// The empty owner makes a pointer that refers to the control without counting or deleting it.
// Nothing here keeps the control alive.
LAYOUT_NODE& BuildControlRowNodes(LAYOUT_NODE& list, CONTROL_INFO& control) {
  return BuildControlRowNodes(list, ControlRef(ControlRef(), &control));
}

LAYOUT_NODE& BuildControlRowNodes(LAYOUT_NODE& list, ControlRef control) {
  LAYOUT_NODE& row = AppendPart(
      list, control, {.Widget = WIDGET_PANEL, .Look = IsStatement(*control) ? kTextRow : kSettingRow});
  // Such a control still gets its row, but a dormant one without parts. Testing the opcode first
  // also keeps the fill functions below from reading fields of an opcode that is not there.
  if (!control->Opcode || control->Type == CONTROL_TYPE_RULE) {
    row.Dormant = true;
  } else if (control->Type == CONTROL_TYPE_TEXT) {
    FillTextRow(row, control);
  } else if (IsStatement(*control)) {
    AppendPrompt(row, WIDGET_LABEL, kSubtitle);
  } else if (IsLink(*control)) {
    FillLinkRow(row, control);
  } else {
    FillSettingRow(row, control);
  }
  // Runs after the parts exist, because the smaller font and height are appended to each of them
  // and must come after the look they were made with.
  if (IsStatement(*control) && IsOnSetupForm(*control, kFormMemoryModules)) {
    for (const auto& part : row.Children) part->Attributes.Append(kCompact);
  }
  row.Item.RefreshCountdown = GetRefreshSeconds(*control);
  return row;
}

// Returns the link and not the row, for the caller to give it a text and an OnActivate. No control
// is bound to any part, which is why AppendPrompt is not used. The arrow does nothing until the
// link has its handler.
LAYOUT_NODE& AppendLinkRow(LAYOUT_NODE& list, Picture arrow) {
  LAYOUT_NODE& row = AppendChildNode(list, {.Widget = WIDGET_PANEL, .Look = {kSettingRow}});
  LAYOUT_NODE& arrow_button = AppendArrow(row, arrow);
  LAYOUT_NODE& link = AppendChildNode(
      row, {.Widget = WIDGET_BUTTON,
            .Look = {kLink, ATTR_TEXT_COLOR(palette::kAccent), ATTR_FOCUS_TEXT_COLOR(palette::kAccent)}});
  OpenFromArrow(arrow_button, link);
  return link;
}
