// The points at which board code customises the engine. Firing a hook calls every handler that gHookTable
// lists for it, in order. The default named at the firing point runs only when the table leaves the hook
// out; a hook listed without handlers runs nothing.
#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <type_traits>

#include "engine/input.h"

struct COLOR_SCHEME;
struct MESSAGE_TEXT;
class VariableCache;

// A hook's number, with the signature that its handlers and its firing points must both have.
template <typename Signature>
struct HOOK_ID {
  uint32_t Number;
};

inline constexpr HOOK_ID<void()> HOOK_DRAW_POST_LOGO{0xFFFF0001};
inline constexpr HOOK_ID<bool()> HOOK_POST_PASSWORD_CHECK{0xFFFF0002};
inline constexpr HOOK_ID<void()> HOOK_ENTER_SETUP{0xFFFF0003};
inline constexpr HOOK_ID<void()> HOOK_PROCEED_TO_BOOT{0xFFFF0004};
inline constexpr HOOK_ID<void()> HOOK_DRIVER_ENTRY{0xFFFF0005};
inline constexpr HOOK_ID<void()> HOOK_BOOT_FLOW_START{0xFFFF0006};
inline constexpr HOOK_ID<ENGINE_ACTION(KEY_DATA_RECORD)> HOOK_MAP_KEY_ACTION{0xFFFF0007};
inline constexpr HOOK_ID<void(EFI_EVENT, void*)> HOOK_POLL_POST_KEYS{0xFFFF0008};
inline constexpr HOOK_ID<void()> HOOK_BEFORE_LEGACY_BOOT{0xFFFF0009};
inline constexpr HOOK_ID<void()> HOOK_AFTER_LEGACY_BOOT{0xFFFF000A};
inline constexpr HOOK_ID<void()> HOOK_BEFORE_EFI_BOOT{0xFFFF000B};
inline constexpr HOOK_ID<void()> HOOK_AFTER_EFI_BOOT{0xFFFF000C};
// As a save commits: what the handlers write goes with the save, under its journal.
inline constexpr HOOK_ID<void()> HOOK_SETTINGS_SAVED{0xFFFF000D};
inline constexpr HOOK_ID<void()> HOOK_DEFAULTS_LOADED{0xFFFF000E};
inline constexpr HOOK_ID<void()> HOOK_POST_WAIT_TICK{0xFFFF000F};
inline constexpr HOOK_ID<size_t(void*)> HOOK_RESERVED_10{0xFFFF0010};
inline constexpr HOOK_ID<size_t(void*)> HOOK_RESERVED_11{0xFFFF0011};
inline constexpr HOOK_ID<size_t(void*)> HOOK_RESERVED_12{0xFFFF0012};
inline constexpr HOOK_ID<size_t(void*)> HOOK_RESERVED_13{0xFFFF0013};
inline constexpr HOOK_ID<void(std::span<char16_t>)> HOOK_ENCODE_PASSWORD{0xFFFF0014};
inline constexpr HOOK_ID<void(COLOR_SCHEME&)> HOOK_GET_COLOR_SCHEME{0xFFFF0015};
inline constexpr HOOK_ID<void()> HOOK_KEY_REJECTED{0xFFFF0016};
inline constexpr HOOK_ID<void()> HOOK_USER_DEFAULTS_RESTORED{0xFFFF0017};
inline constexpr HOOK_ID<void()> HOOK_DEFAULTS_CACHE_BUILT{0xFFFF0018};
inline constexpr HOOK_ID<void()> HOOK_CHANGES_DISCARDED{0xFFFF0019};
inline constexpr HOOK_ID<void()> HOOK_VARIABLE_CHANGED{0xFFFF001A};
inline constexpr HOOK_ID<void()> HOOK_BBS_POPUP{0xFFFF001B};
inline constexpr HOOK_ID<void()> HOOK_BOOT_POPUP_CHOICE{0xFFFF001C};
inline constexpr HOOK_ID<void(const VariableCache&, const MESSAGE_TEXT*)> HOOK_LOAD_OPTIMAL_DEFAULTS{
    0xFFFF001D};
