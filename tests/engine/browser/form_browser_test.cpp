#include "engine/browser/form_browser.h"

#include "engine/browser/setup_services.h"

#include "engine/forms/formsets.h"
#include "engine/library/hii.h"
#include "tests/engine/engine_test.h"

using namespace ifr;

class FormBrowser : public EngineTest {
 protected:
  void InsideCallback(const std::function<void()>& action) {
    driver.OnCallback = [&](const FormsDriver::Call& call) {
      if (call.Action == EFI_BROWSER_ACTION_CHANGED) action();
      return EFI_SUCCESS;
    };
    Open({Action({1, 0xFFFF, kInteractive, kNoStore}), Numeric({2})});
    CallQuestionCallback(driver.Control(1), REASON_CHANGING);
  }

  static EFI_STATUS Update(std::u16string text, const EFI_GUID* guid = nullptr,
                           const char16_t* name = nullptr) {
    size_t size = 0;
    return gFormBrowser2.BrowserCallback(&gFormBrowser2, &size, text.data(), false, guid, name);
  }

  static EFI_STATUS SendForm(std::vector<EFI_HII_HANDLE> handles) {
    return gFormBrowser2.SendForm(&gFormBrowser2, handles.data(), handles.size(), nullptr, 0, nullptr,
                                  nullptr);
  }
};

TEST_F(FormBrowser, ACallbackReadsAndWritesBlocksOfItsStore) {
  driver.Storage = {1, 2, 3, 4, 5, 6};
  InsideCallback([&] {
    EXPECT_EQ(Update(u"OFFSET=4&WIDTH=1&VALUE=AA&OFFSET=0001&WIDTH=2&VALUE=bb", &driver.Guid(),
                     FormsDriver::kStoreName),
              EFI_SUCCESS);
    EXPECT_EQ(Update(u"OFFSET=FFFFFFFFFFFFFFFF&WIDTH=2&VALUE=00"), EFI_INVALID_PARAMETER);
    EXPECT_EQ(Update(u"OFFSET=0&WIDTH=1&VALUE=00", &driver.Guid(), u"Other"), EFI_NOT_FOUND);

    size_t size = 0;
    EXPECT_EQ(gFormBrowser2.BrowserCallback(&gFormBrowser2, &size, nullptr, true, nullptr, nullptr),
              EFI_BUFFER_TOO_SMALL);
    std::vector<char16_t> text(size / sizeof(char16_t));
    EXPECT_EQ(gFormBrowser2.BrowserCallback(&gFormBrowser2, &size, text.data(), true, nullptr, nullptr),
              EFI_SUCCESS);
    // As the platform's Config Routing writes it.
    EXPECT_EQ(std::u16string(text.data()), u"OFFSET=0&WIDTH=6&VALUE=06aa0400bb01");
  });
  EXPECT_THAT(GetCachedVariableCopy(driver.Control(2).Variable), ElementsAre(1, 0xBB, 0, 4, 0xAA, 6));
  EXPECT_EQ(Update(u"OFFSET=0&WIDTH=1&VALUE=00"), EFI_UNSUPPORTED);
}

TEST_F(FormBrowser, SendFormRefusesToNestOrToShowNothing) {
  EXPECT_EQ(SendForm({}), EFI_INVALID_PARAMETER);
  InsideCallback([&] { EXPECT_EQ(SendForm({driver.HiiHandle()}), EFI_UNSUPPORTED); });
  EXPECT_THAT(
      notices,
      ElementsAre(u"SendForm Unsupported: SendForm Not suppored Nestedly or from Valid Setup Context!"));
  EXPECT_EQ(SendForm({gHiiHandle}), EFI_NOT_FOUND);
}

TEST_F(FormBrowser, OnlyTheFormsThatWereSentAreLive) {
  FormsDriver other;
  other.Publish({Form(1, {})});
  driver.Publish({Form(1, {})});
  gSendFormRequest = {{driver.HiiHandle()}};
  StartSetup();
  EXPECT_EQ(std::ranges::count_if(gPageTable, &PAGE_INFO::IsLive), 1);
  EXPECT_EQ(driver.Page(1).Flags, 0);
}

TEST_F(FormBrowser, SetupServicesHandOutTheWorkingValuesThemselves) {
  Open({Numeric({1})});
  InstallSetupServices();
  const auto* services = LocateProtocol<SETUP_SERVICES_PROTOCOL>();
  void* value = nullptr;
  size_t size = 0;
  EXPECT_EQ(services->FindCachedVariable(FormsDriver::kStoreName, &EFI_GLOBAL_VARIABLE, &value, &size),
            EFI_NOT_FOUND);
  ASSERT_EQ(services->FindCachedVariable(FormsDriver::kStoreName, &driver.Guid(), &value, &size),
            EFI_SUCCESS);
  DiscardChanges(false);
  *static_cast<uint8_t*>(value) = 8;
  EXPECT_TRUE(SaveChanges(nullptr));
  EXPECT_EQ(driver.Storage[0], 8);

  SETUP_VARIABLE_CACHE_INFO info;
  services->GetVariableCacheInfo(&info);
  const VariableIndex index = driver.Control(1).Variable;
  EXPECT_EQ(info.Cache[index].Value, value);
  EXPECT_EQ(info.Cache[index].Size, size);
  const auto* table = static_cast<const uint8_t*>(info.VariableTable);
  const uint32_t offset = reinterpret_cast<const uint32_t*>(table + sizeof(OFFSET_TABLE))[index];
  EXPECT_EQ(reinterpret_cast<const STORED_VARIABLE_INFO*>(table + offset)->Guid, driver.Guid());
}
