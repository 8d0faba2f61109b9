// The started driver on the reference board, with one other driver's forms and a front end that takes notes.
#pragma once

#include <gmock/gmock.h>

#include "engine/forms/callbacks.h"
#include "engine/forms/conditions.h"
#include "engine/forms/question_values.h"
#include "engine/forms/table_build.h"
#include "engine/front_end.h"
#include "engine/library/languages.h"
#include "engine/save_flow/save_and_discard.h"
#include "engine/variables/defaults.h"
#include "platform/support/protocols.h"
#include "tests/host/variables.h"
#include "tests/support/forms_driver.h"
#include "tests/support/reference_board.h"

using testing::ElementsAre;
using testing::IsEmpty;

class NotingFrontEnd final : public FrontEnd {
 public:
  void ConfirmSaveAndExit() override { Requests.push_back("save and exit"); }
  void ConfirmExitWithoutSaving() override { Requests.push_back("exit"); }
  void ConfirmResetWithoutSaving() override { Requests.push_back("reset"); }
  void LeaveCurrentForm() override { Requests.push_back("leave"); }
  void HideFormPageNode(const PAGE_INFO& page) override { std::erase(Built, page.PageId); }
  void RebindFormPageNodes() override {}
  void BuildFormPageNodes(size_t first, size_t) override { Built.push_back(first); }
  void OpenFormPage(size_t page_id) override { gCurrentPageId = page_id; }
  EFI_STATUS ShowSentForm(std::span<const EFI_HII_HANDLE>, EFI_FORM_ID) override {
    Requests.push_back("sent form");
    return EFI_SUCCESS;
  }
  uint32_t GetEditKeyFlags() override { return 0; }
  EFI_STATUS ShowEditBox(EFI_HII_HANDLE, EFI_STRING_ID, EFI_STRING_ID, std::span<char16_t>) override {
    return EFI_ABORTED;
  }
  EFI_STATUS RunUserProfileAddOn(USER_PROFILE_TRANSFER) override { return EFI_LOAD_ERROR; }

  std::vector<std::string> Requests;
  std::vector<size_t> Built;
};

class EngineTest : public testing::Test {
 protected:
  // The message boxes shown, as "title: message".
  static inline std::vector<std::u16string> notices;

  void SetUp() override {
    notices.clear();
    ASSERT_EQ(StartDriver(), EFI_SUCCESS);
    gLanguages = {{"en-US"}, {"fr-FR"}, {"chs"}};
    gFrontEnd = &front_end;
    LocateProtocol<POST_MANAGER_PROTOCOL>()->ShowPostMessageBox = [](auto title, auto message, auto, auto) {
      notices.push_back(std::u16string(title) + u": " + message);
      return EFI_SUCCESS;
    };
  }

  // The front end goes with the fixture.
  void TearDown() override { gFrontEnd = nullptr; }

  static void StartSetup() { ASSERT_EQ(ReloadSetupData(), EFI_SUCCESS); }

  // Setup on the fixture's only form.
  void Open(const ifr::List& statements) {
    driver.Publish({ifr::Form(1, statements)});
    StartSetup();
    gCurrentPageId = driver.Page(1).PageId;
  }

  // As the front end does it.
  EFI_STATUS Edit(EFI_QUESTION_ID question, uint64_t value) { return Edit(driver.Control(question), value); }
  static EFI_STATUS Edit(const CONTROL_INFO& control, uint64_t value) {
    SaveCallbackOldValue(&control);
    const EFI_STATUS status = WriteControlNumber(control, value);
    return control.IsInteractive() ? CallQuestionCallback(control, REASON_CHANGING) : status;
  }

  uint64_t Value(EFI_QUESTION_ID question) { return ReadControlNumber(driver.Control(question)); }
  CONTROL_CONDITION State(EFI_QUESTION_ID question) {
    return EvaluateControlCondition(driver.Control(question));
  }

  static uint64_t DynamicPageCount() { return ReadQuestionValueAs<uint64_t>(kVariableDynamicPageCount); }

  NotingFrontEnd front_end;
  FormsDriver driver;
};
