#include "engine/hooks.h"

#include "engine/variables/variable_storage.h"

const HOOK_ENTRY* FindHookHandlers(uint32_t number) {
  const auto entry = std::ranges::find(gHookTable, number, &HOOK_ENTRY::Number);
  return entry != gHookTable.end() ? &*entry : nullptr;
}

void NoteHookHandlerRuns() {
  ForgetKeptStoreReads();
}

void CallHook(HOOK_ID<void()> id, void (*fallback)()) {
  ForEachHookHandler(id, fallback, [](auto* handler) { handler(); });
}

bool CallPostPasswordCheckHook(bool (*fallback)()) {
  bool result = false;
  ForEachHookHandler(HOOK_POST_PASSWORD_CHECK, fallback, [&](auto* handler) { result |= handler(); });
  return result;
}
