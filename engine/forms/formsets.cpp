#include "engine/forms/formsets.h"

#include "engine/data/setup_tables.h"
#include "engine/library/hii.h"
#include "engine/library/hii_strings.h"
#include "engine/library/string_index.h"
#include "engine/variables/driver_call.h"
#include "engine/variables/store_names.h"
#include "engine/variables/variable_cache.h"
#include "platform/support/device_path.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"
#include "platform/uefi/device_path_to_text.h"
#include "platform/uefi/hii_database.h"

std::deque<FORMSET_INFO> gFormsetList;
std::optional<SendFormRequest> gSendFormRequest;
std::vector<EFI_HII_HANDLE> gSentFormsets;

namespace {

constexpr uint8_t kFormsetClassGuidCountMask = 0x03;

// The GUID opcodes that classify a formset.
struct [[gnu::packed]] IFR_GUID_CLASS {
  static constexpr uint8_t kClass = 3;
  static constexpr uint8_t kSubclass = 4;

  EFI_IFR_GUID Header;
  uint8_t Kind;
  uint16_t Value;
};

ByteSpan FindFormsPackage(ByteSpan list) {
  ByteReader reader(list);
  reader.Skip(sizeof(EFI_HII_PACKAGE_LIST_HEADER));
  for (;;) {
    const auto header = reader.Peek<EFI_HII_PACKAGE_HEADER>();
    if (header.Length < sizeof(header) || header.Type == EFI_HII_PACKAGE_END) return {};
    const ByteSpan package = reader.Bytes(header.Length);
    if (header.Type == EFI_HII_PACKAGE_FORMS) return package;
  }
}

// A formset whose opcodes all lie inside the package and whose scopes all end.
bool IsWellFormed(IfrOp formset) {
  if (!formset.Is(EFI_IFR_FORM_SET_OP) || !formset.HasScope()) return false;
  auto position = formset.Scope().begin();
  while (position != std::default_sentinel) ++position;
  return static_cast<bool>(*position);
}

FORMSET_GUID_ENTRY ReadFormsetClass(IfrOp formset) {
  FORMSET_GUID_ENTRY identity{.Guid = formset.As<EFI_IFR_FORM_SET>().Guid};
  for (IfrOp op = formset.Next(); op && !op.Is(EFI_IFR_END_OP); op = op.NextSibling()) {
    if (!op.Is(EFI_IFR_GUID_OP)) continue;
    const auto record = op.As<IFR_GUID_CLASS>();
    if (record.Kind == IFR_GUID_CLASS::kClass) identity.Class = record.Value;
    if (record.Kind == IFR_GUID_CLASS::kSubclass) identity.Subclass = record.Value;
  }
  return identity;
}

// Only the lists with forms: exporting the others would copy all their strings and fonts for nothing.
EFI_STATUS ListFormsetHandles(std::vector<EFI_HII_HANDLE>& handles) {
  size_t size = 0;
  EFI_STATUS status =
      gHiiDatabase->ListPackageLists(gHiiDatabase, EFI_HII_PACKAGE_FORMS, nullptr, &size, nullptr);
  if (status == EFI_BUFFER_TOO_SMALL) {
    handles.resize(size / sizeof(EFI_HII_HANDLE));
    status =
        gHiiDatabase->ListPackageLists(gHiiDatabase, EFI_HII_PACKAGE_FORMS, nullptr, &size, handles.data());
  }
  return status == EFI_NOT_FOUND ? EFI_SUCCESS : status;
}

}  // namespace

IfrOp FORMSET_INFO::OpAt(size_t offset) const {
  return Package ? IfrOp(SliceBytes(ByteSpan(*Package), offset)) : IfrOp();
}

std::optional<FORMSET_INFO> ExportFormsPackage(EFI_HII_HANDLE handle) {
  const auto list = ExportPackageList(handle);
  auto package = list ? Buffer::CopyOf(FindFormsPackage(*list)) : std::nullopt;
  if (!package) return std::nullopt;
  // The forms' strings are read from the same export.
  KeepStringIndex(handle, *list);
  FORMSET_INFO formset{.HiiHandle = handle, .Package = std::make_shared<Buffer>(std::move(*package))};
  if (!IsWellFormed(formset.FormsetOp())) return std::nullopt;
  formset.Identity = ReadFormsetClass(formset.FormsetOp());
  return formset;
}

EFI_STATUS GatherFormsets() {
  std::vector<EFI_HII_HANDLE> handles;
  if (gSendFormRequest) {
    handles = gSendFormRequest->Handles;
  } else if (const EFI_STATUS status = ListFormsetHandles(handles); EFI_ERROR(status)) {
    return status;
  }
  for (const EFI_HII_HANDLE handle : handles) {
    if (FindFormset(handle) != nullptr) continue;
    if (auto formset = ExportFormsPackage(handle)) gFormsetList.push_back(std::move(*formset));
  }
  return EFI_SUCCESS;
}

FORMSET_INFO* FindFormset(EFI_HII_HANDLE handle) {
  const auto found = std::ranges::find(gFormsetList, handle, &FORMSET_INFO::HiiHandle);
  return found != gFormsetList.end() ? &*found : nullptr;
}

std::optional<FormsetTitle> GetFormsetTitleByHandle(EFI_HII_HANDLE handle) {
  const FORMSET_INFO* formset = FindFormset(handle);
  if (formset == nullptr || !formset->Package) return std::nullopt;
  const auto record = formset->FormsetOp().As<EFI_IFR_FORM_SET>();
  return FormsetTitle{record.FormSetTitle, record.Help};
}

std::u16string DescribeStore(VariableIndex index) {
  const VARIABLE_INFO* variable = GetVariableInfo(index);
  if (variable == nullptr) return {};
  if (const auto title = GetFormsetTitleByHandle(variable->HiiHandle)) {
    std::u16string text = GetText(variable->HiiHandle, title->TitleId);
    if (!text.empty()) return text;
  }
  return variable->Name;
}

std::optional<FormsetClass> GetFormsetClassByHandle(EFI_HII_HANDLE handle) {
  const FORMSET_INFO* formset = FindFormset(handle);
  if (formset == nullptr || !formset->Package) return std::nullopt;
  const IfrOp op = formset->FormsetOp();
  const auto record = op.As<EFI_IFR_FORM_SET>();
  // The class GUIDs follow the record; the low two bits of its flags count them.
  const bool names_class = (record.Flags & kFormsetClassGuidCountMask) != 0;
  return FormsetClass{names_class ? op.As<EFI_GUID>(sizeof(record)) : EFI_GUID{}, record.Help};
}

bool PackageListHasDevicePath(EFI_HII_HANDLE handle, std::u16string_view path) {
  const auto* converter = LocateProtocol<EFI_DEVICE_PATH_TO_TEXT_PROTOCOL>();
  const EFI_HANDLE driver = GetDriverOfPackageList(handle);
  if (converter == nullptr || driver == nullptr) return false;
  const DevicePath own(DevicePathOfHandle(driver));
  const PoolPtr<char16_t> text(converter->ConvertDevicePathToText(own.Get(), false, false));
  return !own.IsEmpty() && text && path == text.Get();
}

void PublishDynamicPageCount() {
  const uint64_t count = std::ranges::count(gFormsetList, true, &FORMSET_INFO::Counted);
  WriteVariable(kDynamicPageCountName, kDynamicPageCountGuid, kVariableBootTime, BytesOf(count));
  if (gVariableCache.Exists()) RefreshVariableCacheEntry(kVariableDynamicPageCount);
}
