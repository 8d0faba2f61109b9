#include "gui/setup/forms/periodic_refresh.h"

#include "engine/forms/callbacks.h"
#include "engine/forms/question_values.h"
#include "engine/forms/special_controls.h"
#include "engine/library/string_index.h"
#include "generated/form_ids.h"
#include "gui/setup/forms/control_rows.h"
#include "gui/setup/forms/form_lookup.h"
#include "gui/setup/frame/display.h"
#include "gui/setup/frame/node_binding.h"
#include "gui/toolkit/display_scale.h"
#include "gui/toolkit/widgets/front_end.h"

bool gPeriodicRefreshEnabled = true;

namespace {

// Its driver puts each new reading into the option's text when it is called.
bool IsSensor(const CONTROL_INFO& control) {
  return control.Type == CONTROL_TYPE_ONE_OF && control.IsInteractive() && control.RefreshInterval() == 0 &&
         IsOnSetupForm(control, kFormMonitor);
}

bool IsDue(NODE_ITEM& item, uint8_t period) {
  if (item.RefreshCountdown == 0 || --item.RefreshCountdown != 0) return false;
  item.RefreshCountdown = period;
  return true;
}

bool IsInSight(const LAYOUT_NODE& node) {
  return node.View && node.View->GetBounds().Intersects({0, 0, gScreenWidth, gScreenHeight});
}

void ReadSensor(const CONTROL_INFO& control) {
  if (IsMouseBusy()) return;
  SaveCallbackOldValue(nullptr);
  CallQuestionCallback(control, REASON_CHANGING);
}

// True when rows other than the control's own may have changed.
bool ReadAgain(const CONTROL_INFO& control) {
  if (IsSensor(control)) {
    ReadSensor(control);
    return false;
  }
  const bool polled =
      control.Type == CONTROL_TYPE_ACTION && GetSuppressIfValue(control) == kPolledActionValue;
  if (polled && control.IsInteractive()) CallActionQuestionCallback(control);
  RefreshControlValue(control);
  return polled;
}

void RefreshTimingColumns(LAYOUT_NODE& row) {
  for (const auto& part : row.Children) {
    if (IsDue(part->Item, kLiveValueSeconds) && IsInSight(*part) && !IsMouseBusy()) UpdateAndRefresh(*part);
  }
}

}  // namespace

uint8_t GetRefreshSeconds(const CONTROL_INFO& control) {
  constexpr int kClockDivisor = 5;
  constexpr int kQuestionDivisor = 10;
  const uint8_t interval = control.RefreshInterval();
  if (interval == 0) return IsSensor(control) ? kLiveValueSeconds : 0;
  if (control.Type == CONTROL_TYPE_ACTION) return interval;
  const bool is_clock = control.Type == CONTROL_TYPE_DATE || control.Type == CONTROL_TYPE_TIME;
  return static_cast<uint8_t>(std::max(interval / (is_clock ? kClockDivisor : kQuestionDivisor), 1));
}

void RefreshIntervalTick(LAYOUT_NODE& list) {
  if (!gPeriodicRefreshEnabled || !gGuiSettled) return;
  // A driver's callback may have the page built anew.
  const Ref alive(&list);
  for (const auto& row : std::vector(list.Children)) {
    const auto control = row->Item.Control;
    if (!control || row->Parent == nullptr) continue;
    RefreshTimingColumns(*row);
    if (!IsDue(row->Item, GetRefreshSeconds(*control))) continue;
    // A refreshing text is often one that its driver rewrites by itself.
    const FreshStrings fresh;
    LAYOUT_NODE& changed = ReadAgain(*control) ? list : *row;
    if (changed.View) UpdateAndRefresh(changed);
  }
}

void ReadSensorRowsNow(LAYOUT_NODE& list) {
  // A driver's callback may have the page built anew.
  const Ref alive(&list);
  for (const auto& row : std::vector(list.Children)) {
    const auto control = row->Item.Control;
    if (!control || row->Parent == nullptr || !IsSensor(*control)) continue;
    ReadSensor(*control);
    row->Item.RefreshCountdown = kLiveValueSeconds;
  }
}
