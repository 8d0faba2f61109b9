#include "engine/forms/dynamic_formsets.h"

#include "tests/engine/engine_test.h"
#include "tests/host/memory.h"

using namespace ifr;

class DynamicFormsets : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    gDriverFormsParentPage = 1;
    StartSetup();
  }

  void Publish(const List& forms) {
    driver.Publish(forms);
    ProcessPackageNotifications();
  }
};

TEST_F(DynamicFormsets, ArePublishedReplacedAndWithdrawn) {
  Publish({Form(1, {Ref(2)}), Form(2, {Numeric({1}), Text(), Ref(3)}), Form(3, {})});
  EXPECT_EQ(DynamicPageCount(), 1);
  EXPECT_TRUE(driver.Page(1).Has(PAGE_FLAG_DRIVER_FORM));
  const PAGE_INFO& page = driver.Page(2);
  const CONTROL_INFO& question = driver.Control(1);
  gCurrentPageId = page.PageId;
  Edit(1, 5);

  Publish({Form(1, {Ref(2)}), Form(2, {Numeric({2, 1}), Numeric({1}), Text(), Ref(3)}), Form(3, {})});
  EXPECT_EQ(DynamicPageCount(), 1);
  EXPECT_EQ(page.Controls.size(), 4);
  EXPECT_EQ(&driver.Control(1), &question);
  EXPECT_EQ(Value(1), 5);
  EXPECT_EQ(driver.Page(1).Controls[0]->TargetPageId, page.PageId);
  EXPECT_EQ(driver.Page(3).ParentPageId, page.PageId);
  EXPECT_EQ(gCurrentPageId, page.PageId);
  EXPECT_EQ(front_end.Built.size(), 3);

  driver.Withdraw();
  ProcessPackageNotifications();
  EXPECT_EQ(DynamicPageCount(), 0);
  EXPECT_FALSE(page.IsLive());
  EXPECT_THAT(front_end.Built, IsEmpty());
  // A row that the front end still holds does nothing any more.
  EXPECT_EQ(EvaluateControlCondition(question), CONDITION_NONE);
  EXPECT_EQ(WriteControlNumber(question, 1), EFI_INVALID_PARAMETER);
  EXPECT_EQ(CommitTableChanges(), EFI_SUCCESS);
  EXPECT_EQ(gCurrentPageId, gDriverFormsParentPage);
  EXPECT_TRUE(SaveChanges(nullptr));
}

TEST_F(DynamicFormsets, OnlyTheLatestStateOfAListCounts) {
  FormsDriver ghost;
  ghost.Publish({Form(1, {})});
  ghost.Withdraw();
  driver.Publish({Form(1, {})});
  Publish({Form(1, {Text(), Text()})});
  EXPECT_EQ(DynamicPageCount(), 1);
  EXPECT_EQ(FindFirstPageOfFormset(ghost.Guid()), nullptr);
  EXPECT_EQ(driver.Page(1).Controls.size(), 2);
}

TEST_F(DynamicFormsets, KeepTheirStoredSettingsAndGetDefaultsOnlyWithoutAny) {
  FormsDriver unreadable;
  unreadable.ExtractStatus = EFI_NOT_FOUND;
  unreadable.Publish({Form(1, {Numeric({1}, {Default(3)})})});
  driver.Storage[0] = 9;
  Publish({Form(1, {Numeric({1}, {Default(3)})})});
  EXPECT_EQ(Value(1), 9);
  EXPECT_EQ(ReadControlNumber(unreadable.Control(1)), 3);
  LoadDefaults(gStdDefaultsCache, nullptr);
  EXPECT_EQ(Value(1), 3);
}

TEST_F(DynamicFormsets, AddedQuestionsWithoutAStoreStartAtTheirDefaults) {
  const Ops first = Numeric({1, 0, 0, kNoStore}, {Default(3)});
  Publish({Form(1, {first})});
  Edit(1, 4);
  Publish({Form(1, {first, Numeric({2, 0, 0, kNoStore}, {Default(7)})})});
  EXPECT_EQ(Value(1), 4);
  EXPECT_EQ(Value(2), 7);
}

