// The whole firmware, taken into the graphical setup by a user at the keyboard. These functions find things
// as that user would, by the texts of the shown page, and fail the test when they cannot.
#pragma once

#include <gtest/gtest.h>

#include "generated/board_variables.h"
#include "gui/setup/frame/pages.h"
#include "tests/host/graphics.h"
#include "tests/host/keyboard.h"
#include "tests/host/machine.h"
#include "tests/support/pointer.h"

class SetupFixture : public testing::Test {
 protected:
  static void StartInMode(uint8_t mode);
  // Powers on and presses F2. The board's variables may be edited before, after StartBoard().
  static void EnterSetup(uint8_t mode = StartModeOption::Advanced);

  // The first visible node of the shown page whose text begins with this; null when there is none.
  static LAYOUT_NODE* Find(std::u16string_view text);
  static bool Shows(std::u16string_view text) { return Find(text) != nullptr; }
  // The value node of the form row with that prompt, and what it shows.
  static LAYOUT_NODE& ValueNode(std::u16string_view prompt);
  static std::string ValueOf(std::u16string_view prompt);
  // The node's text, or its row's prompt.
  static std::string FocusedText();
  static std::string CurrentFormTitle();

  // With the keyboard: Right until the tab's page is open; Down until the text has the focus; that and Enter.
  static void GoToTab(std::string_view title);
  static void GoTo(std::string_view text);
  static void Choose(std::string_view text);
  // Goes to the row and replaces what its edit box holds.
  static void Enter(std::string_view prompt, std::u16string_view text);
  // Goes to the row and picks the option from its drop-down.
  static void Pick(std::string_view prompt, std::u16string_view option);

  static void ClickText(std::u16string_view text);
  // Until the slides and scrolls have ended.
  static void WaitForAnimations();
};
