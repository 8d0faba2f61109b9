// An empty desktop of 1024x768 on the reference board, with fonts, pictures, keyboard and pointer. The test
// runs its passes: through Settle(), PressKey() and the functions of pointer.h.
#pragma once

#include <gtest/gtest.h>

#include "gui/toolkit/core/desktop.h"
#include "tests/host/graphics.h"
#include "tests/host/keyboard.h"
#include "tests/support/pointer.h"

class DesktopFixture : public testing::Test {
 protected:
  DesktopFixture();
  ~DesktopFixture() override;

  static CDesktop& Desktop() { return CDesktop::GetInstance(); }
  // The parent for the test's views.
  static CView& PageLayer();

  static void PressKey(host::Key key);
};
