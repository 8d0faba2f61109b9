// Setup's engine at work on the reference board's own forms, without a screen.
#pragma once

#include "engine/browser/setup_services.h"
#include "engine/library/hii_strings.h"
#include "generated/board_variables.h"
#include "platform/support/working_settings.h"
#include "tests/engine/engine_test.h"

class BoardSetupTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    StartSetup();
    InstallSetupServices();
  }

  // The first control with that prompt of the board's strings.
  static const CONTROL_INFO& Row(EFI_STRING_ID prompt) {
    const CONTROL_INFO* found = nullptr;
    ForEachControl([&](const CONTROL_INFO& control) {
      if (found == nullptr && control.PromptId == prompt) found = &control;
    });
    if (found == nullptr) std::abort();
    return *found;
  }

  static EFI_STATUS Set(EFI_STRING_ID prompt, uint64_t value) { return Edit(Row(prompt), value); }
};
