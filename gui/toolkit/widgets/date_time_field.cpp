/*
 * Shows a date or time as text and, on Enter or a click, swaps the text for a picker inside the
 * same field. The picker works on a copy, picked_, which the arrows step part by part; the
 * widget's value changes only when the choice is kept. Every way out ends in ClosePicker, which
 * restores the text and the earlier height. The date and time fields supply just the stepping and
 * the formatting of their parts.
 */
#include "gui/toolkit/widgets/date_time_field.h"

#include <algorithm>

#include "engine/library/calendar.h"
#include "engine/library/hii_strings.h"
#include "generated/strings.h"
#include "gui/toolkit/display_scale.h"
#include "platform/support/print.h"

namespace {

// The values of both enums are indexes into parts_, so they also set the order of the columns from
// left to right.
enum DatePart : size_t { kDay, kMonth, kYear };
enum TimePart : size_t { kHour, kMinute, kSecond };

constexpr int kFirstYear = 1990;
constexpr int kLastYear = 2100;
constexpr int kLastMonth = 12;
constexpr int kLastHour = 23;
constexpr int kLastMinute = 59;

// A number that is already outside the limits steps on without wrapping.
template <typename Number>
void StepAndWrap(Number& number, int direction, int first, int last) {
  // Hour 23 stepped up becomes 0, and 0 stepped down becomes 23.
  if (number == (direction > 0 ? last : first)) {
    number = static_cast<Number>(direction > 0 ? first : last);
  } else {
    number = static_cast<Number>(number + direction);
  }
}

struct ButtonPictures {
  PictureKey Normal;
  PictureKey Hover;
  PictureKey Focus;
};

// Translates the field's own picture keys, such as those for the up arrow, into the general ones
// that a button reads. Only pictures that the attributes name are passed on.
void ApplyPictures(CButton& button, const AttributeList& attributes, const ButtonPictures& keys) {
  AttributeList pictures;
  if (const auto picture = attributes.Find(keys.Normal)) pictures.Set(ATTR_PICTURE(*picture));
  if (const auto picture = attributes.Find(keys.Hover)) pictures.Set(ATTR_HOVER_PICTURE(*picture));
  if (const auto picture = attributes.Find(keys.Focus)) pictures.Set(ATTR_FOCUS_PICTURE(*picture));
  button.ApplyAttributes(pictures);
}

// The other members of EFI_TIME are left out, as no step changes them.
bool SameDateAndTime(const EFI_TIME& one, const EFI_TIME& other) {
  return one.Year == other.Year && one.Month == other.Month && one.Day == other.Day &&
         one.Hour == other.Hour && one.Minute == other.Minute && one.Second == other.Second;
}

void Place(CView& view, const gfx::Rect& place) {
  view.SetPosition(place.X, place.Y);
  view.SetSize(place.Width, place.Height);
}

}  // namespace

// The parts and both buttons are children of picker_, so it must exist before them, and hiding it
// hides them all.
CPickerField::CPickerField(CView& parent)
    : CReactiveControl(parent),
      text_(CreateWidgetText(Content())),
      picker_(Content().CreateChild()),
      set_(CreatePartButton(picker_, [this] { Finish(true); })),
      cancel_(CreatePartButton(picker_, [this] { Finish(false); })) {
  text_.SetMultiLine(false);
  text_.SetWordWrap(false);
  picker_.SetVisible(false);
  for (size_t part = 0; part < kPartCount; ++part) {
    // Each callback holds its own copy of the part's index, since the loop variable is gone by the
    // time a button is pressed.
    parts_[part] = {&CreatePartButton(picker_, [this, part] { Step(part, 1); }), &CreateWidgetText(picker_),
                    &CreatePartButton(picker_, [this, part] { Step(part, -1); })};
    parts_[part].Text->SetHorizontalAlignment(Alignment::Center);
    parts_[part].Text->SetMultiLine(false);
  }
}

