// Publishes forms as a driver that is connected while setup runs would, and gives control back: one number,
// whose default is 3, at offset 4 of the 32-byte UEFI variable "RunTimeForms", which storage does not hold.
#include "platform/runtime/entry.h"
#include "platform/support/device_path.h"
#include "platform/support/protocols.h"
#include "platform/support/status_codes.h"
#include "platform/support/variables.h"
#include "platform/uefi/form_browser2.h"
#include "platform/uefi/hii_database.h"
#include "platform/uefi/ifr.h"
#include "tools/common/hii_packages.h"

namespace {

constexpr EFI_GUID kFormsGuid = "3C1D7E2A-5B94-4F08-A6E3-91D0B2C47F15"_guid;
constexpr EFI_VARSTORE_ID kStore = 1;
constexpr uint16_t kStoreSize = 32;
constexpr uint16_t kNumberOffset = 4;
constexpr uint8_t kNumberDefault = 3;
constexpr EFI_QUESTION_ID kNumberId = 1;
constexpr EFI_STRING_ID kTitle = 2;
constexpr EFI_STRING_ID kHelp = 3;
constexpr EFI_STRING_ID kPrompt = 4;
constexpr uint8_t kScope = 0x80;
constexpr uint8_t kOneClassGuid = 1;
constexpr uint8_t kLargestNumber = 9;
constexpr uint8_t kStep = 1;

// An opcode with its header; `scoped` opens a scope that an END closes.
template <typename... Fields>
void Op(ByteWriter& forms, uint8_t code, bool scoped, const Fields&... fields) {
  ByteWriter body;
  (body.Write(fields), ...);
  const auto length = static_cast<uint8_t>(sizeof(EFI_IFR_OP_HEADER) + body.Size());
  forms.Write(code).Write(static_cast<uint8_t>(length | (scoped ? kScope : 0))).Bytes(body.View());
}

void End(ByteWriter& forms) {
  Op(forms, EFI_IFR_END_OP, false);
}

ByteVector Forms() {
  ByteWriter forms;
  Op(forms, EFI_IFR_FORM_SET_OP, true, kFormsGuid, kTitle, kHelp, kOneClassGuid,
     EFI_HII_PLATFORM_SETUP_FORMSET_GUID);
  ByteWriter store;
  store.Write(kStore)
      .Write(kFormsGuid)
      .Write(kVariableStoredRuntime)
      .Write(kStoreSize)
      .AsciiString("RunTimeForms");
  forms.Write(EFI_IFR_VARSTORE_EFI_OP)
      .Write(static_cast<uint8_t>(sizeof(EFI_IFR_OP_HEADER) + store.Size()))
      .Bytes(store.View());
  Op(forms, EFI_IFR_FORM_OP, true, EFI_FORM_ID{1}, kTitle);
  Op(forms, EFI_IFR_NUMERIC_OP, true, kPrompt, kHelp, kNumberId, kStore, kNumberOffset, uint8_t{0},
     static_cast<uint8_t>(EFI_IFR_TYPE_NUM_SIZE_8 | EFI_IFR_DISPLAY_UINT_DEC), uint8_t{0}, kLargestNumber,
     kStep);
  Op(forms, EFI_IFR_DEFAULT_OP, false, EFI_DEFAULT_ID{EFI_HII_DEFAULT_CLASS_STANDARD},
     EFI_IFR_TYPE_NUM_SIZE_8, kNumberDefault);
  End(forms);  // numeric
  End(forms);  // form
  End(forms);  // formset
  return tools::HiiPackage(EFI_HII_PACKAGE_FORMS, forms.View());
}

ByteVector Strings() {
  ByteWriter blocks;
  for (const char16_t* text :
       {u"English", u"Run-Time Forms", u"Forms published while setup runs.", u"Number"})
    blocks.Write(EFI_HII_SIBT_STRING_UCS2).Utf16String(text);
  return tools::HiiStringPackage("en-US", blocks.View());
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  const ByteVector list =
      tools::HiiPackageList(kFormsGuid, ByteWriter().Bytes(Forms()).Bytes(Strings()).View());
  EFI_HANDLE driver = nullptr;
  const DevicePath path = AppendDevicePathNode({}, HARDWARE_DEVICE_PATH, HW_VENDOR_DP, BytesOf(kFormsGuid));
  InstallProtocol(driver, *static_cast<EFI_DEVICE_PATH_PROTOCOL*>(CopyToPool(path.Bytes())));
  auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  EFI_HII_HANDLE handle = nullptr;
  const EFI_STATUS status = database->NewPackageList(
      database, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list.data()), driver, &handle);
  ReportDebugText(EFI_ERROR(status) ? "forms publisher: refused" : "forms publisher: published");
  return status;
}
