// What the engine needs to know of the login and of stored passwords. POST implements it.
#pragma once

#include <string_view>

#include "platform/support/bytes.h"

enum SYSTEM_ACCESS_LEVEL : uint32_t {
  ACCESS_LEVEL_UNDECIDED = 0,
  ACCESS_LEVEL_USER = 1,
  ACCESS_LEVEL_ADMINISTRATOR = 2,
};

extern SYSTEM_ACCESS_LEVEL gSystemAccessLevel;

// The text in its stored form, padded to `size` bytes. An empty text gives zeros, which mean "no password".
ByteVector EncodePasswordCopy(std::u16string_view text, size_t size);
