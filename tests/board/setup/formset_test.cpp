#include "board/monitor/sensors.h"
#include "board/setup/user_profiles.h"
#include "engine/boot_lists.h"
#include "generated/board_strings.h"
#include "generated/form_ids.h"
#include "platform/protocols/memory_profile.h"
#include "tests/host/processor.h"
#include "tests/support/board_setup.h"

using namespace board;

namespace {

using BoardForms = BoardSetupTest;

std::vector<std::u16string> OptionTexts(const CONTROL_INFO& control) {
  const QuestionOptions list = GetQuestionOptions(control);
  std::vector<std::u16string> texts;
  for (const QuestionOption& option : list.Options) texts.push_back(GetText(list.HiiHandle, option.TextId));
  return texts;
}

ByteVector ExportProfile() {
  size_t size = 0;
  void* data = nullptr;
  EXPECT_EQ(TransferUserProfile(USER_PROFILE_EXPORT, &size, &data), EFI_SUCCESS);
  return ToVector(Buffer(data, size));
}

EFI_STATUS ImportProfile(ByteVector file) {
  size_t size = file.size();
  void* data = file.data();
  return TransferUserProfile(USER_PROFILE_IMPORT, &size, &data);
}

TEST(BoardSettings, AStoredValueIsKeptAndAShortOneCompleted) {
  WriteRecordVariable(TIMEOUT_VARIABLE{9});
  WriteVariable(SETUP_LED_DATA::kName, SETUP_LED_DATA::kGuid, kVariableStoredRuntime, ByteVector{0});
  StartBoard();
  EXPECT_EQ(ReadRecordVariable<TIMEOUT_VARIABLE>()->Seconds, 9);
  EXPECT_THAT(host::VariableBytes(SETUP_LED_DATA::kName, SETUP_LED_DATA::kGuid), ElementsAre(0, 0, 0, 1));
}

TEST_F(BoardForms, TheDefaultFavouritesAreOnTheirForms) {
  const std::pair<EFI_STRING_ID, EFI_FORM_ID> favourites[] = {
      {1975, 10009}, {2021, 10009}, {1839, 10009}, {1843, 10009}, {1842, 10009}, {1846, 10009},
      {1849, 10009}, {1938, 10009}, {195, 10037},  {505, 10010},  {2918, 10010}, {38, 10015},
      {2338, 10015}, {36, 10089},   {1773, 10089}, {1218, 10015}};
  for (const auto& [prompt, form] : favourites)
    EXPECT_EQ(gPageTable[Row(prompt).PageId].FormId, form) << prompt;
}

TEST_F(BoardForms, DefaultsUndoEverySettingButThePasswords) {
  std::map<const CONTROL_INFO*, ByteVector> defaults;
  ForEachControl([&](const CONTROL_INFO& control) {
    const bool own = control.Variable == kVariableSetup ||
                     (control.Variable >= NIMBO_VARIABLE::kIndex && control.Variable < kFixedVariableCount);
    if (!own || control.Width == 0 || control.Has(CONTROL_FLAG_DEFAULT_EXPRESSION)) return;
    defaults[&control] = ReadControlValue(control);
    WriteControlNumber(control, ReadControlNumber(control) + 1);
  });
  WorkingSettings<ENGINE_SETUP_DATA>()->UserPassword[0] = u'X';

  LoadDefaults(gStdDefaultsCache, nullptr);
  EXPECT_EQ(WorkingSettings<ENGINE_SETUP_DATA>()->UserPassword[0] + 0, u'X');
  for (const auto& [control, value] : defaults)
    EXPECT_EQ(ReadControlValue(*control), value)
        << "variable " << control->Variable << " at " << control->Offset;
  EXPECT_EQ(gMfgDefaultsCache[NIMBO_VARIABLE::kIndex][0], FanModeOption::FullSpeed);
}

TEST_F(BoardForms, ABufferStoreIsSavedThroughConfigAccess) {
  EXPECT_EQ(ReadControlNumber(Row(STR_TRANSFER_TIME_OUT)), 20);
  Set(STR_TRANSFER_TIME_OUT, 45);
  ASSERT_TRUE(SaveChanges(nullptr));
  EXPECT_EQ(ReadRecordVariable<USB_SUPPORT_VARIABLE>()->TransferTimeoutSeconds, 45);
  EXPECT_EQ(ReadRecordVariable<USB_SUPPORT_VARIABLE>()->MassStorage, SwitchOption::Enabled);
}

TEST_F(BoardForms, RowsDependOnEachOtherAndAConflictStopsTheSave) {
  Set(STR_SATA_CONTROLLER, SwitchOption::Disabled);
  EXPECT_EQ(EvaluateControlCondition(Row(STR_SATA_MODE)), CONDITION_SUPPRESSED);
  EXPECT_EQ(EvaluateControlCondition(Row(STR_SMART_SELF_TEST)), CONDITION_GRAYED_OUT);

  Set(STR_LAUNCH_CSM, AutoSwitchOption::Enabled);
  EXPECT_FALSE(CheckNoSubmitConditions());
  Set(STR_OS_TYPE, OsTypeOption::Uefi);
  EXPECT_FALSE(SaveChanges(nullptr));
  Set(STR_OS_TYPE, OsTypeOption::Other);
  Set(STR_SUSTAINED_POWER_LIMIT, 129);
  EXPECT_FALSE(SaveChanges(nullptr));
  EXPECT_THAT(notices,
              ElementsAre(u"Submit error: Secure Boot cannot be used while Launch CSM is enabled.",
                          u"Submit error: The sustained power limit must not be above the peak limit."));
}

TEST_F(BoardForms, ADangerousCoreVoltageNeedsItsSwitch) {
  EXPECT_TRUE(EFI_ERROR(Set(STR_CORE_VOLTAGE_OVERRIDE, 1455)));
  EXPECT_EQ(ReadControlNumber(Row(STR_CORE_VOLTAGE_OVERRIDE)), 1250);
  Set(STR_CPU_OVERVOLTAGE, SwitchOption::Enabled);
  EXPECT_EQ(Set(STR_CORE_VOLTAGE_OVERRIDE, 1455), EFI_SUCCESS);
  EXPECT_EQ(ReadControlNumber(Row(STR_CORE_VOLTAGE_OVERRIDE)), 1455);
}

TEST_F(BoardForms, TheMemoryProfileIsOneChoiceOnTheFormAndInTheProtocol) {
  auto* profiles = LocateProtocol<MEMORY_PROFILE_PROTOCOL>();
  EXPECT_EQ(profiles->GetCurrent(profiles), kNoMemoryProfile);
  Set(STR_MEMORY_FREQUENCY, 2133);
  Set(STR_MEMORY_PROFILE, MemoryProfileOption::First);
  EXPECT_EQ(profiles->GetCurrent(profiles), 0);
  EXPECT_EQ(ReadControlNumber(Row(STR_MEMORY_FREQUENCY)), 3200);
  profiles->Select(profiles, 1);
  EXPECT_EQ(ReadControlNumber(Row(STR_MEMORY_FREQUENCY)), 2666);
  // Off again, the choice of before the profiles is back.
  profiles->Select(profiles, 2);
  EXPECT_EQ(ReadControlNumber(Row(STR_MEMORY_PROFILE)), MemoryProfileOption::Disabled);
  EXPECT_EQ(ReadControlNumber(Row(STR_MEMORY_FREQUENCY)), 2133);
  Set(STR_MEMORY_PROFILE, MemoryProfileOption::First);
  Set(STR_MEMORY_PROFILE, MemoryProfileOption::Disabled);
  EXPECT_EQ(ReadControlNumber(Row(STR_MEMORY_FREQUENCY)), 2133);
}

TEST_F(BoardForms, AMonitorRowShowsItsSensorAfterEachCallback) {
  HoldSensor(HwmSensor::Rail12v, 12034);
  CallQuestionCallback(Row(STR_RAIL_12V), REASON_CHANGING);
  EXPECT_THAT(OptionTexts(Row(STR_RAIL_12V)), ElementsAre(u"12.034 V", u"Ignore"));
}

TEST_F(BoardForms, TheDeleteRowListsTheOptionsThatExist) {
  gDriverOptions = {{.Number = 7, .Description = u"Seven"}};
  EXPECT_THAT(OptionTexts(Row(STR_DELETE_DRIVER_OPTION)), ElementsAre(u"Select one to delete", u"Seven"));
  EXPECT_EQ(GetQuestionOptions(Row(STR_DELETE_DRIVER_OPTION)).Options.back().Value, 7);
}

TEST_F(BoardForms, AUserProfileCarriesTheSettingsButNoPassword) {
  Set(STR_POST_DELAY_TIME, 12);
  const ByteVector without_password = ExportProfile();
  WorkingSettings<ENGINE_SETUP_DATA>()->AdministratorPassword[0] = u'X';
  const ByteVector profile = ExportProfile();
  EXPECT_EQ(profile, without_password);
  Set(STR_POST_DELAY_TIME, 5);

  ByteVector damaged = profile;
  damaged[profile.size() / 2] ^= 1;
  EXPECT_EQ(ImportProfile(damaged), kUserProfileDamaged);
  EXPECT_EQ(ImportProfile({}), kUserProfileDamaged);
  host::CpuidLeaves()[1].Eax = 0x800F00;
  EXPECT_EQ(ImportProfile(profile), kUserProfileOtherProcessor);
  EXPECT_EQ(ReadControlNumber(Row(STR_POST_DELAY_TIME)), 5);

  host::CpuidLeaves().clear();
  EXPECT_EQ(ImportProfile(profile), EFI_SUCCESS);
  EXPECT_EQ(ReadControlNumber(Row(STR_POST_DELAY_TIME)), 12);
  EXPECT_EQ(WorkingSettings<ENGINE_SETUP_DATA>()->AdministratorPassword[0] + 0, u'X');
}

}  // namespace
