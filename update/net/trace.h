// The network client's debug lines, reported as status codes. No secret is ever traced.
#pragma once

#include "platform/support/bytes.h"
#include "platform/support/print.h"
#include "platform/uefi/network.h"

EFI_STATUS NET_Debug_VPrint(std::string_view format, std::span<const FormatArgument> arguments);

template <typename... Arguments>
EFI_STATUS NET_Debug_Print(std::string_view format, const Arguments&... arguments) {
  return NET_Debug_VPrint(format,
                          std::array<FormatArgument, sizeof...(Arguments)>{FormatArgument(arguments)...});
}

// Passes a status on, and traces the line when it is an error. A "%r" in the line names the status.
EFI_STATUS Traced(EFI_STATUS status, std::string_view failure_format);

// "192.168.0.1", for a "%s".
std::u16string DottedAddress(const EFI_IPv4_ADDRESS& address);

// Each byte in the format, for a "%s".
std::u16string FormatBytes(ByteSpan bytes, std::u16string_view byte_format);

// Bytes from the wire, for a "%a".
inline std::string_view AsText(ByteSpan bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
