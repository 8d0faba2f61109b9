// Values that are read again by themselves: the clock, sensors, and questions that ask for it.
#pragma once

#include "engine/data/setup_tables.h"
#include "gui/setup/frame/layout_node.h"

// Clear while a date or time picker is open.
extern bool gPeriodicRefreshEnabled;

// Between two readings of a sensor or a timing.
inline constexpr uint8_t kLiveValueSeconds = 3;

// 0 for a control that is not refreshed.
uint8_t GetRefreshSeconds(const CONTROL_INFO& control);

// Once a second, for a list of control rows.
void RefreshIntervalTick(LAYOUT_NODE& list);

// Before a page is shown: the sensors are read at once, so that the page does not open on old readings. The
// values reach the widgets with the page's next update.
void ReadSensorRowsNow(LAYOUT_NODE& list);
