#include "tests/bench/large_forms.h"

#include "platform/support/device_path.h"
#include "platform/support/print.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"
#include "platform/uefi/hii_database.h"
#include "platform/uefi/hii_string.h"
#include "tests/support/ifr_builder.h"
#include "tools/common/hii_packages.h"

namespace {

// The platform numbers new strings on from the language's name.
enum : EFI_STRING_ID { kFirstOption = ifr::kHelp + 1, kSecondOption, kFirstPrompt };

// Drop-downs, switches and numbers in turn.
ifr::Ops Question(uint16_t index) {
  const ifr::Question question{.Id = static_cast<EFI_QUESTION_ID>(index + 1),
                               .Offset = index,
                               .Prompt = static_cast<EFI_STRING_ID>(kFirstPrompt + index)};
  if (index % 3 == 1) return ifr::Checkbox(question);
  if (index % 3 == 2) return ifr::Numeric(question);
  return ifr::OneOf(question, {ifr::Option(0, 0, EFI_IFR_TYPE_NUM_SIZE_8, kFirstOption),
                               ifr::Option(1, 0, EFI_IFR_TYPE_NUM_SIZE_8, kSecondOption)});
}

void Publish(const char16_t* title, uint16_t count) {
  EFI_GUID guid = "00000000-7A1C-4E55-B2D9-60C3F48A91E7"_guid;
  guid.Data1 = count;
  WriteVariable(u"Bench", guid, kVariableStoredRuntime, ByteVector(count));
  ifr::List questions;
  for (uint16_t index = 0; index < count; ++index) questions.push_back(Question(index));
  const ifr::Ops formset =
      ifr::Formset(guid, {ifr::EfiVarStore(ifr::kStore, guid, "Bench", count), ifr::Form(1, questions)});
  const ByteVector list = tools::HiiPackageList(guid, tools::HiiPackage(EFI_HII_PACKAGE_FORMS, formset));

  EFI_HANDLE driver = nullptr;
  const DevicePath path = AppendDevicePathNode({}, HARDWARE_DEVICE_PATH, HW_VENDOR_DP, BytesOf(guid));
  InstallProtocol(driver, *static_cast<EFI_DEVICE_PATH_PROTOCOL*>(CopyToPool(path.Bytes())));
  EFI_HII_HANDLE handle = nullptr;
  auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  database->NewPackageList(database, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list.data()),
                           driver, &handle);

  auto* strings = LocateProtocol<EFI_HII_STRING_PROTOCOL>();
  const auto add = [&](const std::u16string& text) {
    EFI_STRING_ID id = 0;
    strings->NewString(strings, handle, &id, "en-US", u"English", text.c_str(), nullptr);
  };
  for (const char16_t* text : {title, u"Question", u"One of many settings.", u"First", u"Second"}) add(text);
  for (uint16_t index = 0; index < count; ++index) add(FormatText(u"Setting number %d", index));
}

}  // namespace

void PublishLargeForms() {
  Publish(u"Small Bench", 100);
  Publish(u"Large Bench", 1000);
  Publish(u"Spare Bench", 900);
}
