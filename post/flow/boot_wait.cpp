#include "post/flow/boot_wait.h"

#include <algorithm>
#include <iterator>

#include "engine/hooks.h"
#include "engine/variables/variable_cache.h"
#include "engine/variables/variable_storage.h"
#include "platform/hardware/hardware.h"
#include "platform/protocols/keycode_input.h"
#include "platform/support/event.h"
#include "platform/support/protocols.h"
#include "post/flow/boot_flow.h"
#include "post/flow/hot_keys.h"

namespace {

constexpr uint64_t kTick = TimerMilliseconds(100);
constexpr uint16_t kTicksPerSecond = 10;
constexpr uint16_t kDefaultSeconds = 10;
// Where the machine cannot wait, the wait looks this often.
constexpr size_t kPollIntervalMicroseconds = 5'000;

// The wait rests until a key arrives, its time is up, or a tick falls due: the platform's POST poll and the
// tick hook are served ten times a second, and need no key to be served.
class WaitEvents {
 public:
  explicit WaitEvents(BootTimeout timeout) : over_(timeout == kNoWait) {
    if (over_) return;
    if (timeout != kWaitForever) {
      // Without a timer the wait would never end.
      if (EFI_ERROR(CreateTimerEvent(time_up_, nullptr, nullptr, TimerRelative, timeout * kTick)))
        over_ = true;
    }
    CreateTimerEvent(tick_, nullptr, nullptr, TimerPeriodic, kTick);
    if (const KEYCODE_INPUT_PROTOCOL* keyboard = OpenKeyCodeInput()) key_ = keyboard->WaitForKey;
  }

  bool IsOver() const { return over_; }

  void Rest() {
    EFI_EVENT events[] = {time_up_.Get(), tick_.Get(), key_};
    EFI_EVENT* first = time_up_ ? events : events + 1;
    const size_t count = static_cast<size_t>(
        std::ranges::count_if(first, std::end(events), [](EFI_EVENT event) { return event != nullptr; }));
    size_t index = 0;
    // Without a tick there is nothing to wait for but a key, and a platform that cannot wait (at a raised
    // priority) refuses; both are polled. The event that ends the wait is reset by it.
    if (!tick_ || EFI_ERROR(gBS->WaitForEvent(count, first, &index))) {
      gBS->Stall(kPollIntervalMicroseconds);
    } else if (first[index] == time_up_.Get()) {
      over_ = true;
    }
    if (time_up_.IsSignalled()) over_ = true;
  }

 private:
  bool over_;
  Event time_up_;
  Event tick_;
  EFI_EVENT key_ = nullptr;
};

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
  WaitEvents wait(timeout);
  SignalProtocolEvent(BOOT_WAIT_STARTING_GUID);
  while (!wait.IsOver() && !IsRequestPending()) {
    FirePollPostKeysHook();
    CallHook(HOOK_POST_WAIT_TICK);
    if (!IsRequestPending()) wait.Rest();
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
