/*
 * Shows the firmware's real-time clock as a date above a weekday, then the time, then a small
 * button. A timer runs ShowPresentTime, which reads the clock and rewrites the three texts;
 * ApplyAttributes places them. A click on the clock, the select key and the part button all end in
 * FireActivateEvent.
 */
#include "gui/toolkit/widgets/clock.h"

#include "engine/library/calendar.h"
#include "gui/toolkit/display_scale.h"
#include "gui/toolkit/palette.h"
#include "platform/support/services.h"

namespace {

// English in every language.
constexpr const char16_t* kDayNames[] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                         u"Thursday", u"Friday", u"Saturday"};
constexpr uint32_t kRefreshTicks = 1;

// From left to right: date over day, the time, the button.
constexpr int32_t kDateWidth = 70;
constexpr int32_t kDateHeight = 15;
constexpr int32_t kDateFontSize = 12;
constexpr int32_t kDateInset = 3;
constexpr int32_t kDateLowering = 4;
constexpr int32_t kTimeWidth = 82;
constexpr int32_t kTimeHeight = 36;
constexpr int32_t kTimeFontSize = 32;
constexpr int32_t kTimeRaising = 2;
constexpr int32_t kButtonSize = 18;

CTextView& CreateLine(CView& parent, int32_t font_size, int32_t width, int32_t height) {
  CTextView& text = Create<CTextView>(parent);
  text.SetFontSize(ScaleY(font_size));
  text.SetMultiLine(false);
  text.SetWordWrap(false);
  text.GetView().SetSize(ScaleX(width), ScaleY(height));
  ShowTextColor(text, palette::kText);
  return text;
}

// The halves are whole numbers: a text 15 high around a middle of 30 starts at 23.
void CenterAt(CTextView& text, int32_t x, int32_t middle) {
  text.GetView().SetPosition(x, middle - text.GetView().GetHeight() / 2);
}

}  // namespace

CClock::CClock(CView& parent)
    : CReactiveControl(parent),
      time_(CreateLine(Content(), kTimeFontSize, kTimeWidth, kTimeHeight)),
      date_(CreateLine(Content(), kDateFontSize, kDateWidth, kDateHeight)),
      weekday_(CreateLine(Content(), kDateFontSize, kDateWidth, kDateHeight)),
      button_(CreatePartButton(Content(), [this] { FireActivateEvent(); })) {
  SetFocusable(true);
  // The button starts where the date and time columns end, at 70 + 82 = 152.
  button_.ApplyAttributes({Bounds(kDateWidth + kTimeWidth, 0, kButtonSize, kButtonSize)});
  timer_.Start(kRefreshTicks, [this] { ShowPresentTime(); });
}

void CClock::ApplyAttributes(const AttributeList& attributes) {
  CControl::ApplyAttributes(attributes);
  const PerLook<Picture>& icons = appearance_.Icons;
  // The clock's icon becomes the button's picture, and the focus icon stands in when there is no
  // normal one.
  button_.ApplyAttributes({ATTR_PICTURE(icons[Look::Normal] ? icons[Look::Normal] : icons[Look::Focus])});
  if (appearance_.Font) {
    for (CTextView* text : {&date_, &time_, &weekday_}) text->SetFont(*appearance_.Font);
  }
  // Needs the height that the attributes above have set.
  PlaceTexts();
  ShowPresentTime();
}

void CClock::PlaceTexts() {
  const int32_t height = GetView().GetHeight();
  // In a clock 60 high the date is centred at 15 and the weekday at 45, the middles of the upper
  // and lower halves; the date is then lowered a little towards the weekday.
  CenterAt(date_, ScaleX(kDateInset), height / 4 + ScaleY(kDateLowering));
  CenterAt(weekday_, ScaleX(kDateInset), height / 4 + height / 2);
  CenterAt(time_, ScaleX(kDateWidth), height / 2 - ScaleY(kTimeRaising));
}

void CClock::ShowPresentTime() {
  EFI_TIME now{};
  // If the clock cannot be read, the texts keep the last time shown until a later refresh
  // succeeds.
  if (gRT->GetTime(&now, nullptr) != EFI_SUCCESS) return;
  date_.SetText(*FormatItemValue(ItemValue::FromTime(now), VALUE_DATE));
  time_.SetText(FormatTimeItemValue(now, VALUE_SHORT_TIME));
  // The remainder keeps the index within the seven names, of which the first is Sunday.
  weekday_.SetText(kDayNames[static_cast<size_t>(GetDayOfWeek(now)) % std::size(kDayNames)]);
}

void CClock::SetState(ControlState state) {
  CReactiveControl::SetState(state);
  button_.SetState(state);
}

void CClock::RefreshStateColours() {
  // Hover wins over focus for the text, while the tint below depends on the focus alone, so a
  // hovered clock still shows that it is focused.
  const Look look = IsHovered() ? Look::Hover : HasFocus() ? Look::Focus : Look::Normal;
  for (CTextView* text : {&date_, &time_, &weekday_}) ShowTextColor(*text, appearance_.Text[look]);
  // Coloured digits alone would pass for decoration.
  GetView().SetBackgroundColor(HasFocus() ? palette::kFocusTint : palette::kTransparent);
}

void CClock::OnClick(const PointerEvent&) {
  if (IsUsable()) OnActivate();
}
