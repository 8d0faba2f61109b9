// Ethernet frames, and the PPPoE frames (RFC 2516) that both the download client and the board's data path
// read and build.
#pragma once

#include <array>
#include <optional>

#include "platform/support/bytes.h"

using MacAddress = std::array<uint8_t, 6>;
inline constexpr MacAddress kBroadcastMac = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

enum class EtherType : uint16_t {
  Ip4 = 0x0800,
  Arp = 0x0806,
  PppoeDiscovery = 0x8863,
  PppoeSession = 0x8864
};

struct EthernetHeader {
  static constexpr size_t kSize = 14;

  MacAddress Destination;
  MacAddress Source;
  EtherType Type;
};

EthernetHeader ReadEthernetHeader(ByteReader& reader);
ByteWriter StartEthernetFrame(const EthernetHeader& header);

inline constexpr uint8_t kPppoeVersionAndType = 0x11;
inline constexpr size_t kPppoeHeaderSize = 6;
// The largest packet that a session frame carries.
inline constexpr uint16_t kPppoeMtu = 1492;

enum class PppoeCode : uint8_t {
  SessionData = 0x00,
  Pado = 0x07,
  Padi = 0x09,
  Padr = 0x19,
  Pads = 0x65,
  Padt = 0xA7
};
enum class PppProtocol : uint16_t { Ip = 0x0021, Ipcp = 0x8021, Lcp = 0xC021, Pap = 0xC023, Chap = 0xC223 };

struct PppoeFrame {
  EthernetHeader Ethernet;
  PppoeCode Code;
  uint16_t SessionId;
  ByteSpan Payload;
};

// Nothing for another version, or for a length beyond the bytes received. The payload points into `bytes`.
std::optional<PppoeFrame> ParsePppoeFrame(ByteSpan bytes);
ByteVector BuildPppoeFrame(const PppoeFrame& frame);
