#include "engine/clean_up.h"
#include "engine/forms/control_reader.h"
#include "engine/library/hii_strings.h"
#include "engine/login.h"
#include "platform/support/event.h"
#include "platform/support/strings.h"
#include "tests/engine/engine_test.h"

using namespace ifr;
using Call = FormsDriver::Call;

class Callbacks : public EngineTest {
 protected:
  // The driver handles this one action.
  void On(EFI_BROWSER_ACTION action, std::function<EFI_STATUS(const Call&)> handler) {
    driver.OnCallback = [=](const Call& call) {
      return call.Action == action ? handler(call) : EFI_UNSUPPORTED;
    };
  }

  void Request(EFI_BROWSER_ACTION action, EFI_BROWSER_ACTION_REQUEST request) {
    On(action, [=](const Call& call) {
      *call.Request = request;
      return EFI_SUCCESS;
    });
  }
};

TEST_F(Callbacks, ComeInOrderFromOpenToClose) {
  driver.Storage[0] = 5;
  driver.OnCallback = [](const Call&) { return EFI_SUCCESS; };
  Open({Numeric({1, 0, kInteractive})});
  EXPECT_EQ(Value(1), 5);
  EXPECT_EQ(Edit(1, 6), EFI_SUCCESS);
  CleanUpSetupEngine();
  EXPECT_THAT(driver.Actions, ElementsAre(EFI_BROWSER_ACTION_FORM_OPEN, EFI_BROWSER_ACTION_RETRIEVE,
                                          EFI_BROWSER_ACTION_CHANGING, EFI_BROWSER_ACTION_CHANGED,
                                          EFI_BROWSER_ACTION_FORM_CLOSE));
}

TEST_F(Callbacks, TheAnswerToChangingDecidesTheValue) {
  const struct {
    EFI_STATUS Answer, Result;
    uint64_t Value;
    size_t Calls;
  } cases[] = {{EFI_SUCCESS, EFI_SUCCESS, 99, 2},
               {EFI_UNSUPPORTED, EFI_SUCCESS, 7, 2},
               {EFI_NOT_FOUND, EFI_NOT_FOUND, 99, 1},
               {EFI_ACCESS_DENIED, EFI_ACCESS_DENIED, 1, 1}};
  Open({Numeric({1, 0, kInteractive})});
  for (const auto& expected : cases) {
    WriteControlNumber(driver.Control(1), 1);
    driver.Actions.clear();
    On(EFI_BROWSER_ACTION_CHANGING, [&](const Call& call) {
      EXPECT_EQ(Value(1), 1);
      EXPECT_EQ(std::exchange(call.Value->U8, 99), 7);
      return expected.Answer;
    });
    EXPECT_EQ(Edit(1, 7), expected.Result);
    EXPECT_EQ(Value(1), expected.Value);
    EXPECT_EQ(driver.Actions.size(), expected.Calls);
  }
}

TEST_F(Callbacks, RequestsSubmitOrDiscardTheFormAndItsChildren) {
  driver.Publish({Form(1, {Numeric({1}), Ref(2)}),
                  Form(2, {Numeric({2, 1}), Ref(3), Action({9, 0xFFFF, kInteractive, kNoStore})}),
                  Form(3, {Numeric({3, 2}), Ref(2)})});
  StartSetup();
  gCurrentPageId = driver.Page(2).PageId;
  const auto edit_and_request = [&](uint8_t value, EFI_BROWSER_ACTION_REQUEST request) {
    for (const EFI_QUESTION_ID question : {1, 2, 3}) Edit(question, value);
    Request(EFI_BROWSER_ACTION_CHANGED, request);
    CallQuestionCallback(driver.Control(9), REASON_CHANGING);
  };

  edit_and_request(4, EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT);
  EXPECT_THAT(FitBytes(driver.Storage, 3), ElementsAre(0, 4, 4));
  edit_and_request(8, EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD);
  EXPECT_THAT((std::array{Value(1), Value(2), Value(3)}), ElementsAre(8, 4, 4));
  EXPECT_EQ(driver.Routed.size(), 1);
  edit_and_request(8, EFI_BROWSER_ACTION_REQUEST_SUBMIT);
  driver.RouteStatus = EFI_DEVICE_ERROR;
  edit_and_request(8, EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT);
  EXPECT_THAT(front_end.Requests, ElementsAre("leave", "save and exit"));
  EXPECT_EQ(notices.size(), 1);
}

