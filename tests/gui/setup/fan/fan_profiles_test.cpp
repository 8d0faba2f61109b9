/*
 * Applies and reloads fan profiles on the simulated board, then checks the register writes, the
 * bytes recorded in the cached variables and the speed the fan shows. The fixture loads the
 * profiles before each test and empties the debug log, from which Writes takes what came since its
 * last call. A test that edits a variable directly must call LoadFanProfiles before gFanProfiles
 * reflects it.
 */
#include "gui/setup/fan/fan_profiles.h"

#include "board/monitor/fan_chip.h"
#include "board/monitor/sensors.h"
#include "platform/hardware/hardware.h"
#include "platform/protocols/fan_profiles.h"
#include "platform/support/event.h"
#include "platform/support/protocols.h"
#include "tests/host/processor.h"
#include "tests/support/board_setup.h"

namespace {

class Fans : public BoardSetupTest {
 protected:
  void SetUp() override {
    BoardSetupTest::SetUp();
    LoadFanProfiles();
    host::DebugLog().clear();
  }

  // The chip's log as "bank:register=value ...".
  static std::string Writes() {
    // Taking the log leaves it empty, so each call gives only the writes since the one before. An
    // entry is seven words; the fourth, fifth and seventh are kept, the last two without their
    // two-character prefix.
    std::istringstream log(std::exchange(host::DebugLog(), {}));
    std::string writes;
    for (std::string word, bank, number, value;
         log >> word >> word >> word >> bank >> number >> word >> value;)
      writes += bank + ":" + number.substr(2) + "=" + value.substr(2) + " ";
    return writes;
  }

