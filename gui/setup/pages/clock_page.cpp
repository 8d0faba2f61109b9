#include "gui/setup/pages/clock_page.h"

#include <algorithm>

#include "engine/library/calendar.h"
#include "engine/library/hii_strings.h"
#include "generated/strings.h"
#include "gui/setup/dialogs/dialog_frame.h"
#include "gui/setup/dialogs/message_box.h"
#include "gui/setup/frame/node_binding.h"
#include "gui/setup/frame/page_styles.h"
#include "gui/setup/frame/pages.h"
#include "platform/support/print.h"
#include "platform/support/services.h"

namespace {

// The real-time clock keeps these years; the entry takes more, and is cut to them.
constexpr uint16_t kFirstYear = 1998;
constexpr uint16_t kLastYear = 2097;
// The entries take whatever their digits can say, and a value out of its field's range is brought into it
// rather than refused: a month of 0 becomes 1, 31 April the 30th, an hour of 24 and a minute of 60 become 0.
constexpr ITEM_RANGE kYearEntry{0, 9999, 1};
constexpr ITEM_RANGE kTwoDigitEntry{0, 99, 1};
constexpr int32_t kTicksPerSecond = 10;

EFI_TIME gClockTime;
// Until the user starts typing.
bool gClockRefreshEnabled;

// How a typed value that lies outside a field's range is brought into it.
enum class OutOfRange { Clamped, Wrapped };

struct ClockField {
  EFI_STRING_ID Label;
  uint8_t EFI_TIME::* Part;  // null for the year
  ITEM_RANGE Range;
  OutOfRange Limit = OutOfRange::Clamped;
};

// Two rows of three. The day's range is the shown month's.
constexpr ClockField kFields[] = {
    {STR_CLOCK_MONTH, &EFI_TIME::Month, {1, 12, 1}},
    {STR_CLOCK_DAY, &EFI_TIME::Day, {1, 31, 1}},
    {STR_CLOCK_YEAR, nullptr, {kFirstYear, kLastYear, 1}},
    {STR_CLOCK_HOUR, &EFI_TIME::Hour, {0, 23, 1}, OutOfRange::Wrapped},
    {STR_CLOCK_MINUTE, &EFI_TIME::Minute, {0, 59, 1}, OutOfRange::Wrapped},
    {STR_CLOCK_SECOND, &EFI_TIME::Second, {0, 59, 1}, OutOfRange::Wrapped},
};
constexpr size_t kFieldsPerRow = 3;
constexpr gfx::Rect kFirstField{358, 338, 88, 46};
constexpr gfx::Point kFieldPitch{110, 82};
constexpr int32_t kLabelHeight = 20;

void ApplyClockPageTime() {
  const EFI_STATUS status = gRT->SetTime(&gClockTime);
  if (!EFI_ERROR(status)) return CloseShownPage();
  ShowMessageBoxWithText(STR_ERROR, FormatText(GetText(STR_CLOCK_NOT_SET), status), MESSAGE_BOX_OK);
}

constexpr DialogBand kBand = {.Y = 216, .Height = 351, .Left = 254};
constexpr LAYOUT_ROW kHintRow[] = {
    {.Widget = WIDGET_LABEL, .Text = STR_CLOCK_HINT, .Look = {kNoteText, Bounds(254, 260, 516, 44)}},
};
constexpr LAYOUT_ROW kButtonRows[] = {
    {.Widget = WIDGET_BUTTON,
     .Text = STR_CLOCK_SAVE,
     .Look = {kDialogButton, At(493, 512)},
     .OnActivate = ApplyClockPageTime},
    {.Widget = WIDGET_BUTTON,
     .Text = STR_CANCEL,
     .Look = {kDialogButton, At(633, 512)},
     .OnActivate = CloseShownPage},
};

// A clock that cannot be read leaves the time as it was.
void ReadClock() {
  EFI_TIME now{};
  if (!EFI_ERROR(gRT->GetTime(&now, nullptr))) gClockTime = now;
}

ITEM_RANGE RangeOf(const ClockField& field) {
  ITEM_RANGE range = field.Range;
  if (field.Part == &EFI_TIME::Day) range.Maximum = DaysInMonth(gClockTime.Year, gClockTime.Month);
  return range;
}

uint64_t Limited(const ClockField& field, uint64_t number) {
  const ITEM_RANGE range = RangeOf(field);
  if (field.Limit == OutOfRange::Wrapped && number > range.Maximum) return range.Minimum;
  return std::clamp<uint64_t>(number, range.Minimum, range.Maximum);
}

void StoreField(const ClockField& field, uint64_t number) {
  if (field.Part != nullptr) {
    gClockTime.*field.Part = static_cast<uint8_t>(Limited(field, number));
  } else {
    gClockTime.Year = static_cast<uint16_t>(Limited(field, number));
  }
  gClockTime.Day = std::min(gClockTime.Day, DaysInMonth(gClockTime.Year, gClockTime.Month));
}

void BindField(LAYOUT_NODE& entry, const ClockField& field) {
  entry.Item.Value = [&field] {
    return ItemValue::FromNumber(field.Part != nullptr ? gClockTime.*field.Part : gClockTime.Year);
  };
  entry.Item.Data = [&field] { return field.Part != nullptr ? kTwoDigitEntry : kYearEntry; };
  entry.Item.OnEvent = [&field](LAYOUT_NODE& node, CONTROL_EVENT& event) {
    if (event.Code == CONTROL_EVENT_EDITING) gClockRefreshEnabled = false;
    const ItemValue* value = event.Get<ItemValue>();
    if (value == nullptr) return;
    StoreField(field, value->Number());
    // The entry shows what was typed, even where the stored value has not changed.
    node.Raise(REFRESH_VALUE);
    UpdateAndRefresh(node.Root());
  };
}

void AppendField(LAYOUT_NODE& page, size_t index) {
  const auto row = static_cast<int32_t>(index / kFieldsPerRow);
  const auto column = static_cast<int32_t>(index % kFieldsPerRow);
  const auto [x, y, width, height] = kFirstField.Moved(column * kFieldPitch.X, row * kFieldPitch.Y);
  AppendChildNode(page, {.Widget = WIDGET_LABEL,
                         .Text = kFields[index].Label,
                         .Look = {kNoteText, kCentered, Bounds(x, y - kLabelHeight, width, kLabelHeight)}});
  if (column != 0) {
    const int32_t gap = kFieldPitch.X - width;
    AppendChildNode(
        page, {.Widget = WIDGET_LABEL, .Look = {kTitleText, kCentered, Bounds(x - gap, y, gap, height)}})
        .SetText(row == 0 ? u"/" : u":");
  }
  BindField(AppendChildNode(
                page, {.Widget = WIDGET_EDIT_BOX,
                       .Look = {kEditBoxStyle, Bounds(x, y, width, height), ATTR_FONT_SIZE(22),
                                ATTR_TEXT_X(6), ATTR_TEXT_ALIGN(Alignment::Center), ATTR_AUTO_COMMIT(true)},
                       .ValueType = VALUE_INT16}),
            kFields[index]);
}

void RefreshClockPage() {
  if (!gClockRefreshEnabled) return;
  ReadClock();
  UpdateAndRefresh(*gShownPageNode.Get());
}

}  // namespace

void ShowClockPage() {
  gClockRefreshEnabled = true;
  gClockTime = {.Year = kFirstYear, .Month = 1, .Day = 1, .TimeZone = EFI_UNSPECIFIED_TIMEZONE};
  ReadClock();

  const Ref page = BuildDialog(GetText(STR_CLOCK_TITLE), kBand, kHintRow);
  for (size_t index = 0; index < std::size(kFields); ++index) AppendField(*page, index);
  AppendRows(*page, kButtonRows);
  page->Attributes.Set(ATTR_TIMER_PERIOD(kTicksPerSecond));
  page->Item.OnTick = RefreshClockPage;
  ShowOverlay(*page);
}
