#include "update/net/random.h"

#include "platform/support/services.h"

uint32_t NET_Random() {
  EFI_TIME time{};
  gRT->GetTime(&time, nullptr);
  const uint32_t inverted_hour = static_cast<uint8_t>(~time.Hour);
  return (inverted_hour << 24 | time.Day << 16 | time.Minute << 8 | time.Second) ^ (time.Year << 7) ^
         time.Nanosecond;
}
