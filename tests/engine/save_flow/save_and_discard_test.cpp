/*
 * Follows a changed setting from the engine's cache to where it is kept: a driver's own store,
 * reached by routing, or a UEFI variable. The tests edit questions, then save, discard or restore
 * defaults, and compare the cache, the routed requests and the stored variables. Several make the
 * driver refuse or fail, to pin down which changes are written, which wait and which are dropped.
 * The language stands apart, as it is stored at once when chosen.
 */
#include "engine/forms/dynamic_formsets.h"
#include "engine/library/languages.h"
#include "engine/variables/user_defaults.h"
#include "platform/support/event.h"
#include "platform/support/strings.h"
#include "tests/engine/engine_test.h"
#include "tests/host/keyboard.h"

using namespace ifr;

class SaveAndDiscard : public EngineTest {
 protected:
  static constexpr EFI_VARSTORE_ID kEfiStore = 2;

  // Question 1 lies in the driver's store, question 2 in the UEFI variable "Kept".
  void OpenBothStores() {
    driver.Publish({EfiVarStore(kEfiStore, driver.Guid(), "Kept", 1),
                    Form(1, {Numeric({1}, {}, EFI_IFR_TYPE_NUM_SIZE_16), Numeric({2, 0, 0, kEfiStore})})});
    StartSetup();
  }

  static std::string StoredLanguage() { return AsciiFromBytes(host::VariableBytes(u"PlatformLang")); }
  static EFI_STATUS ChooseLanguage(uint16_t index) {
    return WriteQuestionValue(kVariableLanguage, 0, BytesOf(index));
  }
};

TEST_F(SaveAndDiscard, ASaveWritesWhatChangedBetweenItsSignals) {
  driver.Storage.resize(2);
  OpenBothStores();
  Edit(1, 0x0201);
  Edit(2, 9);
  // The signals go into the same list as the routed requests, so one comparison shows the order of
  // both.
  const auto note = [](EFI_EVENT, void* log) { static_cast<FormsDriver*>(log)->Routed.push_back(u"signal"); };
  Event before, after;
  CreateProtocolNotifyEvent(before, SAVE_CHANGES_GROUP, note, &driver);
  CreateProtocolNotifyEvent(after, SETUP_SAVED_GROUP, note, &driver);

  EXPECT_TRUE(SaveChanges(nullptr));
  EXPECT_TRUE(SaveChanges(nullptr));
  // The first save gives signal, request, signal; the second has nothing left to route and gives
  // only its two signals. The value is written high byte first: 0x0201 becomes 0201.
  EXPECT_THAT(driver.Routed,
              ElementsAre(u"signal", u"&OFFSET=0&WIDTH=2&VALUE=0201", u"signal", u"signal", u"signal"));
  EXPECT_THAT(host::VariableBytes(u"Kept", driver.Guid()), ElementsAre(9));
}

TEST_F(SaveAndDiscard, ARefusedFormIsNamedAndTheRestWaitsUntilItsChangesAreDropped) {
  OpenBothStores();
  Edit(1, 1);
  Edit(2, 9);
  driver.RouteStatus = EFI_UNSUPPORTED;
  EXPECT_FALSE(SaveChanges(nullptr));
  EXPECT_THAT(
      notices,
      ElementsAre(u"Save error: These forms did not take their settings (EFI_UNSUPPORTED): Fixture Forms."));
  // The refusal holds back the variable too, and the refused edit stays in the cache.
  EXPECT_THAT(host::VariableBytes(u"Kept", driver.Guid()), IsEmpty());
  EXPECT_EQ(Value(1), 1);

  DropRefusedChanges();
  EXPECT_EQ(Value(1), 0);
  EXPECT_EQ(Value(2), 9);
  const size_t routed = driver.Routed.size();
  EXPECT_TRUE(SaveChanges(nullptr));
  EXPECT_THAT(host::VariableBytes(u"Kept", driver.Guid()), ElementsAre(9));
  EXPECT_EQ(driver.Routed.size(), routed);
}

TEST_F(SaveAndDiscard, AStoreThatNobodyKeepsFailsTheSaveOnlyOnceTheUserHasWrittenToIt) {
  driver.ExtractStatus = driver.RouteStatus = EFI_NOT_FOUND;
  Open({Numeric({1}, {Default(3)})});
  // The default of 3 alone is no reason to fail; the edit to 4 is, since it would be lost.
  EXPECT_TRUE(SaveChanges(nullptr));
  Edit(1, 4);
  EXPECT_FALSE(SaveChanges(nullptr));
}

TEST_F(SaveAndDiscard, ADriverMayCallItsStoreOtherThanItsFormsDo) {
  driver.AnswersTo = u"Other";
  driver.Storage[0] = 3;
  Open({Numeric({1})});
  EXPECT_EQ(Value(1), 3);
  Edit(1, 4);
  EXPECT_TRUE(SaveChanges(nullptr));
  EXPECT_EQ(driver.Storage[0], 4);
}

