#include <gmock/gmock.h>

#include "gui/setup/fan/fan_profiles.h"
#include "platform/support/variables.h"
#include "platform/support/working_settings.h"
#include "tests/host/processor.h"
#include "tests/support/setup_fixture.h"

namespace {

using host::kEnter;
using host::Press;
using testing::HasSubstr;

class FanPage : public SetupFixture {
 protected:
  void SetUp() override {
    EnterSetup();
    Press(SCAN_F6);
    ASSERT_TRUE(Shows(u"Optimize All"));
  }

  static std::string TakeLog() { return std::exchange(host::DebugLog(), {}); }
  static const NIMBO_FAN_BLOCK& Working(size_t fan) { return WorkingSettings<NIMBO_VARIABLE>()->Fans[fan]; }
  static gfx::Point OnChart(int degrees, int percent) {
    return {335 + 495 * degrees / 100, 500 - 246 * percent / 100};
  }

  static bool Enabled(std::u16string_view button) {
    return Find(button)->Widget()->GetState() == ControlState::Normal;
  }

  static constexpr gfx::Point kFanOffToggle{774, 604};
  static constexpr gfx::Point kDcHalf{780, 217};
};

TEST_F(FanPage, TheKeyboardWalksTheProfilesAndEachTakesEffect) {
  host::SaveScreenshot("fan_page");
  EXPECT_EQ(FocusedText(), "Standard");
  // Opening the page shows the fan's profile and leaves its setting as it was.
  EXPECT_EQ(Working(0).Mode, FanModeOption::Auto);
  Press(SCAN_RIGHT);
  EXPECT_EQ(Working(0).Profile, FanProfileOption::Silent);

  // Leaving the row and coming back to it changes nothing.
  Press({SCAN_DOWN, SCAN_UP});
  EXPECT_EQ(FocusedText(), "Silent");
  Press(SCAN_UP);
  GoTo("CHA1 FAN");
  host::SaveScreenshot("fan_page_list");
  TakeLog();
  Press(kEnter);
  EXPECT_EQ(FocusedText(), "Standard");
  EXPECT_THAT(TakeLog(), HasSubstr("bank 0 0x6C = 0x28"));

  Press({SCAN_ESC, SCAN_F10});
  Choose("Ok");
  ASSERT_EQ(host::RunToEnd(), host::FirmwareState::Reset);
  const NIMBO_VARIABLE saved = ReadRecordVariable<NIMBO_VARIABLE>().value();
  EXPECT_EQ(saved.Fans[0].Profile, FanProfileOption::Silent);
  EXPECT_EQ(saved.Fans[1].Mode, FanModeOption::Dc);
}

TEST_F(FanPage, AManualCurveAndFanOffWaitForApply) {
  ClickText(u"CHA2 FAN");
  EXPECT_FALSE(Enabled(u"Apply"));
  ClickText(u"Manual");
  // The profile took effect at once, which Undo can take back.
  EXPECT_EQ(Working(2).Profile, FanProfileOption::Manual);
  EXPECT_TRUE(Enabled(u"Apply"));
  EXPECT_TRUE(Enabled(u"Undo"));
  const auto edit = [] {
    Drag(OnChart(45, 70), OnChart(50, 80));
    Click(kFanOffToggle);
  };
  TakeLog();
  edit();
  host::SaveScreenshot("fan_page_manual");
  EXPECT_EQ(TakeLog(), "");
  ClickText(u"Undo");
  EXPECT_THAT(TakeLog(), HasSubstr("bank 0 0x70 = 0x80"));
  EXPECT_EQ(Working(2).FanOff, 0);
  EXPECT_EQ(Working(2).MiddleTemperature[1], 45);
  EXPECT_EQ(Working(2).Profile, FanProfileOption::Standard);
  EXPECT_FALSE(Enabled(u"Undo"));

  ClickText(u"Manual");
  edit();
  ClickText(u"Apply");
  EXPECT_FALSE(Enabled(u"Apply"));
  EXPECT_THAT(TakeLog(), HasSubstr("bank 0 0x70 = 0x1E"));
  EXPECT_EQ(Working(2).MiddleTemperature[1], 50);
  EXPECT_EQ(Working(2).MiddleDuty[1], 80);
  EXPECT_EQ(Working(2).FanOff, 1);

  // Undo returns to what was applied last, not to what the page was opened with.
  Click(kFanOffToggle);
  ClickText(u"Undo");
  EXPECT_EQ(Working(2).FanOff, 1);

  // Each output keeps its own points.
  Click(kDcHalf);
  EXPECT_EQ(Working(2).Mode, FanModeOption::Dc);
  EXPECT_EQ(Working(2).MiddleDuty[0], 50);
  EXPECT_EQ(Working(2).MiddleDuty[1], 80);
  EXPECT_FALSE(Shows(u"Fan off"));
  // A click on the half that is on only focuses the switch; '+' then asks for the other output.
  Click(kDcHalf);
  Press(u'+');
  EXPECT_EQ(Working(2).Mode, FanModeOption::Pwm);
}

TEST_F(FanPage, OptimisingLetsAManualCurveGoLower) {
  ClickText(u"CHA2 FAN");
  ClickText(u"Manual");
  Drag(OnChart(30, 60), OnChart(30, 30));
  ClickText(u"Apply");
  EXPECT_EQ(Working(2).LowerDuty[1], 60);

  ClickText(u"Optimize All");
  Drag(OnChart(30, 60), OnChart(30, 30));
  ClickText(u"Apply");
  EXPECT_EQ(Working(2).LowerDuty[1], 30);
  ClickText(u"Exit (ESC)");
  EXPECT_FALSE(Shows(u"Optimize All"));
}

}  // namespace
