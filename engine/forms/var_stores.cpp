#include "engine/forms/var_stores.h"

#include "engine/forms/notices.h"
#include "engine/ifr/ifr_fields.h"
#include "engine/library/hii_strings.h"
#include "engine/variables/variable_storage.h"
#include "generated/strings.h"
#include "platform/support/strings.h"

namespace {

constexpr size_t kSupportedVariables = 299;

std::u16string NameBehind(IfrOp op, size_t offset) {
  return AsciiToUnicodeString(AsciiFromBytes(op.From(offset)));
}

std::optional<VARIABLE_INFO> ReadVarStore(IfrOp op) {
  if (op.Is(EFI_IFR_VARSTORE_OP)) {
    const auto store = op.As<EFI_IFR_VARSTORE>();
    return VARIABLE_INFO{.Guid = store.Guid,
                         .Name = NameBehind(op, sizeof(store)),
                         .VarStoreId = store.VarStoreId,
                         .Size = store.Size};
  }
  if (op.Is(EFI_IFR_VARSTORE_EFI_OP)) {
    const auto store = op.As<EFI_IFR_VARSTORE_EFI>();
    return VARIABLE_INFO{.Guid = store.Guid,
                         .Name = NameBehind(op, sizeof(store)),
                         .Attributes = store.Attributes,
                         .VarStoreId = store.VarStoreId,
                         .Flags = VARIABLE_FLAG_EFI,
                         .Size = store.Size};
  }
  if (op.Is(EFI_IFR_VARSTORE_NAME_VALUE_OP)) {
    const auto store = op.As<EFI_IFR_VARSTORE_NAME_VALUE>();
    return VARIABLE_INFO{
        .Guid = store.Guid, .VarStoreId = store.VarStoreId, .Flags = VARIABLE_FLAG_NAME_VALUE};
  }
  return std::nullopt;
}

// A UEFI variable is the same for everyone; a driver's own store only for that driver.
bool IsRecordFor(VariableIndex index, const VARIABLE_INFO& store) {
  const VARIABLE_INFO& record = gVariableTable[index];
  if (record.Guid != store.Guid || record.Name != store.Name || record.IsPrivate()) return false;
  if (record.Has(VARIABLE_FLAG_NAME_VALUE) != store.Has(VARIABLE_FLAG_NAME_VALUE)) return false;
  return record.HiiHandle == store.HiiHandle || index == kVariableSetup || IsEfiVariable(index) ||
         (record.HiiHandle == nullptr && record.Size == store.Size);
}

VariableIndex ClaimRecord(const VARIABLE_INFO& store) {
  for (VariableIndex index = 0; index < gVariableTable.size(); ++index) {
    if (!IsRecordFor(index, store)) continue;
    VARIABLE_INFO& record = gVariableTable[index];
    record.HiiHandle = store.HiiHandle;
    record.Flags = store.Flags;
    record.VarStoreId = store.VarStoreId;
    record.Size = store.Size;
    return index;
  }
  return AppendVariableInfo(store);
}

}  // namespace

void VarStoreMap::AddVarStore(IfrOp op) {
  auto declared = ReadVarStore(op);
  if (!declared) return;
  declared->HiiHandle = formset_.HiiHandle;
  Store store{*declared};
  const bool named_by_questions = declared->Name.empty() && declared->Flags != 0;
  if (!named_by_questions) store.Index = ClaimRecord(*declared);
  stores_.push_back(std::move(store));
}

void VarStoreMap::MapVarStoreId(CONTROL_INFO& question) {
  const EFI_IFR_QUESTION_HEADER header = GetQuestionHeader(question.Opcode);
  const auto store = std::ranges::find_if(stores_, [&header](const Store& candidate) {
    return candidate.Declared.VarStoreId == header.VarStoreId;
  });
  if (header.VarStoreId == 0 || store == stores_.end()) return GivePrivateStorage(formset_, question);
  if (store->Index) {
    question.Variable = *store->Index;
    return;
  }
  VARIABLE_INFO named = store->Declared;
  named.NameId = header.VarStoreInfo;
  named.Name = GetText(formset_.HiiHandle, named.NameId);
  named.Size = question.Width;
  if (named.Name.empty() || named.Size == 0) return GivePrivateStorage(formset_, question);
  question.Variable = ClaimRecord(named);
  question.Offset = 0;
}

void GivePrivateStorage(FORMSET_INFO& formset, CONTROL_INFO& question) {
  if (!formset.PrivateVariable) {
    formset.PrivateVariable =
        AppendVariableInfo({.Guid = formset.Identity.Guid,
                            .Flags = VARIABLE_FLAG_CACHE_ONLY | VARIABLE_FLAG_NEVER_WRITTEN,
                            .HiiHandle = formset.HiiHandle});
  }
  question.Variable = *formset.PrivateVariable;
  if (question.Width == 0) return;
  size_t& used = gVariableTable[question.Variable].Size;
  const auto [slot, is_new] = formset.PrivateOffsets.try_emplace({question.QuestionId, question.Width}, used);
  if (is_new) used += question.Width;
  question.Offset = slot->second;
}

VariableIndex AppendVariableInfo(VARIABLE_INFO variable) {
  gVariableTable.push_back(std::move(variable));
  if (gVariableTable.size() > kSupportedVariables) ShowFatalSetupError(STR_TOO_MANY_VARIABLES);
  return static_cast<VariableIndex>(gVariableTable.size() - 1);
}