// The language is stored when it is chosen, and is no change to discard.
TEST_F(SaveAndDiscard, QuittingLeavesStorageAsItWasButForTheLanguage) {
  OpenBothStores();
  const auto stored = host::Nvram();
  Edit(2, 9);
  LoadDefaults(gStdDefaultsCache, nullptr);
  EXPECT_EQ(ChooseLanguage(gLanguages.size()), EFI_INVALID_PARAMETER);
  EXPECT_EQ(host::Nvram(), stored);
  ChooseLanguage(2);
  EXPECT_EQ(StoredLanguage(), gLanguages[2].Code);
  EXPECT_EQ(ReadQuestionValueAs<uint16_t>(kVariableLanguage), 2);
  const auto with_language = host::Nvram();

  // The key is queued first because the exit asks a question and waits for its answer.
  host::ScriptKeys({host::kEnter});
  EXPECT_TRUE(ExitWithoutSaving());
  EXPECT_FALSE(gResetOnExit);
  EXPECT_EQ(Value(2), 0);
  EXPECT_EQ(ReadQuestionValueAs<uint16_t>(kVariableLanguage), 2);
  // Only the contents count here; the order of the variables may differ after one is written
  // again.
  EXPECT_THAT(host::Nvram(), testing::UnorderedElementsAreArray(with_language));
  EXPECT_EQ(DiscardChanges(false), EFI_SUCCESS);
  EXPECT_EQ(StoredLanguage(), gLanguages[2].Code);
}

// At setup entry and for forms that come while setup runs alike: the defaults go into the whole declared
// store, and the whole store is written.
TEST_F(SaveAndDiscard, AStoreThatStorageLacksIsSavedAtItsDeclaredSize) {
  const auto forms = [](const FormsDriver& owner, std::string_view name) {
    return List{EfiVarStore(kEfiStore, owner.Guid(), name, 32),
                Form(1, {Numeric({1, 4, 0, kEfiStore}, {Default(3)}), Numeric({2, 0, 0, kEfiStore})})};
  };
  driver.Publish(forms(driver, "Absent"));
  StartSetup();
  gDriverFormsParentPage = 1;
  FormsDriver later;
  later.Publish(forms(later, "Later"));
  ProcessPackageNotifications();
  for (const VariableCache* cache : {&gVariableCache, &gStdDefaultsCache, &gMfgDefaultsCache})
    EXPECT_EQ((*cache)[later.Control(1).Variable].size(), 32);
  EXPECT_EQ(ReadControlNumber(later.Control(1)), 3);
  Edit(2, 7);
  DiscardChanges(false);
  // Storage still has nothing to go back to, so a discard gives the default again.
  EXPECT_EQ(Value(1), 3);
  Edit(2, 7);
  EXPECT_TRUE(SaveChanges(nullptr));
  // Byte 4 holds the default of 3 and the rest zeros; only Absent had question 2 edited, so byte 0
  // is 7 there.
  ByteVector expected(32);
  expected[4] = 3;
  EXPECT_EQ(host::VariableBytes(u"Later", later.Guid()), expected);
  expected[0] = 7;
  EXPECT_EQ(host::VariableBytes(u"Absent", driver.Guid()), expected);
}

TEST_F(SaveAndDiscard, ADiscardKeepsASavedLanguage) {
  StartSetup();
  ChooseLanguage(1);
  SaveChanges(nullptr);
  DiscardChanges(false);
  EXPECT_EQ(StoredLanguage(), gLanguages[1].Code);
}

TEST_F(SaveAndDiscard, UserDefaultsFindTheirVariableAfterItHasMoved) {
  OpenBothStores();
  Edit(2, 5);
  ASSERT_EQ(SaveUserDefaults(), EFI_SUCCESS);
  Edit(2, 6);
  SaveChanges(nullptr);

  // With another driver's forms published first, Kept no longer comes at the same place as when
  // the snapshot was taken.
  FormsDriver earlier;
  earlier.Publish({Form(1, {})});
  driver.Withdraw();
  OpenBothStores();
  EXPECT_EQ(Value(2), 6);
  RestoreUserDefaults();
  EXPECT_TRUE(gResetOnExit);
  SaveChanges(nullptr);
  EXPECT_THAT(host::VariableBytes(u"Kept", driver.Guid()), ElementsAre(5));

  // A snapshot that is cut short gives what it has.
  const ByteVector snapshot = GetCachedVariableCopy(kVariableUserDefaults);
  // The lost byte belongs to the entry for Kept, so question 2 stays at 7 instead of going back to
  // 5.
  ReplaceCachedVariable(kVariableUserDefaults, FitBytes(snapshot, snapshot.size() - 1));
  Edit(2, 7);
  RestoreUserDefaults();
  EXPECT_EQ(Value(2), 7);
}

TEST_F(SaveAndDiscard, ADateOutOfRangeKeepsTheStoredFields) {
  // The first two bytes are the year, 0x07E8 or 2024. The new year is taken; day 32 is refused and
  // the stored 20 stays; month 13 is bad in both places, so it becomes 1.
  driver.Storage = {0xE8, 0x07, 13, 20};
  Open({Date({1})});
  SetDateTimeValue(driver.Control(1), {.Year = 2030, .Month = 13, .Day = 32});
  EFI_TIME time{};
  GetDateTimeValue(driver.Control(1), time);
  EXPECT_THAT((std::array<int, 3>{time.Year, time.Month, time.Day}), ElementsAre(2030, 1, 20));
}

TEST_F(SaveAndDiscard, AStoreThatCannotBeReadForWantOfMemoryIsNamedAndNeverWritten) {
  driver.ExtractStatus = EFI_OUT_OF_RESOURCES;
  OpenBothStores();
  EXPECT_EQ(ListUnreadableForms(), u"Fixture Forms");
  Edit(1, 5);
  Edit(2, 9);
  EXPECT_TRUE(SaveChanges(nullptr));
  // What could not be read must not be written back over the driver's values. The save still
  // succeeds and stores Kept.
  EXPECT_THAT(driver.Routed, IsEmpty());
  EXPECT_THAT(host::VariableBytes(u"Kept", driver.Guid()), ElementsAre(9));

  driver.ExtractStatus = EFI_SUCCESS;
  // A new start of setup reads the store again, which clears the list.
  StartSetup();
  EXPECT_EQ(ListUnreadableForms(), u"");
}
