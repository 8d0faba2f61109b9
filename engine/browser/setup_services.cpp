#include "engine/browser/setup_services.h"

#include "engine/data/setup_tables.h"
#include "engine/front_end.h"
#include "engine/library/hii_strings.h"
#include "engine/save_flow/save_and_discard.h"
#include "engine/variables/defaults.h"
#include "engine/variables/variable_storage.h"
#include "platform/support/protocols.h"

namespace {

static_assert(sizeof(VARIABLE_CACHE_ENTRY) == sizeof(SETUP_CACHED_VARIABLE));

ByteVector gPublishedVariableTable;

STORED_VARIABLE_INFO ToRecord(const VARIABLE_INFO& variable) {
  STORED_VARIABLE_INFO record{.Guid = variable.Guid,
                              .Attributes = variable.Attributes,
                              .VarStoreId = variable.VarStoreId,
                              .Flags = variable.Flags,
                              .NameId = variable.NameId,
                              .HiiHandle = reinterpret_cast<uintptr_t>(variable.HiiHandle),
                              .Size = static_cast<uint16_t>(variable.Size)};
  CopyBytes(MutableBytesOf(record).subspan(offsetof(STORED_VARIABLE_INFO, Name)), variable.StoredName());
  return record;
}

EFI_STATUS GetVariableCacheInfo(SETUP_VARIABLE_CACHE_INFO* info) {
  if (info == nullptr) return EFI_INVALID_PARAMETER;
  const size_t count = gVariableTable.size();
  const size_t first_record = sizeof(OFFSET_TABLE) + count * sizeof(uint32_t);
  ByteWriter table;
  table.Write(OFFSET_TABLE{static_cast<uint32_t>(count)});
  for (size_t i = 0; i < count; ++i)
    table.Write(static_cast<uint32_t>(first_record + i * sizeof(STORED_VARIABLE_INFO)));
  for (const VARIABLE_INFO& variable : gVariableTable) table.Write(ToRecord(variable));
  gPublishedVariableTable = table.Take();
  *info = {reinterpret_cast<SETUP_CACHED_VARIABLE*>(gVariableCache.Entries()),
           gPublishedVariableTable.data()};
  return EFI_SUCCESS;
}

EFI_STATUS SetVariable(uint32_t index, const void* value, size_t size) {
  return value != nullptr ? SetVariableByIndex(index, {static_cast<const uint8_t*>(value), size})
                          : EFI_INVALID_PARAMETER;
}

void* GetVariable(uint32_t index, size_t* size) {
  const Buffer value = GetVariableByIndex(index);
  void* copy = value.empty() ? nullptr : CopyToPool(value);
  if (size != nullptr) *size = copy != nullptr ? value.size() : 0;
  return copy;
}

uint8_t ShowMessageBoxByStringIds(const SETUP_MESSAGE_TEXT* text, MESSAGE_BOX_TYPE type) {
  const auto* post = LocateProtocol<POST_MANAGER_PROTOCOL>();
  if (post == nullptr || text == nullptr) return kButtonNone;
  const std::u16string title = LibGetString(text->HiiHandle, text->TitleStringId).value_or(u"");
  const std::u16string message = LibGetString(text->HiiHandle, text->MessageStringId).value_or(u"");
  uint8_t button = kButtonNone;
  return EFI_ERROR(post->ShowPostMessageBox(title.c_str(), message.c_str(), type, &button)) ? kButtonNone
                                                                                            : button;
}

EFI_STATUS FindVariableInCache(const char16_t* name, const EFI_GUID* guid, void** value, size_t* size) {
  if (name == nullptr || guid == nullptr || value == nullptr) return EFI_INVALID_PARAMETER;
  const MutableByteSpan cached = FindCachedVariable(name, *guid);
  if (cached.empty()) return EFI_NOT_FOUND;
  *value = cached.data();
  if (size != nullptr) *size = cached.size();
  return EFI_SUCCESS;
}

uint32_t GetEditKeyFlags() {
  return gFrontEnd != nullptr ? gFrontEnd->GetEditKeyFlags() : 0;
}

size_t ReturnZero() {
  return 0;
}

EFI_STATUS ShowGraphicalPopup(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID message,
                              char16_t* text, size_t size) {
  if (text == nullptr || size < sizeof(char16_t)) return EFI_INVALID_PARAMETER;
  return gFrontEnd != nullptr
             ? gFrontEnd->ShowEditBox(strings, title, message, {text, size / sizeof(char16_t)})
             : EFI_NOT_READY;
}

EFI_STATUS RunUserProfileAddOn(USER_PROFILE_TRANSFER transfer) {
  if (transfer == nullptr) return EFI_INVALID_PARAMETER;
  return gFrontEnd != nullptr ? gFrontEnd->RunUserProfileAddOn(transfer) : EFI_NOT_READY;
}

void LoadOptimalDefaults() {
  LoadDefaults(gStdDefaultsCache, nullptr);
}

SETUP_SERVICES_PROTOCOL gSetupServices = {
    .GetVariableCacheInfo = GetVariableCacheInfo,
    .SetVariableByIndex = SetVariable,
    .GetVariableByIndex = GetVariable,
    .ShowMessageBoxByStringIds = ShowMessageBoxByStringIds,
    .FindCachedVariable = FindVariableInCache,
    .GetEditKeyFlags = GetEditKeyFlags,
    .Reserved = ReturnZero,
    .ShowGraphicalPopup = ShowGraphicalPopup,
    .RunUserProfileAddOn = RunUserProfileAddOn,
    .LoadOptimalDefaults = LoadOptimalDefaults,
};

}  // namespace

void InstallSetupServices() {
  // Refused from the second start of setup on, when it is there already.
  InstallProtocol(gImageHandle, gSetupServices);
  SignalProtocolEvent(SETUP_SERVICES_READY_GUID);
}

MutableByteSpan FindCachedVariable(std::u16string_view name, const EFI_GUID& guid) {
  for (VariableIndex index = 0; index < gVariableTable.size(); ++index) {
    const VARIABLE_INFO& variable = gVariableTable[index];
    if (variable.Guid == guid && variable.Name == name && !gVariableCache[index].empty())
      return gVariableCache[index];
  }
  return {};
}