TEST_F(Callbacks, ADiscardRequestDropsTheValueBeingChanged) {
  Open({Numeric({1, 0, kInteractive})});
  Request(EFI_BROWSER_ACTION_CHANGING, EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD);
  Edit(1, 7);
  EXPECT_EQ(Value(1), 0);
}

// A driver may keep a typed text where its store does not report it, and then ask for the form to be applied.
// The store is read again, as the driver may have changed it; the text stays as the callback left it.
TEST_F(Callbacks, AnAppliedFormIsReadAgainButTheTextThatAskedKeepsItsValue) {
  driver.OnExtract = [](std::u16string_view request) {
    return std::u16string(request) + u"&VALUE=00000000000000050000000000000000";
  };
  Open({String({1, 0, kInteractive}, 4), Numeric({2, 8})});
  const CONTROL_INFO& owner = driver.Control(1);
  Request(EFI_BROWSER_ACTION_CHANGED, EFI_BROWSER_ACTION_REQUEST_FORM_APPLY);
  SaveCallbackOldValue(&owner);
  WriteControlValue(owner, TextToQuestionValue(u"1234", owner.Width));
  EXPECT_EQ(CallQuestionCallback(owner, REASON_CHANGING), EFI_SUCCESS);

  EXPECT_EQ(TextFromBytes(ReadControlValue(owner)), u"1234");
  EXPECT_EQ(Value(2), 5);
  ASSERT_EQ(driver.Routed.size(), 1);
  EXPECT_NE(driver.Routed[0].find(u"0034003300320031"), std::u16string::npos);
}

TEST_F(Callbacks, APasswordIsSentAsTypedStoredEncodedOnceAndLeavesNoTrace) {
  Open({Password({1, 0, kInteractive}, 20)});
  CONTROL_INFO& password = driver.Control(1);
  password.Variable = kVariableEngineData;
  EFI_STRING_ID sent = 0;
  On(EFI_BROWSER_ACTION_CHANGING, [&](const Call& call) {
    sent = call.Value->String;
    EXPECT_EQ(GetText(driver.HiiHandle(), sent), u"secret");
    return EFI_SUCCESS;
  });
  SaveCallbackNewValue(password, BytesOfElements(std::u16string(u"secret")));
  SaveCallbackOldValue(&password);
  EXPECT_EQ(CallQuestionCallback(password, REASON_CHANGING), EFI_SUCCESS);
  EXPECT_EQ(GetText(driver.HiiHandle(), sent), u"");

  driver.OnCallback = [](const Call&) { return EFI_SUCCESS; };
  BroadcastBrowserAction(REASON_RETRIEVE);
  EXPECT_EQ(ReadControlValue(password), EncodePasswordCopy(u"secret", password.Width));
}

TEST_F(Callbacks, ARefreshGroupBringsInTheStoredValue) {
  Open({Numeric({1, 3, kInteractive}, {Op(EFI_IFR_REFRESH_ID_OP, driver.Guid())})});
  driver.Actions.clear();
  driver.Storage[3] = 77;
  SignalEventGroup(driver.Guid());
  EXPECT_EQ(Value(1), 77);
  EXPECT_THAT(driver.Actions, testing::Contains(EFI_BROWSER_ACTION_CHANGING));

  CleanUpSetupEngine();
  driver.Actions.clear();
  SignalEventGroup(driver.Guid());
  EXPECT_THAT(driver.Actions, IsEmpty());
}