inline constexpr HOOK_ID<void()> HOOK_BEFORE_RESET{0xFFFF001E};
inline constexpr HOOK_ID<ENGINE_ACTION(const MOUSE_REPORT&)> HOOK_MAP_MOUSE_ACTION{0xFFFF001F};
inline constexpr HOOK_ID<void()> HOOK_BOOT_BY_POSITION{0xFFFF0020};
inline constexpr HOOK_ID<void()> HOOK_POST_SCREEN_READY{0xFFFF0021};
inline constexpr HOOK_ID<void()> HOOK_PREPARE_SETUP_ITEMS{0xFFFF0022};
inline constexpr HOOK_ID<void()> HOOK_POST_SCREEN_REDRAWN{0xFFFF0023};
inline constexpr HOOK_ID<void(void*, void*)> HOOK_RESERVED_24{0xFFFF0024};
inline constexpr HOOK_ID<void()> HOOK_CONSOLE_REINITIALIZED{0xFFFF0025};
inline constexpr HOOK_ID<void()> HOOK_SETUP_STARTED{0xFFFF0026};
inline constexpr HOOK_ID<void()> HOOK_RESERVED_27{0xFFFF0027};

template <typename Signature>
using HookHandler = std::type_identity_t<Signature>*;

// A row of the hook table. Handlers are stored without their signature, which the hook's id gives back.
class HOOK_ENTRY {
 public:
  using StoredHandler = void (*)();

  template <typename Signature>
  HOOK_ENTRY(HOOK_ID<Signature> id, std::initializer_list<HookHandler<Signature>> handlers)
      : number_(id.Number) {
    for (Signature* handler : handlers) handlers_.at(count_++) = reinterpret_cast<StoredHandler>(handler);
  }

  uint32_t Number() const { return number_; }
  std::span<const StoredHandler> Handlers() const { return {handlers_.data(), count_}; }

 private:
  static constexpr size_t kMostHandlers = 8;

  uint32_t number_;
  size_t count_ = 0;
  std::array<StoredHandler, kMostHandlers> handlers_{};
};

// Defined in driver/, where every subsystem is visible.
extern const std::span<const HOOK_ENTRY> gHookTable;

// Null when the table leaves the hook out.
const HOOK_ENTRY* FindHookHandlers(uint32_t number);

// Board code may write to any store.
void NoteHookHandlerRuns();

// Gives `visit` each function that firing the hook runs. `fallback` may be null.
template <typename Signature, typename Visit>
void ForEachHookHandler(HOOK_ID<Signature> id, HookHandler<Signature> fallback, Visit visit) {
  if (const HOOK_ENTRY* entry = FindHookHandlers(id.Number)) {
    for (const auto handler : entry->Handlers()) {
      NoteHookHandlerRuns();
      visit(reinterpret_cast<Signature*>(handler));
    }
  } else if (fallback != nullptr) {
    NoteHookHandlerRuns();
    visit(fallback);
  }
}

void CallHook(HOOK_ID<void()> id, void (*fallback)() = nullptr);

// The result is the last handler's.
template <typename Result, typename Argument>
Result CallHookWithArg(HOOK_ID<Result(Argument)> id, HookHandler<Result(Argument)> fallback,
                       std::type_identity_t<Argument> argument) {
  if constexpr (std::is_void_v<Result>) {
    ForEachHookHandler(id, fallback, [&](auto* handler) { handler(argument); });
  } else {
    Result result{};
    ForEachHookHandler(id, fallback, [&](auto* handler) { result = handler(argument); });
    return result;
  }
}

template <typename First, typename Second>
void CallHookWithTwoArgs(HOOK_ID<void(First, Second)> id, HookHandler<void(First, Second)> fallback,
                         std::type_identity_t<First> first, std::type_identity_t<Second> second) {
  ForEachHookHandler(id, fallback, [&](auto* handler) { handler(first, second); });
}

// True when any handler says so; all of them run.
bool CallPostPasswordCheckHook(bool (*fallback)());
