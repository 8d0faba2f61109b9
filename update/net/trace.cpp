#include "update/net/trace.h"

#include "platform/support/status_codes.h"
#include "platform/support/strings.h"

namespace {

constexpr size_t kLongestLine = 2007;
constexpr std::string_view kOverflowMark = "... DEBUG BUFFER OVERFLOW!!!\n";

}  // namespace

EFI_STATUS NET_Debug_VPrint(std::string_view format, std::span<const FormatArgument> arguments) {
  std::string line = UnicodeToAsciiString(VFormatText(AsciiToUnicodeString(format), arguments));
  if (line.size() >= kLongestLine) {
    line.resize(kLongestLine - kOverflowMark.size());
    line += kOverflowMark;
  }
  return ReportDebugText(line);
}

EFI_STATUS Traced(EFI_STATUS status, std::string_view failure_format) {
  if (EFI_ERROR(status)) NET_Debug_Print(failure_format, status);
  return status;
}

std::u16string DottedAddress(const EFI_IPv4_ADDRESS& address) {
  return FormatText(u"%d.%d.%d.%d", address.Addr[0], address.Addr[1], address.Addr[2], address.Addr[3]);
}

std::u16string FormatBytes(ByteSpan bytes, std::u16string_view byte_format) {
  std::u16string text;
  for (const uint8_t byte : bytes) text += FormatText(byte_format, byte);
  return text;
}
