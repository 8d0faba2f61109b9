#include "update/net/dhcp_options.h"

namespace {

// From the operation code to the end of the boot file name.
constexpr size_t kFixedHeaderSize = 236;
constexpr uint32_t kMagicCookie = 0x63825363;

enum DhcpOption : uint8_t { kPad = 0, kNameServers = 6, kEnd = 255 };

}  // namespace

std::vector<EFI_IPv4_ADDRESS> LeaseNameServers(ByteSpan message) {
  ByteReader reader(message);
  reader.Skip(kFixedHeaderSize);
  if (reader.BigEndian<uint32_t>() != kMagicCookie || !reader.Ok()) return {};
  // A long option may come in parts of the same code, which are one value (RFC 3396).
  ByteWriter value;
  while (!reader.AtEnd()) {
    const auto code = reader.Read<uint8_t>();
    if (code == kEnd) break;
    if (code == kPad) continue;
    const ByteSpan part = reader.Bytes(reader.Read<uint8_t>());
    if (!reader.Ok()) break;
    if (code == kNameServers) value.Bytes(part);
  }
  std::vector<EFI_IPv4_ADDRESS> servers;
  for (ByteReader addresses(value.View()); addresses.Remaining() >= sizeof(EFI_IPv4_ADDRESS);)
    servers.push_back(addresses.Read<EFI_IPv4_ADDRESS>());
  return servers;
}
