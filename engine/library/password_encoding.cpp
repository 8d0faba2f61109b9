#include "engine/library/password_encoding.h"

#include "engine/hooks.h"
#include "platform/support/strings.h"

namespace {

// Part of the stored format. A lone surrogate, which no key produces, so a first character never encodes
// to 0, which would read as "no password".
constexpr uint16_t kMultiplier = 0xDB35;

}  // namespace

void EncodePassword(std::span<char16_t> password) {
  uint16_t mask = 0;
  for (char16_t& character : password) {
    mask += kMultiplier;
    character = static_cast<char16_t>(ToUpper(character) ^ mask);
  }
}

void FireEncodePasswordHook(std::span<char16_t> password) {
  CallHookWithArg(HOOK_ENCODE_PASSWORD, EncodePassword, password);
}
