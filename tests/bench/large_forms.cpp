#include "tests/bench/large_forms.h"

#include "generated/form_ids.h"
#include "platform/support/device_path.h"
#include "platform/support/print.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"
#include "platform/uefi/hii_database.h"
#include "tests/support/ifr_builder.h"
#include "tools/common/hii_packages.h"

namespace {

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

ByteVector Strings(const char16_t* title, uint16_t count) {
  ByteWriter blocks;
  const auto add = [&](std::u16string_view text) {
    blocks.Write(EFI_HII_SIBT_STRING_UCS2).Utf16String(text);
  };
  for (const char16_t* text : {u"English", title, u"Question", u"One of many settings.", u"First", u"Second"})
    add(text);
  for (uint16_t index = 0; index < count; ++index) add(FormatText(u"Setting number %d", index));
  return tools::HiiStringPackage("en-US", blocks.View());
}

void Publish(const char16_t* title, uint16_t count, const EFI_GUID* formset_guid = nullptr) {
  EFI_GUID guid = "00000000-7A1C-4E55-B2D9-60C3F48A91E7"_guid;
  guid.Data1 = count;
  WriteVariable(u"Bench", guid, kVariableStoredRuntime, ByteVector(count));
  ifr::List questions;
  for (uint16_t index = 0; index < count; ++index) questions.push_back(Question(index));
  const ifr::Ops formset =
      ifr::Formset(formset_guid != nullptr ? *formset_guid : guid,
                   {ifr::EfiVarStore(ifr::kStore, guid, "Bench", count), ifr::Form(1, questions)});
  const ByteVector list =
      tools::HiiPackageList(guid, ByteWriter()
                                      .Bytes(tools::HiiPackage(EFI_HII_PACKAGE_FORMS, formset))
                                      .Bytes(Strings(title, count))
                                      .View());

  EFI_HANDLE driver = nullptr;
  const DevicePath path = AppendDevicePathNode({}, HARDWARE_DEVICE_PATH, HW_VENDOR_DP, BytesOf(guid));
  InstallProtocol(driver, *static_cast<EFI_DEVICE_PATH_PROTOCOL*>(CopyToPool(path.Bytes())));
  EFI_HII_HANDLE handle = nullptr;
  auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  database->NewPackageList(database, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list.data()),
                           driver, &handle);
}

}  // namespace

namespace {

struct Sizes {
  uint16_t Small;
  uint16_t Large;
  uint16_t Search;
};

Sizes QuestionsOf(BenchFormSizes sizes) {
  switch (sizes) {
    case BenchFormSizes::Larger:
      return {2000, 5000, 5000};
    case BenchFormSizes::Largest:
      return {5000, 10000, 10000};
    default:
      return {100, 1000, 2000};
  }
}

}  // namespace

void PublishLargeForms(BenchFormSizes sizes) {
  const auto [small, large, search] = QuestionsOf(sizes);
  Publish(u"Small Bench", small);
  Publish(u"Large Bench", large);
  // Search looks only into forms of the board's own formset.
  Publish(u"Search Bench", search, &kSetupFormsetGuid);
}
