#include "post/flow/boot_wait.h"

#include "engine/hooks.h"
#include "engine/variables/variable_cache.h"
#include "engine/variables/variable_storage.h"
#include "platform/hardware/hardware.h"
#include "platform/support/event.h"
#include "platform/support/protocols.h"
#include "post/flow/boot_flow.h"
#include "post/flow/hot_keys.h"

namespace {

constexpr uint64_t kTick = TimerMilliseconds(100);
constexpr uint16_t kTicksPerSecond = 10;
constexpr uint16_t kDefaultSeconds = 10;
constexpr size_t kPollIntervalMicroseconds = 5'000;

}  // namespace

BootTimeout ReadBootTimeout() {
  const Buffer value = GetVariableByIndex(kVariableTimeout);
  ByteReader reader(value);
  uint16_t seconds = reader.Read<uint16_t>();
  if (!reader.Ok()) {
    seconds = kDefaultSeconds;
    SetVariableByIndex(kVariableTimeout, BytesOf(seconds));
  }
  if (seconds == kWaitForever) return kWaitForever;
  return seconds < kWaitForever / kTicksPerSecond ? seconds * kTicksPerSecond : kWaitForever - 1;
}

void WaitForRequest(BootTimeout timeout) {
  volatile bool time_is_up = timeout == kNoWait;
  Event timer;
  if (timeout != kNoWait && timeout != kWaitForever) {
    // Without a timer the wait would never end.
    if (EFI_ERROR(CreateTimerEvent(timer, SetBooleanOnNotify, const_cast<bool*>(&time_is_up), TimerRelative,
                                   timeout * kTick)))
      time_is_up = true;
  }

  SignalProtocolEvent(BOOT_WAIT_STARTING_GUID);
  while (!time_is_up && !IsRequestPending()) {
    FirePollPostKeysHook();
    CallHook(HOOK_POST_WAIT_TICK);
    gBS->Stall(kPollIntervalMicroseconds);
  }
  SignalProtocolEvent(BOOT_WAIT_ENDED_GUID);
}

void CatchKeyOnShortPath() {
  constexpr uint16_t kKeyboardStatusPort = 0x64;
  constexpr uint8_t kOutputBufferFull = 0x01;
  constexpr uint16_t kPostCodePort = 0x80;
  constexpr size_t kGraceMicroseconds = 1'000'000;

  const uint8_t status = hardware::ReadPort8(kKeyboardStatusPort);
  if ((status & kOutputBufferFull) == 0) return;
  Event timer;
  CreateTimerEvent(timer, FirePollPostKeysHook, nullptr, TimerPeriodic, kTick);
  hardware::WritePort8(kPostCodePort, status);
  gBS->Stall(kGraceMicroseconds);
  FirePollPostKeysHook();
}
