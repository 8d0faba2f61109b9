// The PPPoE session that the download client has negotiated, for the driver that carries IP over it.
#pragma once

#include "platform/support/ethernet.h"
#include "platform/uefi/base.h"

struct [[gnu::packed]] VemoPppoeData {
  static constexpr EFI_GUID kGuid = "A9ED37BF-4A20-469B-86C2-B90FB6F3F7F4"_guid;

  // 1 while the session is up.
  uint8_t Valid;
  MacAddress ClientAddress;
  MacAddress ServerAddress;
  uint8_t Reserved;
  EtherType Type;
  uint8_t VersionAndType;
  PppoeCode Code;
  // Unlike the other numbers, in network order.
  std::array<uint8_t, 2> SessionId;
  PppProtocol Protocol;
};
static_assert(sizeof(VemoPppoeData) == 22);
