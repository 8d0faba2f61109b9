// Formatted print into UTF-16 text. Arguments carry their types, so no format, even one from a string
// package, can read what was not passed.
//
// A directive is %[0][width or *][l]conversion:
//   d i x X   a number: 32 bits, or 64 with l      s S a   a text, UTF-16 or 8-bit; null prints nothing
//   c         a character                          g G     a GUID
//   r         a status by its name                 %       itself
// Any other conversion character, 'u' among them, prints as itself and takes no argument.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "platform/uefi/base.h"

struct FormatArgument {
  template <typename Number>
    requires std::is_integral_v<Number> || std::is_enum_v<Number>
  FormatArgument(Number number) : Value(static_cast<uint64_t>(number)) {}
  FormatArgument(const char16_t* text) : Value(std::u16string_view(text != nullptr ? text : u"")) {}
  FormatArgument(const char* text) : Value(std::string_view(text != nullptr ? text : "")) {}
  FormatArgument(std::u16string_view text) : Value(text) {}
  FormatArgument(std::string_view text) : Value(text) {}
  FormatArgument(const EFI_GUID& guid) : Value(guid) {}

  std::variant<uint64_t, std::u16string_view, std::string_view, EFI_GUID> Value;
};

std::u16string VFormatText(std::u16string_view format, std::span<const FormatArgument> arguments);

// Into a fixed buffer, cut to fit and always terminated. Returns the characters before the terminator.
size_t VSPrint(std::span<char16_t> buffer, std::u16string_view format,
               std::span<const FormatArgument> arguments);

template <typename... Arguments>
std::u16string FormatText(std::u16string_view format, const Arguments&... arguments) {
  return VFormatText(format, std::array<FormatArgument, sizeof...(Arguments)>{FormatArgument(arguments)...});
}

template <typename... Arguments>
size_t SPrint(std::span<char16_t> buffer, std::u16string_view format, const Arguments&... arguments) {
  return VSPrint(buffer, format,
                 std::array<FormatArgument, sizeof...(Arguments)>{FormatArgument(arguments)...});
}

// The whole unsigned 64-bit range, which no directive covers.
std::u16string FormatUnsigned(uint64_t value);

// With a leading zero below 10.
std::u16string FormatTwoDigits(uint32_t value);
