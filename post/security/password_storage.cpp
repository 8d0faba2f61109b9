#include "post/security/password_storage.h"

#include "engine/data/setup_tables.h"
#include "engine/library/password_encoding.h"
#include "engine/variables/user_defaults.h"
#include "engine/variables/variable_cache.h"
#include "generated/board_variables.h"
#include "platform/support/scope.h"
#include "platform/support/variables.h"
#include "post/security/prompt.h"

namespace {

constexpr size_t kSlotSize = sizeof(ENGINE_SETUP_DATA::UserPassword);

// An encoded slot starts with a character that no key produces.
void EncodeIfPlain(MutableByteSpan slot) {
  TypedPassword<kSlotSize / sizeof(char16_t)> password;
  ByteReader reader(slot);
  for (char16_t& character : password.Field()) character = reader.Read<char16_t>();
  const auto is_typable = [](char16_t character) { return character >= u' ' && character <= u'~'; };
  if (password.Text().empty() || !std::ranges::all_of(password.Text(), is_typable)) return;
  FireEncodePasswordHook(password.Field());
  CopyBytes(slot, BytesOfElements(password.Field()));
}

void EncodePlainSlots(MutableByteSpan engine_data) {
  if (engine_data.size() != sizeof(ENGINE_SETUP_DATA)) return;
  EncodeIfPlain(engine_data.subspan(offsetof(ENGINE_SETUP_DATA, UserPassword), kSlotSize));
  EncodeIfPlain(engine_data.subspan(offsetof(ENGINE_SETUP_DATA, AdministratorPassword), kSlotSize));
}

// A variable's attributes change only by deleting it. The first write shows that the store takes the value,
// so that a password is not deleted from a store that is full or locked.
void StoreOutOfReach(const VARIABLE_INFO& variable, uint32_t attributes, ByteSpan value) {
  const char16_t* name = variable.Name.c_str();
  if (EFI_ERROR(WriteVariable(name, variable.Guid, attributes, value))) return;
  if (attributes == kVariableStoredBootTime || EFI_ERROR(DeleteVariable(name, variable.Guid))) return;
  if (EFI_ERROR(WriteVariable(name, variable.Guid, kVariableStoredBootTime, value)))
    WriteVariable(name, variable.Guid, attributes, value);
}

void Protect(VariableIndex index) {
  const VARIABLE_INFO* variable = GetVariableInfo(index);
  if (variable == nullptr) return;
  uint32_t attributes = 0;
  const auto stored = ReadVariable(variable->Name.c_str(), variable->Guid, &attributes);
  if (!stored) return;
  const ScopeExit wipe([&stored] { WipeBytes(*stored); });

  ByteVector value = ToVector(*stored);
  EncodePlainSlots(index == kVariableUserDefaults ? FindUserDefault(value, kVariableEngineData)
                                                  : MutableByteSpan(value));
  if (attributes == kVariableStoredBootTime && SameBytes(*stored, value)) return;
  StoreOutOfReach(*variable, attributes, value);
  RefreshVariableCacheEntry(index);
}

}  // namespace

void ProtectStoredPasswords() {
  Protect(kVariableEngineData);
  Protect(kVariableUserDefaults);
}
