// The real-time clock, which runs with the test clock. Tests set it through SetTime.
#include <ctime>
#include <optional>

#include "tests/host/machine.h"
#include "tests/host/parts.h"

namespace host {
namespace {

constexpr int kTmBaseYear = 1900;

// 2024-03-09 09:05, less the second at which the test clock starts.
constexpr time_t kTimeAtZero = 1709975099;
time_t gTimeAtZero = kTimeAtZero;

time_t SecondsRun() {
  return std::chrono::duration_cast<std::chrono::seconds>(Now()).count();
}

EFI_STATUS GetTime(EFI_TIME* time, void*) {
  const time_t seconds = gTimeAtZero + SecondsRun();
  const tm parts = *std::gmtime(&seconds);
  *time = {.TimeZone = EFI_UNSPECIFIED_TIMEZONE};
  time->Year = parts.tm_year + kTmBaseYear;
  time->Month = parts.tm_mon + 1;
  time->Day = parts.tm_mday;
  time->Hour = parts.tm_hour;
  time->Minute = parts.tm_min;
  time->Second = parts.tm_sec;
  return EFI_SUCCESS;
}

// Nothing when the clock cannot hold the time.
std::optional<time_t> SecondsOf(const EFI_TIME& time) {
  constexpr int kFirstYear = 1998;
  constexpr int kLastYear = 2097;
  tm parts{.tm_sec = time.Second,
           .tm_min = time.Minute,
           .tm_hour = time.Hour,
           .tm_mday = time.Day,
           .tm_mon = time.Month - 1,
           .tm_year = time.Year - kTmBaseYear};
  const time_t seconds = timegm(&parts);
  // timegm carries a field that is out of range into the next one.
  const bool carried = parts.tm_sec != time.Second || parts.tm_min != time.Minute ||
                       parts.tm_mday != time.Day || parts.tm_mon != time.Month - 1;
  if (carried || time.Year < kFirstYear || time.Year > kLastYear) return std::nullopt;
  return seconds;
}

EFI_STATUS SetTime(const EFI_TIME* time) {
  const std::optional<time_t> seconds = SecondsOf(*time);
  if (!seconds) return EFI_INVALID_PARAMETER;
  gTimeAtZero = *seconds - SecondsRun();
  return EFI_SUCCESS;
}

// The alarm that powers the machine on; it never goes off here.
struct Alarm {
  BOOLEAN Enabled = false;
  EFI_TIME Time{.Year = 2024, .Month = 3, .Day = 10, .Hour = 6, .TimeZone = EFI_UNSPECIFIED_TIMEZONE};
};
Alarm gAlarm;

EFI_STATUS GetWakeupTime(BOOLEAN* enabled, BOOLEAN* pending, EFI_TIME* time) {
  if (enabled == nullptr || pending == nullptr || time == nullptr) return EFI_INVALID_PARAMETER;
  *enabled = gAlarm.Enabled;
  *pending = false;
  *time = gAlarm.Time;
  return EFI_SUCCESS;
}

EFI_STATUS SetWakeupTime(BOOLEAN enable, const EFI_TIME* time) {
  if (enable && (time == nullptr || !SecondsOf(*time))) return EFI_INVALID_PARAMETER;
  gAlarm.Enabled = enable;
  if (enable) gAlarm.Time = *time;
  return EFI_SUCCESS;
}

}  // namespace

void InstallRealTimeClock(EFI_RUNTIME_SERVICES& services) {
  gTimeAtZero = kTimeAtZero;
  gAlarm = {};
  services.GetTime = GetTime;
  services.SetTime = SetTime;
  services.GetWakeupTime = GetWakeupTime;
  services.SetWakeupTime = SetWakeupTime;
}

}  // namespace host
