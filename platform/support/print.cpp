#include "platform/support/print.h"

#include "platform/support/strings.h"
#include "platform/uefi/status.h"

namespace {

constexpr size_t kWidestField = 1024;
constexpr std::u16string_view kDecimalDigits = u"0123456789";
constexpr std::u16string_view kLowerHexDigits = u"0123456789abcdef";
constexpr std::u16string_view kUpperHexDigits = u"0123456789ABCDEF";

constexpr const char* kWarningNames[] = {"SUCCESS", "WARN_UNKNOWN_GLYPH", "WARN_DELETE_FAILURE",
                                         "WARN_WRITE_FAILURE", "WARN_BUFFER_TOO_SMALL"};
constexpr const char* kErrorNames[] = {"LOAD_ERROR",           "INVALID_PARAMETER",  "UNSUPPORTED",
                                       "BAD_BUFFER_SIZE",      "BUFFER_TOO_SMALL",   "NOT_READY",
                                       "DEVICE_ERROR",         "WRITE_PROTECTED",    "OUT_OF_RESOURCES",
                                       "VOLUME_CORRUPTED",     "VOLUME_FULL",        "NO_MEDIA",
                                       "MEDIA_CHANGED",        "NOT_FOUND",          "ACCESS_DENIED",
                                       "NO_RESPONSE",          "NO_MAPPING",         "TIMEOUT",
                                       "NOT_STARTED",          "ALREADY_STARTED",    "ABORTED",
                                       "ICMP_ERROR",           "TFTP_ERROR",         "PROTOCOL_ERROR",
                                       "INCOMPATIBLE_VERSION", "SECURITY_VIOLATION", "CRC_ERROR",
                                       "END_OF_MEDIA",         "UNDEFINED_29",       "UNDEFINED_30"};
constexpr const char* kNetworkErrorNames[] = {
    "NETWORK_UNREACHABLE", "HOST_UNREACHABLE", "PROTOCOL_UNREACHABLE", "PORT_UNREACHABLE",
    "CONNECTION_FIN",      "CONNECTION_RESET", "CONNECTION_REFUSED"};
constexpr const char* kPiWarningNames[] = {"WARN_INTERRUPT_SOURCE_PENDING", "WARN_INTERRUPT_SOURCE_QUIESCED"};
constexpr const char* kPiErrorNames[] = {"INTERRUPT_PENDING", "REQUEST_UNLOAD_IMAGE", "NOT_AVAILABLE_YET"};
constexpr const char* kVendorErrorNames[] = {"DBE_EOF", "DBE_BOF"};

constexpr EFI_STATUS kFirstNetworkError = kStatusErrorBit | 100;
constexpr EFI_STATUS kStatusPiBit = EFI_STATUS{1} << 61;
constexpr EFI_STATUS kStatusVendorBit = EFI_STATUS{1} << 62;

struct StatusRange {
  EFI_STATUS First;
  std::span<const char* const> Names;
};

constexpr StatusRange kStatusRanges[] = {
    {EFI_SUCCESS, kWarningNames},
    {EFI_LOAD_ERROR, kErrorNames},
    {kFirstNetworkError, kNetworkErrorNames},
    {kStatusPiBit, kPiWarningNames},
    {kStatusErrorBit | kStatusPiBit, kPiErrorNames},
    {kStatusErrorBit | kStatusVendorBit | 1, kVendorErrorNames},
};

std::u16string StatusText(EFI_STATUS status) {
  for (const auto& [first, names] : kStatusRanges) {
    if (status - first < names.size()) return FormatText(u"EFI_%a", names[status - first]);
  }
  return FormatText(u"Status Code(%X)", status);
}

std::u16string GuidText(const EFI_GUID& guid) {
  const uint8_t* tail = guid.Data4;
  return FormatText(u"%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", guid.Data1, guid.Data2, guid.Data3,
                    tail[0], tail[1], tail[2], tail[3], tail[4], tail[5], tail[6], tail[7]);
}

std::u16string Digits(uint64_t value, std::u16string_view alphabet) {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), alphabet[value % alphabet.size()]);
    value /= alphabet.size();
  } while (value != 0);
  return digits;
}