  static ByteSpan Nimbo() { return gVariableCache[NIMBO_VARIABLE::kIndex]; }
};

TEST_F(Fans, TheChipGetsEachKindOfCurveInOrder) {
  ApplyFanProfile(kChassis1FanId, FanProfile::Standard, {}, FanOutput::Dc, false);
  EXPECT_EQ(Writes(),
            "2:21=00 0:68=80 0:69=14 0:6A=3C 0:6B=33 0:6C=28 0:6D=00 2:20=28 2:23=00 2:21=81 2:25=00 2:29=00 "
            "0:16=80 0:0A=80 0:0A=00 ");
  EXPECT_THAT(Nimbo().subspan(18, 2), ElementsAre(3, 0));

  ApplyFanProfile(kChassis2FanId, FanProfile::Turbo, {}, FanOutput::Pwm, false);
  EXPECT_EQ(
      Writes(),
      "0:70=80 0:71=1E 0:72=3C 0:73=99 0:74=1B 0:75=00 2:31=00 2:35=00 2:39=00 0:17=80 0:0A=80 0:0A=00 ");

  ApplyFanProfile(kChassis2FanId, FanProfile::FullSpeed, {}, FanOutput::Pwm, false);
  EXPECT_EQ(Writes(), "0:70=80 0:73=FF 2:31=00 2:35=00 2:39=00 ");
  // Records are 18 bytes apart, so the third fan's starts at 36. Full speed is kept in the mode
  // byte, which loading has to turn back into a profile.
  EXPECT_THAT(Nimbo().subspan(36, 2), ElementsAre(0, 2));

  ApplyFanProfile(kCpuFanId, FanProfile::Silent, {}, gFanProfiles[0].PwmMode, false);
  EXPECT_THAT(Writes(), testing::HasSubstr("2:10=37"));
  EXPECT_THAT(Nimbo().first(2), ElementsAre(3, 1));
}

TEST_F(Fans, AManualCurveIsRecordedLoadedAgainAndDrivesTheFan) {
  const FAN_CURVE points{{0, 30, 50, 60, 75}, {153, 153, 204, 255, 255}};
  ApplyFanProfile(kChassis2FanId, FanProfile::Manual, points, FanOutput::Pwm, true);
  EXPECT_THAT(Writes(), testing::EndsWith("0:70=1E "));
  // The middle point is recorded as 50 degrees and 80 percent, 204 being 80 percent of 255. Duties
  // of whole percentages survive the reload below exactly.
  EXPECT_THAT((ByteVector{Nimbo()[44], Nimbo()[46], Nimbo()[51]}), ElementsAre(50, 80, 1));
  LoadFanProfiles();
  EXPECT_EQ(gFanProfiles[2].Curve(FanProfile::Manual).Temperature, points.Temperature);
  EXPECT_EQ(gFanProfiles[2].Curve(FanProfile::Manual).Duty, points.Duty);

  EXPECT_NEAR(board::FanDuty(2, 50), 204, 2);
  EXPECT_NEAR(board::FanDuty(2, 55), 229, 2);
  // Temperatures are in tenths of a degree. At 29.0 the fan stands still, although the points give
  // a duty of 153 there.
  for (const auto& [tenths, rpm] : {std::pair{290u, 0u}, {600u, 1200u}}) {
    board::HoldSensor(HwmSensor::CpuTemperature, tenths);
    EXPECT_EQ(board::ReadSensor(HwmSensor::Chassis2Fan), rpm);
  }
}

TEST_F(Fans, ASlopeSaturatesAndAFlatteningCurveIsStraightened) {
  ApplyFanProfile(kChassis1FanId, FanProfile::Manual, {{0, 30, 35, 35, 75}, {51, 51, 255, 255, 255}},
                  FanOutput::Dc, false);
  // From 51 to 255 within 5 degrees is 40.8 a degree, too steep for the slope register, which
  // stops at 7F.
  EXPECT_THAT(Writes(), testing::HasSubstr("0:6C=7F 2:20=23 2:23=00 2:21=80"));
  ApplyFanProfile(kChassis1FanId, FanProfile::Manual, {{0, 20, 30, 70, 75}, {51, 55, 200, 255, 255}},
                  FanOutput::Dc, false);
  // One line replaces the two slopes: (255 - 55) / (70 - 20) is 4 a degree, and 20 hexadecimal is
  // eight times that.
  EXPECT_THAT(Writes(), testing::HasSubstr("0:6C=20 2:20=1E 2:23=00 2:21=80"));
}

TEST_F(Fans, LoadingToleratesWhateverIsStored) {
  NIMBO_VARIABLE& nimbo = *WorkingSettings<NIMBO_VARIABLE>();
  nimbo.Fans[0].Mode = FanModeOption::FullSpeed;
  nimbo.Fans[1] = {.Mode = FanModeOption::Dc,
                   .Profile = 9,
                   .UpperTemperature = 80,
                   .MiddleTemperature = {74},
                   .LowerTemperature = {70}};
  LoadFanProfiles();
  EXPECT_EQ(gFanProfiles[0].Profile, FanProfile::FullSpeed);
  EXPECT_EQ(gFanProfiles[1].Profile, FanProfile::Standard);
  // The upper point is held to 75, and each lower one stays 5 degrees below the next: 80, 74 and
  // 70 become 75, 70 and 65.
  EXPECT_THAT(gFanProfiles[1].Curve(FanProfile::Manual).Temperature, ElementsAre(0, 65, 70, 75, 75));

  ReplaceCachedVariable(NIMBO_CONFIG_VARIABLE::kIndex, ByteVector(10));
  LoadFanProfiles();
  ApplyFanProfile(kCpuFanId, FanProfile::Turbo, {}, FanOutput::Dc, false);
  EXPECT_EQ(Writes(), "");
}

TEST_F(Fans, OptimisingLowersTheMinimumDutyOfTheOutputInUse) {
  EXPECT_EQ(gFanProfiles[2].MinimumDuty, 153);
  RequestFanOptimization();
  LoadFanProfiles();
  EXPECT_EQ(gFanProfiles[2].MinimumDuty, 43);
  EXPECT_EQ(gFanProfiles[2].Curve(FanProfile::Manual).Duty[0], 43);

  hardware::WriteMemory32(0xFEC30008, 0xFF);
  SelectFanCurveTemplate(kChassis2FanId, FanOutput::Pwm);
  EXPECT_EQ(hardware::ReadMemory32(0xFEC30000), 0x10);
  // Only bit 4 changes: FF without 10 is EF. The other bits must survive.
  EXPECT_EQ(hardware::ReadMemory32(0xFEC30008), 0xEF);
  SelectFanCurveTemplate(kChassis2FanId, FanOutput::Dc);
  EXPECT_EQ(hardware::ReadMemory32(0xFEC30000), 0);
  EXPECT_EQ(gFanProfiles[2].MinimumDuty, 51);
}

// Setup loads the records at each visit, and must not leave a handle behind each time.
TEST_F(Fans, OtherDriversFindOneRecordAndHearOfEachReload) {
  // The callback writes through a pointer to this counter, so it is declared before the event and
  // outlives it.
  size_t heard = 0;
  Event reload;
  ASSERT_EQ(CreateProtocolNotifyEvent(
                reload, FAN_PROFILES_PROTOCOL_GUID,
                [](EFI_EVENT, void* count) { ++*static_cast<size_t*>(count); }, &heard),
            EFI_SUCCESS);
  for (int visit = 0; visit < 3; ++visit) {
    LoadFanProfiles();
    RequestFanOptimization();
  }
  EXPECT_EQ(heard, 3u);
  ASSERT_EQ(LocateHandles(FAN_PROFILES_PROTOCOL_GUID).size(), 1u);
  using Records = std::array<FAN_CURVE_PROFILE, kFanCount>;
  // Other drivers get the live array itself, not a copy.
  EXPECT_EQ(LocateProtocol<Records>(FAN_PROFILES_PROTOCOL_GUID), &gFanProfiles);
  EXPECT_TRUE(LocateHandles(FAN_OPTIMIZE_REQUEST_PROTOCOL_GUID).empty());
}

}  // namespace
