#include "engine/variables/save_journal.h"

#include "engine/save_flow/save_and_discard.h"
#include "platform/protocols/vemo_variables.h"
#include "post/boot/boot_options.h"
#include "tests/engine/engine_test.h"
#include "tests/support/boot_targets.h"

using namespace ifr;

class SaveJournal : public EngineTest {
 protected:
  static constexpr EFI_VARSTORE_ID kEfiStore = 2;
  static constexpr char16_t kJournal[] = u"SaveJournal";
  static constexpr char16_t kSaveCounter[] = u"SetUpdateCountVar";
  static constexpr EFI_GUID kSaveCounterGuid = "81C76078-BFDE-4368-9790-570914C01A65"_guid;

  // Question 1 lies in the driver's store, question 2 in the UEFI variable "Kept".
  void EditBothStores() {
    driver.Storage.resize(2);
    driver.Publish({EfiVarStore(kEfiStore, driver.Guid(), "Kept", 1),
                    Form(1, {Numeric({1}, {}, EFI_IFR_TYPE_NUM_SIZE_16), Numeric({2, 0, 0, kEfiStore})})});
    StartSetup();
    Edit(1, 0x0201);
    Edit(2, 9);
  }

  // As a power cut right after the journal: no variable write after the first reaches storage.
  static void CutAfterFirstWrite() {
    host::FailVariableWrites([writes = 0](std::u16string_view) mutable { return writes++ != 0; });
  }
};

TEST_F(SaveJournal, IsWrittenBeforeEverythingElseAndDeletedAfter) {
  EditBothStores();
  host::VariableWrites().clear();
  EXPECT_TRUE(SaveChanges(nullptr));
  // The count of saves is part of the save, and goes last.
  EXPECT_THAT(host::VariableWrites(), ElementsAre(kJournal, u"Kept", kSaveCounter, kJournal));
  EXPECT_THAT(host::VariableBytes(kJournal, gVemoVariableGuid), IsEmpty());
  EXPECT_THAT(driver.Routed, ElementsAre(u"&OFFSET=0&WIDTH=2&VALUE=0201"));
  EXPECT_EQ(TakeInterruptedSaveNotice(), std::nullopt);
}

TEST_F(SaveJournal, ACutSaveIsCompletedAtTheNextStartAndTheDriversStoresAreNamed) {
  EditBothStores();
  CutAfterFirstWrite();
  SaveChanges(nullptr);
  host::FailVariableWrites(nullptr);
  // The cut came after the driver's store, before the variable.
  ASSERT_THAT(host::VariableBytes(u"Kept", driver.Guid()), IsEmpty());
  ASSERT_THAT(host::VariableBytes(kJournal, gVemoVariableGuid), Not(IsEmpty()));

  ASSERT_THAT(host::VariableBytes(kSaveCounter, kSaveCounterGuid), IsEmpty());

  ReplaySaveJournal();
  EXPECT_THAT(host::VariableBytes(u"Kept", driver.Guid()), ElementsAre(9));
  EXPECT_EQ(ReadVariableAs<uint32_t>(kSaveCounter, kSaveCounterGuid), 1U);
  EXPECT_THAT(host::VariableBytes(kJournal, gVemoVariableGuid), IsEmpty());
  const auto notice = TakeInterruptedSaveNotice();
  ASSERT_TRUE(notice);
  EXPECT_THAT(notice->MaybeMissing, ElementsAre(u"Fixture Forms"));
  EXPECT_EQ(TakeInterruptedSaveNotice(), std::nullopt);
}

// A driver may write variables as it takes its store, as HTTP Boot makes a boot option for a new URI: the
// save keeps what the driver wrote, with setup's own changes on it.
TEST_F(SaveJournal, WhatADriverWritesAsItTakesItsStoreIsKept) {
  for (const uint16_t number : {1, 2, 3}) AddBootTarget(number);
  StoreBootOrder({1, 2, 3});
  ASSERT_EQ(LoadBootOptions(), EFI_SUCCESS);
  EditBothStores();
  // The user puts option 2 first and deletes option 3.
  WriteQuestionValue(kVariableBootOrder, 0, BytesOf(uint16_t{2}));
  ASSERT_EQ(DeleteBootOption(3), EFI_SUCCESS);
  driver.OnRoute = [this] {
    AddBootTarget(7);
    StoreBootOrder({1, 2, 3, 7});
    // Another byte of the UEFI variable than the one that the user edited.
    WriteVariable(u"Kept", driver.Guid(), kVariableStoredRuntime, ByteVector{4, 5});
  };
  EXPECT_TRUE(SaveChanges(nullptr));
  EXPECT_THAT(ReadBootOrder(), ElementsAre(2, 1, 7));
  EXPECT_THAT(host::VariableBytes(u"Kept", driver.Guid()), ElementsAre(9, 5));

  // A later save, with no store for a driver, keeps the option that setup has not loaded.
  WriteQuestionValue(kVariableBootOrder, 0, BytesOf(uint16_t{1}));
  EXPECT_TRUE(SaveChanges(nullptr));
  EXPECT_THAT(ReadBootOrder(), ElementsAre(1, 2, 7));
}

TEST_F(SaveJournal, WhatDoesNotFitIsJournaledByNameAndEveryNameIsTold) {
  EditBothStores();
  // The journal with contents is too large; the one of names is taken, and then the power goes.
  host::FailVariableWrites([writes = 0](std::u16string_view) mutable { return writes++ != 1; });
  SaveChanges(nullptr);
  host::FailVariableWrites(nullptr);

  ReplaySaveJournal();
  EXPECT_THAT(host::VariableBytes(u"Kept", driver.Guid()), IsEmpty());
  const auto notice = TakeInterruptedSaveNotice();
  ASSERT_TRUE(notice);
  EXPECT_THAT(notice->MaybeMissing, ElementsAre(u"Fixture Forms", u"Fixture Forms", kSaveCounter));
}

TEST_F(SaveJournal, ATornJournalIsDeletedAndSaysThatSettingsMayBeMissing) {
  constexpr uint8_t kTorn[] = {'S', 'V', 'J', 'L', 1, 0, 2, 0, 0xAA};
  ASSERT_EQ(WriteVariable(kJournal, gVemoVariableGuid, kVariableStoredBootTime, kTorn), EFI_SUCCESS);
  const auto before = host::Nvram();
  ReplaySaveJournal();
  EXPECT_THAT(host::VariableBytes(kJournal, gVemoVariableGuid), IsEmpty());
  EXPECT_EQ(host::Nvram().size(), before.size() - 1);
  const auto notice = TakeInterruptedSaveNotice();
  ASSERT_TRUE(notice);
  EXPECT_THAT(notice->MaybeMissing, ElementsAre(kJournal));
}

TEST_F(SaveJournal, ARefusedDriverStoreLeavesTheVariablesAloneAndNoJournal) {
  EditBothStores();
  driver.RouteStatus = EFI_UNSUPPORTED;
  EXPECT_FALSE(SaveChanges(nullptr));
  EXPECT_THAT(host::VariableBytes(u"Kept", driver.Guid()), IsEmpty());
  EXPECT_THAT(host::VariableBytes(kJournal, gVemoVariableGuid), IsEmpty());
  ASSERT_EQ(GetRefusedStores().size(), 1u);
  EXPECT_EQ(GetRefusedStores().front().Status, EFI_UNSUPPORTED);
}
