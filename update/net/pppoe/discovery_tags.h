// The tags of PPPoE discovery frames.
#pragma once

#include <optional>

#include "platform/support/bytes.h"

enum class PppoeTagType : uint16_t {
  EndOfList = 0x0000,
  ServiceName = 0x0101,
  AcName = 0x0102,
  HostUniq = 0x0103,
  AcCookie = 0x0104,
  ServiceNameError = 0x0201,
  AcSystemError = 0x0202,
  GenericError = 0x0203,
};

// Of a tag that comes twice the last one counts. The values point into the payload.
struct DiscoveryTags {
  std::vector<ByteSpan> ServiceNames;
  std::optional<ByteSpan> AcName;
  std::optional<ByteSpan> HostUniq;
  std::optional<ByteSpan> AcCookie;
  std::optional<ByteSpan> Error;
};

// Nothing unless the tags end with the payload, or with an empty End-Of-List tag.
std::optional<DiscoveryTags> ParseDiscoveryTags(ByteSpan payload);

// A tag for which the frame has no room is left out.
void PPPOE_Add_Tag(ByteWriter& payload, PppoeTagType type, ByteSpan value);