TEST_F(DynamicFormsets, AStoreThatGrowsKeepsItsStoredSettings) {
  Publish({Form(1, {Numeric({1})})});
  Edit(1, 5);
  driver.Storage.insert(driver.Storage.end(), {8, 9});
  Publish({Form(1, {Numeric({1}), Numeric({2, 16}), Numeric({3, 17})})});
  Edit(3, 1);
  EXPECT_TRUE(SaveChanges(nullptr));
  EXPECT_EQ(driver.Storage[0], 5);
  EXPECT_EQ(driver.Storage[16], 8);
  EXPECT_EQ(driver.Storage[17], 1);
}

TEST_F(DynamicFormsets, ReplacingThemInEveryCallbackNeitherDanglesNorGrows) {
  const List forms = {Form(1, {SuppressIf(Equals(1, 0), {Text()}), Numeric({1, 0, kInteractive, kNoStore})})};
  Publish(forms);
  driver.OnCallback = [&](const FormsDriver::Call&) {
    Publish(forms);
    return EFI_SUCCESS;
  };
  const CONTROL_INFO copy = *driver.Page(1).Controls[0];
  const auto edit_often = [&] {
    for (uint8_t value = 1; value < 20; ++value) {
      driver.Actions.clear();
      Edit(1, value);
      ProcessPackageNotifications();
      EXPECT_EQ(Value(1), value);
    }
    host::VariableWrites() = std::vector<std::u16string>();
    return host::BytesInUse();
  };
  const size_t before = edit_often();
  EXPECT_EQ(edit_often(), before);
  EXPECT_EQ(EvaluateControlCondition(copy), CONDITION_NONE);
}

// As a list of disks whose driver numbers its checkboxes afresh when one is removed.
TEST_F(DynamicFormsets, AQuestionIdThatAnotherQuestionTakesOverStartsAtItsDefault) {
  const EFI_STRING_ID first = driver.AddString(u"Disk 1");
  const EFI_STRING_ID second = driver.AddString(u"Disk 2");
  const EFI_STRING_ID third = driver.AddString(u"Disk 3");
  const auto disk = [](EFI_QUESTION_ID id, EFI_STRING_ID prompt) {
    return Checkbox({.Id = id, .Offset = static_cast<uint16_t>(id), .Store = kNoStore, .Prompt = prompt});
  };
  Publish({Form(1, {disk(1, first), disk(2, second), disk(3, third)})});
  Edit(1, 1);
  Edit(3, 1);
  Publish({Form(1, {disk(1, second), disk(2, third)})});
  EXPECT_EQ(Value(1), 0);
  EXPECT_EQ(Value(2), 0);
}

TEST_F(DynamicFormsets, AfterAnActionRequestTheDriversValuesShowBesideTheUsersEdits) {
  Publish(
      {Form(1, {Numeric({.Id = 1, .Offset = 0, .Flags = kInteractive}), Numeric({.Id = 2, .Offset = 1})})});
  gCurrentPageId = driver.Page(1).PageId;
  driver.OnCallback = [this](const FormsDriver::Call& call) {
    if (call.Action != EFI_BROWSER_ACTION_CHANGED) return EFI_SUCCESS;
    driver.Storage[1] = 0x10;
    *call.Request = EFI_BROWSER_ACTION_REQUEST_SUBMIT;
    return EFI_SUCCESS;
  };
  Edit(2, 3);
  Edit(1, 7);
  EXPECT_EQ(Value(2), 3);
  driver.OnCallback = [this](const FormsDriver::Call& call) {
    if (call.Action != EFI_BROWSER_ACTION_CHANGED) return EFI_SUCCESS;
    driver.Storage[1] = 0x20;
    driver.Storage[2] = 0x30;
    *call.Request = EFI_BROWSER_ACTION_REQUEST_SUBMIT;
    return EFI_SUCCESS;
  };
  Publish({Form(1, {Numeric({.Id = 1, .Offset = 0, .Flags = kInteractive}), Numeric({.Id = 2, .Offset = 1}),
                    Numeric({.Id = 3, .Offset = 2})})});
  Edit(1, 8);
  // The user's edit of question 2 stands; question 3 shows what the driver holds.
  EXPECT_EQ(Value(1), 8);
  EXPECT_EQ(Value(2), 3);
  EXPECT_EQ(Value(3), 0x30);
}