struct Directive {
  bool ZeroPadded = false;
  bool Long = false;
  size_t Width = 0;
  char16_t Conversion = 0;
};

std::u16string NumberText(const Directive& directive, uint64_t value) {
  std::u16string text;
  bool negative = false;
  if (ToUpper(directive.Conversion) == u'X') {
    text = Digits(directive.Long ? value : static_cast<uint32_t>(value),
                  directive.Conversion == u'X' ? kUpperHexDigits : kLowerHexDigits);
  } else {
    const int64_t number = directive.Long ? static_cast<int64_t>(value) : static_cast<int32_t>(value);
    negative = number < 0;
    text = negative ? u'-' + FormatUnsigned(0 - static_cast<uint64_t>(number)) : FormatUnsigned(number);
  }
  const size_t padding = directive.Width - std::min(directive.Width, text.size());
  return directive.ZeroPadded ? text.insert(negative ? 1 : 0, padding, u'0') : text.insert(0, padding, u' ');
}

class Formatter {
 public:
  Formatter(std::u16string_view format, std::span<const FormatArgument> arguments)
      : format_(format), arguments_(arguments) {}

  std::u16string Run() {
    std::u16string text;
    while (const char16_t character = NextCharacter()) {
      if (character == u'%') {
        text += Convert(ReadDirective());
      } else {
        text += character;
      }
    }
    return text;
  }

 private:
  char16_t NextCharacter() {
    if (format_.empty()) return 0;
    const char16_t character = format_.front();
    format_.remove_prefix(1);
    return character;
  }

  bool Accept(char16_t character) { return format_.starts_with(character) && NextCharacter() != 0; }

  // An argument that is missing or of another kind gives an empty value.
  template <typename T>
  T NextArgument() {
    if (arguments_.empty()) return {};
    const T* value = std::get_if<T>(&arguments_.front().Value);
    arguments_ = arguments_.subspan(1);
    return value != nullptr ? *value : T{};
  }

  std::u16string NextText() {
    const bool narrow =
        !arguments_.empty() && std::holds_alternative<std::string_view>(arguments_.front().Value);
    return narrow ? AsciiToUnicodeString(NextArgument<std::string_view>())
                  : std::u16string(NextArgument<std::u16string_view>());
  }

  Directive ReadDirective() {
    Directive directive;
    directive.ZeroPadded = Accept(u'0');
    const uint64_t width = Accept(u'*') ? static_cast<uint32_t>(NextArgument<uint64_t>())
                                        : StringToNumber(format_, NumberBase::Decimal);
    directive.Width = std::min<uint64_t>(width, kWidestField);
    format_.remove_prefix(std::min(format_.find_first_not_of(kDecimalDigits), format_.size()));
    directive.Long = Accept(u'l');
    directive.Conversion = NextCharacter();
    return directive;
  }

  std::u16string Convert(const Directive& directive) {
    switch (directive.Conversion) {
      case u'\0':
        return {};
      case u's':
      case u'S':
      case u'a':
        return NextText();
      case u'c':
        return {static_cast<char16_t>(NextArgument<uint64_t>())};
      case u'g':
        return GuidText(NextArgument<EFI_GUID>());
      case u'G':
        return ToUpper(GuidText(NextArgument<EFI_GUID>()));
      case u'r':
        return StatusText(NextArgument<uint64_t>());
      case u'd':
      case u'i':
      case u'x':
      case u'X':
        return NumberText(directive, NextArgument<uint64_t>());
      default:
        return {directive.Conversion};
    }
  }

  std::u16string_view format_;
  std::span<const FormatArgument> arguments_;
};

}  // namespace

std::u16string VFormatText(std::u16string_view format, std::span<const FormatArgument> arguments) {
  return Formatter(format, arguments).Run();
}

size_t VSPrint(std::span<char16_t> buffer, std::u16string_view format,
               std::span<const FormatArgument> arguments) {
  return CopyText(buffer, VFormatText(format, arguments));
}

std::u16string FormatUnsigned(uint64_t value) {
  return Digits(value, kDecimalDigits);
}

std::u16string FormatTwoDigits(uint32_t value) {
  return FormatText(u"%02d", value);
}
