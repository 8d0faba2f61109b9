/*
 * Checks that references and conditions in one driver's forms reach the forms and questions of
 * another driver. Two fixture drivers publish forms: one holds a form with a switch to be reached,
 * the other holds the references or conditions under test. The second driver needs the first one's
 * device path as a string, so the first is published while the test object is still being built.
 * Each test then publishes the second driver before it enters setup, and judges by the current
 * page id and the texts shown.
 */
#include "engine/front_end.h"
#include "engine/variables/driver_call.h"
#include "platform/support/device_path.h"
#include "platform/support/pool.h"
#include "platform/support/protocols.h"
#include "platform/uefi/device_path_to_text.h"
#include "tests/support/forms_driver.h"
#include "tests/support/setup_fixture.h"

namespace {

constexpr EFI_GUID kAbsentFormset = "6A1E5C34-0B7D-4F2E-A9C8-3D5F7E901B24"_guid;

// Links from one driver's forms into another's, by formset, by device and by value.
class LongReferences : public SetupFixture {
 protected:
  // Its switch is on. The path's text is known once the forms are published, as the fixture's strings must be
  // added before its first publication.
  std::u16string PublishOther() {
    other_.Storage[0] = 1;
    other_.Publish({ifr::Form(1, {ifr::Text()}),
                    ifr::Form(2, {ifr::Checkbox({.Id = 5, .Prompt = other_.AddString(u"Target")})})});
    const DevicePath path(DevicePathOfHandle(GetDriverOfPackageList(other_.HiiHandle())));
    // The protocol returns text allocated from the pool, which its caller must free. The return
    // statement copies it into a string before the pointer's destructor runs.
    const PoolPtr<char16_t> text(LocateProtocol<EFI_DEVICE_PATH_TO_TEXT_PROTOCOL>()->ConvertDevicePathToText(
        path.Get(), false, false));
    return text.Get();
  }

  void OpenFixtureForms() {
    // Escape is pressed only until the tab's own page is back, so a call from that page presses
    // nothing. The bound of four ends the loop if the title never appears.
    for (size_t tries = 0; CurrentFormTitle() != "Advanced" && tries < 4; ++tries) {
      host::Press(SCAN_ESC);
      WaitForAnimations();
    }
    Choose("Fixture Forms");
    WaitForAnimations();
    ASSERT_EQ(gCurrentPageId, driver_.Page(1).PageId);
  }

  // Members are initialized in this order, and the path strings depend on it: PublishOther uses
  // the first driver, and its result goes into the second.
  FormsDriver other_{ByteVector(16), u"Other Forms"};
  FormsDriver driver_{ByteVector(32)};
  const EFI_STRING_ID other_path_ = driver_.AddString(PublishOther());
  const EFI_STRING_ID absent_path_ = driver_.AddString(u"Node(1,1,0000)");
};

TEST_F(LongReferences, EachFormOfReferenceOpensItsTargetOrStaysWhenThereIsNone) {
  const auto prompt = [&](const char16_t* text) { return driver_.AddString(text); };
  const auto by_value = [](EFI_QUESTION_ID id, EFI_STRING_ID text) {
    return ifr::Question{.Id = id, .Offset = 8, .Prompt = text};
  };
  // OpensOthers picks the driver and Form the page expected after the choice. An absent formset
  // still leads to form 2, but of the referring driver, while the other failing references stay on
  // form 1.
  const struct {
    const char* Prompt;
    ifr::Ops Row;
    bool OpensOthers;
    EFI_FORM_ID Form;
  } cases[] = {
      {"To another formset", ifr::Ref(other_.Guid(), 2, prompt(u"To another formset")), true, 2},
      {"To an absent formset", ifr::Ref(kAbsentFormset, 2, prompt(u"To an absent formset")), false, 2},
      {"To a device", ifr::RefToDevice(other_path_, 2, prompt(u"To a device")), true, 2},
      {"To an absent device", ifr::RefToDevice(absent_path_, 2, prompt(u"To an absent device")), false, 1},
      {"By formset value",
       ifr::RefByValue(by_value(10, prompt(u"By formset value")),
                       {.QuestionId = 5, .FormId = 2, .FormSetGuid = other_.Guid()}),
       true, 2},
      {"By device value",
       ifr::RefByValue(by_value(11, prompt(u"By device value")), {.FormId = 2, .DevicePath = other_path_}),
       true, 2},
      {"By an empty value", ifr::RefByValue(by_value(13, prompt(u"By an empty value")), {}), false, 1},
      {"By an absent value",
       ifr::RefByValue(by_value(12, prompt(u"By an absent value")),
                       {.FormId = 2, .FormSetGuid = kAbsentFormset}),
       false, 1},
  };
  ifr::List rows;
  for (const auto& test : cases) rows.push_back(test.Row);
  driver_.Publish({ifr::Form(1, rows), ifr::Form(2, {ifr::Text()})});
  EnterSetup();
  GoToTab("Advanced");

  for (const auto& test : cases) {
    OpenFixtureForms();
    Choose(test.Prompt);
    WaitForAnimations();
    const FormsDriver& owner = test.OpensOthers ? other_ : driver_;
    EXPECT_EQ(gCurrentPageId, owner.Page(test.Form).PageId) << test.Prompt;
    // Only the other driver's form 2 has this text, so the driver's own form 2 can't pass for it.
    EXPECT_EQ(Shows(u"Target"), test.OpensOthers) << test.Prompt;
  }
}

TEST_F(LongReferences, AConditionReadsTheQuestionOfTheDeviceItNames) {
  // The row is hidden when question 5 equals 1. Both drivers use the id 5 with different values, 1
  // in the other and 0 here at first, so reading the wrong one changes which row shows.
  const auto hidden_by = [&](EFI_STRING_ID path, const char16_t* text) {
    const ifr::Ops checked =
        ifr::Join({ifr::QuestionOfDevice(path, 5), ifr::Number(1), ifr::Op(EFI_IFR_EQUAL_OP)});
    return ifr::SuppressIf(checked, {ifr::Text(driver_.AddString(text))});
  };
  // Without a device of that path, the question of the form itself is read.
  driver_.Publish({ifr::Form(1, {ifr::Checkbox({.Id = 5, .Prompt = driver_.AddString(u"Own switch")}),
                                 hidden_by(other_path_, u"Shown while the other switch is off"),
                                 hidden_by(absent_path_, u"Shown while the own switch is off")})});
  EnterSetup();
  GoToTab("Advanced");
  OpenFixtureForms();
  EXPECT_FALSE(Shows(u"Shown while the other switch is off"));
  EXPECT_TRUE(Shows(u"Shown while the own switch is off"));

  // The own switch goes from 0 to 1, which hides the second row and leaves the first as it was.
  Choose("Own switch");
  WaitForAnimations();
  EXPECT_FALSE(Shows(u"Shown while the other switch is off"));
  EXPECT_FALSE(Shows(u"Shown while the own switch is off"));
}

}  // namespace
