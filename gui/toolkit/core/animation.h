// Time-based animations, stepped by the event loop at most once a frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

double EaseLinear(double progress);
double EaseQuadratic(double progress);
double EaseCubic(double progress);

inline int32_t Interpolate(int32_t from, int32_t to, double progress) {
  return static_cast<int32_t>((to - from) * progress + from);
}

// Stops when it is destroyed.
class CAnimation {
 public:
  using Ease = double (*)(double progress);

  // `on_step` gets the eased progress, 1.0 last; `on_end` follows that. Either may be empty.
  CAnimation(uint32_t duration_ms, Ease ease, std::function<void(double)> on_step,
             std::function<void()> on_end = {});
  CAnimation(const CAnimation&) = delete;
  ~CAnimation();

  void SetDuration(uint32_t duration_ms);
  // Starts again after every end.
  void SetRepeat(bool on);
  // Runs from 1.0 to 0.0.
  void SetReverse(bool on);
  // Turns round at every end.
  void SetAutoReverse(bool on);

  // From the beginning, also when it is running.
  void Start();
  // Without a last step and without `on_end`.
  void Stop();
  // Goes on from where it was stopped.
  void Resume();
  bool IsRunning() const;

 private:
  // Shared with the manager for the length of a step, in which the owner may be destroyed.
  std::shared_ptr<struct ANIMATION_STATE> state_;
};

class CAnimationManager {
 public:
  // One frame apart: the screen has no use for more, and the loop rests between them.
  static constexpr uint64_t kFrameMs = 16;

  // Advances every running animation to the present, once a frame has passed since the last step.
  static void Step();
  // When the next step falls due, while an animation runs.
  static std::optional<uint64_t> NextStepMs();
};
