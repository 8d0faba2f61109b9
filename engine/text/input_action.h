// The input of the text screens: the next key, timer tick or mouse report, offered to one object after
// another until one consumes it.
#pragma once

#include <optional>

#include "engine/input.h"
#include "platform/support/event.h"

// Waits 50 ms at most, at any task priority. Keys typed ahead of the one returned are dropped.
std::optional<KEY_DATA_RECORD> ReadKeyWithTimeout();

// A key that is waiting now: through the key-code protocol, or the console's plain input where the platform
// has no such protocol. A report of the modifiers alone is none.
std::optional<KEY_DATA_RECORD> ReadWaitingKey();

// A lock key, or a modifier on its own.
bool IsSilentKey(const KEY_DATA_RECORD& key);

enum class ACTION_KIND : uint16_t { None, Key, Timer, Mouse };

struct INPUT_ACTION {
  ACTION_KIND Kind = ACTION_KIND::None;
  KEY_DATA_RECORD Key{};
  // Tenths of a second since the last timer action.
  uint32_t Ticks = 0;
  MOUSE_REPORT Mouse{};

  bool IsKey() const { return Kind == ACTION_KIND::Key; }
  bool IsTimer() const { return Kind == ACTION_KIND::Timer; }
  bool IsMouse() const { return Kind == ACTION_KIND::Mouse; }

  // What a key or a mouse report means.
  ENGINE_ACTION Code() const;

  // Consumes the action.
  void ClearInputAction() { *this = {}; }
};

// Produces keys and ticks. Its timer runs for as long as it lives.
class InputSource {
 public:
  InputSource();
  InputSource(const InputSource&) = delete;
  InputSource& operator=(const InputSource&) = delete;

  // Fills in the next action, unless the last one has not been consumed. False when none came in time.
  bool GetInputAction(INPUT_ACTION& action);

  // For a modal loop, which consumes whatever it reads.
  INPUT_ACTION WaitForAction();

 private:
  static void CountTimerTick(EFI_EVENT event, void* source);

  volatile uint32_t ticks_ = 0;
  Event timer_;
};