void CPickerField::ApplyAttributes(const AttributeList& attributes) {
  // Must come first: the fonts, the button colours and the picker's layout below use what it reads
  // from the attributes.
  CControl::ApplyAttributes(attributes);
  attributes.Read(ATTR_PART_WIDTH, part_width_);
  attributes.Read(ATTR_PART_HEIGHT, part_height_);

  ApplyFont(text_);
  // Hands the field's automatic height to the text. It has to be read before the field's own is
  // turned off, or the text would never get it.
  text_.GetView().SetAutoHeight(GetView().FitsHeight());
  // The field sizes itself: to its text or to its picker, never to both.
  GetView().SetAutoHeight(false);
  if (const auto alignment = attributes.Find(ATTR_TEXT_ALIGN)) text_.SetHorizontalAlignment(*alignment);
  if (const auto x = attributes.Find(ATTR_TEXT_X)) text_.GetView().SetX(*x);
  if (const auto inset = attributes.Find(ATTR_TEXT_RIGHT_INSET)) text_.SetRightInset(*inset);
  for (const Part& part : parts_) ApplyFont(*part.Text);

  StyleButtons(attributes);
  LayOutPicker();
  RefreshStateColours();
}

void CPickerField::StyleButtons(const AttributeList& attributes) {
  for (const Part& part : parts_) {
    ApplyPictures(*part.Up, attributes, {ATTR_UP_PICTURE, ATTR_UP_HOVER_PICTURE, ATTR_UP_FOCUS_PICTURE});
    ApplyPictures(*part.Down, attributes,
                  {ATTR_DOWN_PICTURE, ATTR_DOWN_HOVER_PICTURE, ATTR_DOWN_FOCUS_PICTURE});
  }
  ApplyPictures(set_, attributes, {ATTR_SET_PICTURE, ATTR_SET_HOVER_PICTURE, ATTR_SET_FOCUS_PICTURE});
  ApplyPictures(cancel_, attributes,
                {ATTR_CANCEL_PICTURE, ATTR_CANCEL_HOVER_PICTURE, ATTR_CANCEL_FOCUS_PICTURE});

  AttributeList caption{ATTR_TEXT_ALIGN(Alignment::Center), ATTR_TEXT_VERTICAL_ALIGN(Alignment::Center),
                        ATTR_TEXT_COLOR(appearance_.Text[Look::Normal]),
                        ATTR_HOVER_TEXT_COLOR(appearance_.Text[Look::Hover]),
                        // The button that Enter would press, as the selected part is shown.
                        ATTR_FOCUS_TEXT_COLOR(appearance_.Text[Look::Focus]),
                        ATTR_HOVER_FOCUS_TEXT_COLOR(appearance_.Text[Look::Focus]),
                        ATTR_BACKGROUND(appearance_.Background[Look::Normal])};
  // Goes to the two captioned buttons only; the arrows show nothing but pictures.
  caption.Set(ATTR_FONT_SIZE(appearance_.FontSize));
  if (appearance_.Font) caption.Set(ATTR_FONT(*appearance_.Font));
  set_.ApplyAttributes(caption);
  cancel_.ApplyAttributes(caption);
}

// Four rows: the arrows up, the parts, the arrows down, and the two buttons.
void CPickerField::LayOutPicker() {
  const LayoutValues& layout = GetLayoutValues();
  const int32_t left = ScaleX(layout.MarginLeft);
  const int32_t top = ScaleY(layout.MarginTop);
  const int32_t gap = ScaleX(layout.GapX);
  const int32_t row_pitch = part_height_ + ScaleY(layout.GapY);

  int32_t x = left;
  for (const Part& part : parts_) {
    Place(part.Up->GetView(), {x, top, part_width_, part_height_});
    Place(part.Text->GetView(), {x, top + row_pitch, part_width_, part_height_});
    Place(part.Down->GetView(), {x, top + 2 * row_pitch, part_width_, part_height_});
    x += part_width_ + gap;
  }
  // Both buttons and their gap together span the columns. With left 20, width 60 and gap 10, x
  // ends at 230, so each button is 210 / 2 - 10 = 95 wide and Cancel ends at 220, as the third
  // column does.
  const int32_t button_width = (x - left) / 2 - gap;
  const int32_t button_y = top + 3 * row_pitch;
  Place(set_.GetView(), {left, button_y, button_width, part_height_});
  Place(cancel_.GetView(), {left + button_width + gap, button_y, button_width, part_height_});
  // Takes off the gap after the last column and repeats the left and top margins on the right and
  // at the bottom.
  picker_.SetSize(x - gap + left, button_y + part_height_ + top);
}

