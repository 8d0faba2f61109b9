/*
 * Runs eased, timed callbacks from one shared list of running states. Starting or resuming an
 * animation puts its state on that list, and the event loop's step then works out each one's
 * progress from the clock, so a late step skips ahead rather than slowing down. Callbacks may
 * start, stop or destroy animations while a step is under way.
 */
#include "gui/toolkit/core/animation.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "gui/toolkit/core/clock.h"

struct ANIMATION_STATE {
  uint32_t Duration;
  CAnimation::Ease Ease;
  std::function<void(double)> OnStep;
  std::function<void()> OnEnd;
  uint64_t Start = 0;
  uint64_t PauseStart = 0;
  // Goes up whenever the owner starts or stops the animation, which its own callbacks may do.
  uint32_t Run = 0;
  bool Repeat = false;
  bool Reverse = false;
  bool AutoReverse = false;
  bool Running = false;
};

namespace {

std::vector<std::shared_ptr<ANIMATION_STATE>> gRunning;
uint64_t gLastStepMs;

void SetRunning(const std::shared_ptr<ANIMATION_STATE>& state, bool running) {
  if (std::exchange(state->Running, running) == running) return;
  if (running) {
    gRunning.push_back(state);
  } else {
    std::erase(gRunning, state);
  }
}

void Advance(const std::shared_ptr<ANIMATION_STATE>& state, uint64_t now) {
  // A callback earlier in the step may have restarted this one after `now` was read; the minimum
  // makes that zero instead of wrapping.
  const uint64_t elapsed = now - std::min(now, state->Start);
  // A zero duration counts as over at once, which also keeps the division below from dividing by
  // zero.
  const bool over = elapsed >= state->Duration;
  const double progress = over ? 1.0 : static_cast<double>(elapsed) / state->Duration;
  const uint32_t run = state->Run;
  if (state->OnStep) state->OnStep(state->Ease(state->Reverse ? 1.0 - progress : progress));
  // If the step callback started or stopped the animation, the ending below would undo that.
  if (!over || state->Run != run) return;

  state->Start = now;
  if (state->AutoReverse) state->Reverse = !state->Reverse;
  // Settled before `OnEnd`, so that a start or stop made there has the last word.
  SetRunning(state, state->Repeat || state->AutoReverse);
  if (state->OnEnd) state->OnEnd();
}

}  // namespace

double EaseLinear(double progress) {
  return progress;
}

double EaseQuadratic(double progress) {
  return progress * (2 - progress);
}

double EaseCubic(double progress) {
  return progress * progress * progress;
}

CAnimation::CAnimation(uint32_t duration_ms, Ease ease, std::function<void(double)> on_step,
                       std::function<void()> on_end)
    : state_(std::make_shared<ANIMATION_STATE>(
          ANIMATION_STATE{duration_ms, ease, std::move(on_step), std::move(on_end)})) {}

CAnimation::~CAnimation() {
  Stop();
}

void CAnimation::SetDuration(uint32_t duration_ms) {
  state_->Duration = duration_ms;
}

void CAnimation::SetRepeat(bool on) {
  state_->Repeat = on;
}

void CAnimation::SetReverse(bool on) {
  state_->Reverse = on;
}

void CAnimation::SetAutoReverse(bool on) {
  state_->AutoReverse = on;
}

void CAnimation::Start() {
  ++state_->Run;
  state_->Start = NowInMilliseconds();
  state_->PauseStart = 0;
  SetRunning(state_, true);
}

void CAnimation::Stop() {
  ++state_->Run;
  if (state_->Running) state_->PauseStart = NowInMilliseconds();
  SetRunning(state_, false);
}

void CAnimation::Resume() {
  if (state_->PauseStart == 0) return;
  // Moves the start by the length of the pause: started at 1000, stopped at 1050 and resumed at
  // 1300, it starts at 1250 and is still 50 ms in.
  state_->Start += NowInMilliseconds() - std::exchange(state_->PauseStart, 0);
  SetRunning(state_, true);
}

bool CAnimation::IsRunning() const {
  return state_->Running;
}

void CAnimationManager::Step() {
  if (gRunning.empty()) return;
  const uint64_t now = NowInMilliseconds();
  // The second test lets a step through if the clock reads earlier than the last step, which would
  // otherwise block until it caught up.
  if (now < gLastStepMs + kFrameMs && now >= gLastStepMs) return;
  gLastStepMs = now;
  // A copy, because callbacks change the list; it also keeps each state alive if its owner goes.
  for (const auto& state : std::vector(gRunning)) {
    if (state->Running) Advance(state, now);
  }
}

std::optional<uint64_t> CAnimationManager::NextStepMs() {
  if (gRunning.empty()) return std::nullopt;
  return gLastStepMs + kFrameMs;
}
