// A parser of outside bytes, as scripts/fuzz and the replay test drive it. The sanitizers do most of the
// judging; a target that knows more of the right result checks it with Require.
#pragma once

#include <map>
#include <string>

#include "platform/support/bytes.h"
#include "tests/host/machine.h"

using Inputs = std::vector<ByteVector>;

struct FuzzTarget {
  // Once in a process, on a machine that has just been powered on. Gives the seeds.
  Inputs (*Prepare)();
  // Leaves the machine fit for the next input.
  void (*Run)(ByteSpan input);
};

inline std::map<std::string, FuzzTarget>& FuzzTargets() {
  static std::map<std::string, FuzzTarget> targets;
  return targets;
}

// For a constant beside the target's functions.
struct FuzzTargetRegistration {
  FuzzTargetRegistration(const char* name, Inputs (*prepare)(), void (*run)(ByteSpan)) {
    FuzzTargets()[name] = {prepare, run};
  }
};

inline void Require(bool holds, const char* otherwise) {
  if (!holds) host::Violation(otherwise);
}

// Lets the sanitizer see whether a result lies in live memory.
inline void Touch(ByteSpan bytes) {
  volatile uint8_t ends = bytes.empty() ? 0 : bytes.front() ^ bytes.back();
  static_cast<void>(ends);
}
