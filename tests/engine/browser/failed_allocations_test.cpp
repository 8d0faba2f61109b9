// Another driver's forms and stores, read and written through configuration strings, while the pool fails one
// allocation after another.
#include "tests/support/failed_allocations.h"
#include "engine/browser/form_browser.h"
#include "engine/forms/formsets.h"
#include "tests/engine/engine_test.h"

using namespace ifr;

class FailedAllocations : public EngineTest, public testing::WithParamInterface<Refusal> {
 protected:
  static constexpr EFI_VARSTORE_ID kEfiStore = 2;
  static constexpr EFI_QUESTION_ID kAction = 1;
  static constexpr EFI_QUESTION_ID kInBuffer = 2;
  static constexpr EFI_QUESTION_ID kInVariable = 3;

  static const CONTROL_INFO* Find(const FormsDriver& driver, EFI_QUESTION_ID question) {
    const PAGE_INFO* page = FindFirstPageOfFormset(driver.Guid());
    return page != nullptr ? FindQuestion(question, page->PageId) : nullptr;
  }
};

// Setup gathers the forms and reads both stores; a callback writes and reads the buffer through Form Browser
// 2; the save routes the buffer back and writes the variable.
TEST_P(FailedAllocations, ConfigurationStringsThroughTheFormBrowser) {
  driver.Storage = {1, 2, 3, 4, 5, 6};
  const ByteVector saved = {1, 0xBB, 0, 4, 0xAA, 6};
  driver.Publish({EfiVarStore(kEfiStore, driver.Guid(), "Kept", 1),
                  Form(1, {Action({kAction, 0xFFFF, kInteractive, kNoStore}),
                           Numeric({kInBuffer, 1}, {}, EFI_IFR_TYPE_NUM_SIZE_16),
                           Numeric({kInVariable, 0, 0, kEfiStore})})});
  driver.OnCallback = [](const FormsDriver::Call& call) {
    if (call.Action != EFI_BROWSER_ACTION_CHANGED) return EFI_SUCCESS;
    std::u16string update = u"OFFSET=4&WIDTH=1&VALUE=AA";
    size_t size = 0;
    const EFI_STATUS written =
        gFormBrowser2.BrowserCallback(&gFormBrowser2, &size, update.data(), false, nullptr, nullptr);
    std::vector<char16_t> text(64);
    size = text.size() * sizeof(char16_t);
    const EFI_STATUS read =
        gFormBrowser2.BrowserCallback(&gFormBrowser2, &size, text.data(), true, nullptr, nullptr);
    EXPECT_TRUE(EFI_ERROR(read) || std::u16string_view(text.data()).starts_with(u"OFFSET=0&WIDTH=6&VALUE="));
    return written;
  };
  const auto road = [&] {
    RunOnFirmware([&] {
      if (EFI_ERROR(ReloadSetupData())) return;
      const CONTROL_INFO* action = Find(driver, kAction);
      const CONTROL_INFO* in_buffer = Find(driver, kInBuffer);
      const CONTROL_INFO* in_variable = Find(driver, kInVariable);
      if (action == nullptr || in_buffer == nullptr || in_variable == nullptr) return;
      CallQuestionCallback(*action, REASON_CHANGING);
      Edit(*in_buffer, 0xBB);
      Edit(*in_variable, 9);
      notices.clear();
      if (!SaveChanges(nullptr)) EXPECT_FALSE(notices.empty()) << "a failed save that nobody was told of";
    });
    EXPECT_TRUE(driver.Storage == ByteVector({1, 2, 3, 4, 5, 6}) || driver.Storage == saved)
        << testing::PrintToString(driver.Storage);
  };
  EXPECT_GT(FailEachPoolAllocation(road, GetParam()), 0u);
  road();
  EXPECT_EQ(driver.Storage, saved);
  EXPECT_EQ(host::VariableBytes(u"Kept", driver.Guid()), ByteVector{9});
}

INSTANTIATE_TEST_SUITE_P(, FailedAllocations,
                         testing::Values(Refusal::OnlyThatOne, Refusal::ThatAndEveryLater));
