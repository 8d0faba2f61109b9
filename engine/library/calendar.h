// The Gregorian calendar.
#pragma once

#include "platform/uefi/base.h"

// 0 is Sunday, 6 Saturday.
int GetDayOfWeek(const EFI_TIME& date);

// `month` counts from 1.
uint8_t DaysInMonth(int year, int month);
