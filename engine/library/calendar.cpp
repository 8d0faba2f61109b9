#include "engine/library/calendar.h"

// Gauss's formula, in which the year starts in March.
int GetDayOfWeek(const EFI_TIME& date) {
  const bool before_march = date.Month <= 2;
  const int month = before_march ? date.Month + 10 : date.Month - 2;
  const int year = before_march ? date.Year - 1 : date.Year;
  const int century = year / 100;
  const int rest = year % 100;
  const int days = rest + 5 * century + (13 * month - 1) / 5 + century / 4 + rest / 4 + date.Day;
  return days % 7;
}

uint8_t DaysInMonth(int year, int month) {
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  if (month == 2) return leap ? 29 : 28;
  return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}
