#include "board/mouse/mouse_device.h"

#include "platform/protocols/mouse_device.h"
#include "platform/support/event.h"
#include "platform/support/protocols.h"

namespace board {
namespace {

constexpr size_t kQueueLength = 64;
constexpr int32_t kMostWheelSteps = 8;

struct Axis {
  uint32_t First;
  uint32_t Count;

  uint32_t Middle() const { return First + Count / 2; }

  uint32_t Move(uint32_t position, int64_t value, bool is_absolute) const {
    const int64_t moved =
        is_absolute ? First + value * Count / (PointerReport::kFullRange + 1) : position + value;
    return static_cast<uint32_t>(std::clamp<int64_t>(moved, First, int64_t{First} + Count - 1));
  }
};

struct State {
  uint32_t X = 0;
  uint32_t Y = 0;
  MOUSE_BUTTON_STATE Buttons = MOUSE_BUTTON_NONE;

  bool operator==(const State&) const = default;
};

Axis gHorizontal{0, 1};
Axis gVertical{0, 1};
bool gStarted;
bool gSuspended;

State gReported;
// What the devices did since, oldest first. Its room is reserved, so a report never allocates.
std::vector<State> gQueue;

State Latest() {
  return gQueue.empty() ? gReported : gQueue.back();
}

void Enqueue(const State& state) {
  if (state == Latest()) return;
  // A move replaces the move before it. A press or release keeps its own position.
  const size_t count = gQueue.size();
  const bool follows_move = count != 0 && gQueue.back().Buttons == state.Buttons &&
                            (count > 1 ? gQueue[count - 2] : gReported).Buttons == state.Buttons;
  if (follows_move || count == kQueueLength) gQueue.pop_back();
  gQueue.push_back(state);
}

MOUSE_BUTTON_STATE ButtonsOf(const PointerReport& report) {
  if (report.Left) return MOUSE_BUTTON_LEFT;
  if (report.Right) return MOUSE_BUTTON_RIGHT;
  return report.Middle ? MOUSE_BUTTON_MIDDLE : MOUSE_BUTTON_NONE;
}

// What was meant for an earlier screen must not reach the next one.
EFI_STATUS Switch(bool& flag, bool on) {
  const TplGuard guard(TPL_NOTIFY);
  flag = on;
  gQueue.clear();
  gReported.Buttons = MOUSE_BUTTON_NONE;
  return EFI_SUCCESS;
}

EFI_STATUS Update(MOUSE_DEVICE_PROTOCOL*) {
  const TplGuard guard(TPL_NOTIFY);
  if (gQueue.empty()) return EFI_SUCCESS;
  gReported = gQueue.front();
  gQueue.erase(gQueue.begin());
  return EFI_SUCCESS;
}

EFI_STATUS SetScreenRange(MOUSE_DEVICE_PROTOCOL*, uint32_t left, uint32_t top, uint32_t width,
                          uint32_t height) {
  if (width == 0 || height == 0) return EFI_INVALID_PARAMETER;
  const TplGuard guard(TPL_NOTIFY);
  gHorizontal = {left, width};
  gVertical = {top, height};
  gQueue.clear();
  gReported = {gHorizontal.Middle(), gVertical.Middle()};
  return EFI_SUCCESS;
}

EFI_STATUS GetPosition(MOUSE_DEVICE_PROTOCOL*, uint32_t* x, uint32_t* y, uint32_t* z) {
  if (x == nullptr || y == nullptr) return EFI_INVALID_PARAMETER;
  *x = gReported.X;
  *y = gReported.Y;
  // The wheel is reported as button states.
  if (z != nullptr) *z = 0;
  return EFI_SUCCESS;
}

EFI_STATUS GetButtonState(MOUSE_DEVICE_PROTOCOL*, MOUSE_BUTTON_STATE* state) {
  if (state == nullptr) return EFI_INVALID_PARAMETER;
  *state = gReported.Buttons;
  return EFI_SUCCESS;
}

BOOLEAN IsBusy(MOUSE_DEVICE_PROTOCOL*) {
  const TplGuard guard(TPL_NOTIFY);
  return !gQueue.empty() || gReported.Buttons != MOUSE_BUTTON_NONE;
}

MOUSE_DEVICE_PROTOCOL gMouseProtocol{
    .Update = Update,
    .SetScreenRange = SetScreenRange,
    .Resume = [](MOUSE_DEVICE_PROTOCOL*) { return Switch(gSuspended, false); },
    .Suspend = [](MOUSE_DEVICE_PROTOCOL*) { return Switch(gSuspended, true); },
    .GetPosition = GetPosition,
    .SetMode = [](MOUSE_DEVICE_PROTOCOL*, MOUSE_MODE) { return Switch(gStarted, true); },
    .GetButtonState = GetButtonState,
    .Stop = [](MOUSE_DEVICE_PROTOCOL*) { return Switch(gStarted, false); },
    // This board draws no cursor of its own, so it has none to hide, or to draw again after a pass.
    .SetCursorMode = [](MOUSE_DEVICE_PROTOCOL*, MOUSE_CURSOR_MODE) -> EFI_STATUS { return EFI_SUCCESS; },
    .EndOfPass = [](void*) -> EFI_STATUS { return EFI_SUCCESS; },
    .IsBusy = IsBusy,
};

}  // namespace

// Nothing of an earlier start stays: no screen, no queue, stopped.
void InstallMouseDevice() {
  gHorizontal = gVertical = {0, 1};
  gStarted = gSuspended = false;
  gReported = {};
  gQueue.clear();
  gQueue.reserve(kQueueLength);
  InstallProtocolOnNewHandle(gMouseProtocol);
}

void ReportPointer(const PointerReport& report) {
  const TplGuard guard(TPL_NOTIFY);
  if (!gStarted || gSuspended) return;
  const State state{gHorizontal.Move(Latest().X, report.X, report.IsAbsolute),
                    gVertical.Move(Latest().Y, report.Y, report.IsAbsolute), ButtonsOf(report)};
  Enqueue(state);
  // The client sees only changes, so each step of the wheel is a press and a release.
  for (int32_t steps = std::abs(std::clamp(report.Wheel, -kMostWheelSteps, kMostWheelSteps)); steps > 0;
       --steps) {
    Enqueue({state.X, state.Y, report.Wheel > 0 ? MOUSE_WHEEL_UP : MOUSE_WHEEL_DOWN});
    Enqueue(state);
  }
}

}  // namespace board