void CPickerField::SetValue(ItemValue value) {
  CControl::SetValue(std::move(value));
  // A value that cannot be formatted leaves the old text standing.
  if (const auto text = FormatItemValue(GetValue(), GetValueType())) text_.SetText(*text);
  if (!text_.GetView().FitsHeight()) return;
  // An empty text folds the field to height 0. While the picker is open the new height is only
  // remembered, and ClosePicker applies it.
  closed_height_ = text_.GetText().empty() ? 0 : text_.GetView().GetHeight();
  if (!open_) GetView().SetHeight(closed_height_);
}

void CPickerField::RefreshStateColours() {
  // There is no separate text colour for hover with focus, so hover wins. A look whose colour is 0
  // falls back to the normal one.
  const Look look = GetLook() == Look::HoverFocus ? Look::Hover : GetLook();
  ShowTextColor(text_, appearance_.Text[appearance_.Text[look] != 0 ? look : Look::Normal]);
}

bool CPickerField::OnKey(ENGINE_ACTION action) {
  // An open picker gets every key first, and those it cannot use do not reach CControl::OnKey, so
  // they do not move the focus in the container.
  if (open_) return OnPickerKey(action);
  if (action != ACTION_SELECT) return CControl::OnKey(action);
  if (!IsUsable() || !GetValue()) return false;
  OpenPicker();
  return true;
}

void CPickerField::OnClick(const PointerEvent&) {
  if (!open_ && IsUsable() && GetValue()) OpenPicker();
}

bool CPickerField::OnPickerKey(ENGINE_ACTION action) {
  switch (action) {
    case ACTION_NEXT_ITEM:
      Select((selected_ + 1) % kStopCount);
      return true;
    case ACTION_PREVIOUS_ITEM:
      // Adding kStopCount - 1 steps back without taking the unsigned index below zero: stop 0
      // leads to the last stop.
      Select((selected_ + kStopCount - 1) % kStopCount);
      return true;
    case ACTION_ESCAPE:
      // Closes without an ACTIVATE report, so picked_ is dropped and the value stays.
      ClosePicker();
      return true;
    default:
      break;
  }
  // The stops from kPartCount on are the buttons.
  if (selected_ >= kPartCount) return OnButtonKey(action);
  switch (action) {
    case ACTION_LEFT:
    case ACTION_RIGHT:
      // Left and right stay among the parts. With three of them, left from 0 gives (0 + 2) % 3 =
      // 2.
      Select((selected_ + (action == ACTION_RIGHT ? 1 : kPartCount - 1)) % kPartCount);
      return true;
    case ACTION_UP:
    case ACTION_DOWN:
      Step(selected_, action == ACTION_UP ? 1 : -1);
      return true;
    case ACTION_SELECT:
      Finish(true);
      return true;
    default:
      return false;
  }
}

// The arrows go from one button to the other; Enter presses the one chosen.
bool CPickerField::OnButtonKey(ENGINE_ACTION action) {
  switch (action) {
    case ACTION_LEFT:
    case ACTION_RIGHT:
    case ACTION_UP:
    case ACTION_DOWN:
      Select(selected_ == kSetStop ? kCancelStop : kSetStop);
      return true;
    case ACTION_SELECT:
      Finish(selected_ == kSetStop);
      return true;
    default:
      return false;
  }
}

void CPickerField::Select(size_t stop) {
  selected_ = stop;
  ShowParts();
}

// The caller must have checked that there is a value, since its time is copied here.
void CPickerField::OpenPicker() {
  open_ = true;
  picked_ = GetValue().Time();
  selected_ = 0;
  ShowParts();
  set_.SetTitle(GetText(STR_PICKER_SET));
  cancel_.SetTitle(GetText(STR_PICKER_CANCEL));

  // Has to be saved before the height changes to the picker's.
  closed_height_ = GetView().GetHeight();
  text_.GetView().SetVisible(false);
  picker_.SetVisible(true);
  GetView().SetHeight(picker_.GetHeight());
  // Near the bottom of a list the field has now grown out of sight.
  GetView().PostEvent(GUI_EVENT_FOCUS_MOVED);
  // Comes last because the callback may destroy the field.
  Report({CONTROL_EVENT_TICK, PickerState::Opened});
}

void CPickerField::ClosePicker() {
  // Makes a second call harmless: the callback in Finish may already have led to a close, and
  // Closed is reported once for each opening.
  if (!std::exchange(open_, false)) return;
  set_.ShowAsFocused(false);
  cancel_.ShowAsFocused(false);
  picker_.SetVisible(false);
  text_.GetView().SetVisible(true);
  GetView().SetHeight(closed_height_);
  Report({CONTROL_EVENT_TICK, PickerState::Closed});
}

void CPickerField::ShowParts() {
  for (size_t part = 0; part < kPartCount; ++part) {
    parts_[part].Text->SetText(FormatPart(picked_, part));
    // ShowTextColor ignores the colour 0, so without a focus colour the selected part looks like
    // the others.
    ShowTextColor(*parts_[part].Text, appearance_.Text[part == selected_ ? Look::Focus : Look::Normal]);
  }
  set_.ShowAsFocused(selected_ == kSetStop);
  cancel_.ShowAsFocused(selected_ == kCancelStop);
}

// Also selects the part, so after a click on an arrow the keys go on from that column.
void CPickerField::Step(size_t part, int direction) {
  selected_ = part;
  StepPart(picked_, part, direction);
  ShowParts();
}

// Reports ACTIVATE with the new value, or with no payload when the choice is cancelled.
void CPickerField::Finish(bool keep) {
  const auto alive = KeepAlive();
  CONTROL_EVENT event{CONTROL_EVENT_ACTIVATE};
  if (keep) {
    // The text stays as it is until the owner sets the value that took effect.
    CControl::SetValue(ItemValue::FromTime(picked_));
    event.Payload = GetValue();
  }
  // The picker is still open during this report. If the owner sets a value now, SetValue updates
  // the text and closed_height_, and ClosePicker then shrinks the field to fit.
  Report(std::move(event));
  ClosePicker();
}

void CPickerField::OnPointerUpElsewhere(const PointerEvent& event) {
  // A release on the picker's own buttons counts as inside, because they lie below this view.
  if (IsUsable() && !Contains(event.Hit)) Leave();
}

void CPickerField::OnBlur() {
  // Leave still reads members after the base call, whose report could take the field off its page.
  const auto alive = KeepAlive();
  CReactiveControl::OnBlur();
  Leave();
}

// The user goes on elsewhere: what they picked is what they meant. Only Esc and Cancel drop it.
void CPickerField::Leave() {
  if (!open_) return;
  // Compares the result, not the steps: one up and one down again closes without an ACTIVATE
  // report.
  if (SameDateAndTime(picked_, GetValue().Time())) {
    ClosePicker();
  } else {
    Finish(true);
  }
}

void CPickerField::OnWidthChanged() {
  CControl::OnWidthChanged();
  // Only the text follows the field; the picker keeps the size that LayOutPicker gave it.
  FollowContentWidth(text_.GetView());
}

void CPickerField::OnHeightChanged() {
  CControl::OnHeightChanged();
  FollowContentHeight(text_.GetView());
}

void CDateField::StepPart(EFI_TIME& time, size_t part, int direction) const {
  // The day wraps within its own month and never carries into the next: 30 April stepped up is 1
  // April.
  if (part == kDay) return StepAndWrap(time.Day, direction, 1, DaysInMonth(time.Year, time.Month));
  if (part == kMonth) StepAndWrap(time.Month, direction, 1, kLastMonth);
  if (part == kYear) StepAndWrap(time.Year, direction, kFirstYear, kLastYear);
  // A new month or year may be shorter. 31 January stepped up a month becomes the last day of
  // February, and stepping back does not restore the 31.
  time.Day = std::min(time.Day, DaysInMonth(time.Year, time.Month));
}

std::u16string CDateField::FormatPart(const EFI_TIME& time, size_t part) const {
  if (part == kYear) return FormatText(u"%04d", time.Year);
  return FormatTwoDigits(part == kDay ? time.Day : time.Month);
}

// Each part wraps alone: 10:59 with the minute stepped up is 10:00, not 11:00.
void CTimeField::StepPart(EFI_TIME& time, size_t part, int direction) const {
  if (part == kHour) StepAndWrap(time.Hour, direction, 0, kLastHour);
  if (part == kMinute) StepAndWrap(time.Minute, direction, 0, kLastMinute);
  if (part == kSecond) StepAndWrap(time.Second, direction, 0, kLastMinute);
}

std::u16string CTimeField::FormatPart(const EFI_TIME& time, size_t part) const {
  return FormatTwoDigits(part == kHour ? time.Hour : part == kMinute ? time.Minute : time.Second);
}
