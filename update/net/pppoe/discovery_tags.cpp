#include "update/net/pppoe/discovery_tags.h"

namespace {

constexpr size_t kTagHeaderSize = 4;
constexpr size_t kLongestTagList = 1484;

}  // namespace

std::optional<DiscoveryTags> ParseDiscoveryTags(ByteSpan payload) {
  using enum PppoeTagType;
  DiscoveryTags tags;
  for (ByteReader reader(payload); !reader.AtEnd();) {
    const auto type = reader.BigEndian<PppoeTagType>();
    const ByteSpan value = reader.Bytes(reader.BigEndian<uint16_t>());
    if (!reader.Ok()) return std::nullopt;
    if (type == EndOfList) return value.empty() ? std::optional(tags) : std::nullopt;
    if (type == ServiceName) tags.ServiceNames.push_back(value);
    if (type == AcName) tags.AcName = value;
    if (type == HostUniq) tags.HostUniq = value;
    if (type == AcCookie) tags.AcCookie = value;
    if (type == ServiceNameError || type == AcSystemError || type == GenericError) tags.Error = value;
  }
  return tags;
}

void PPPOE_Add_Tag(ByteWriter& payload, PppoeTagType type, ByteSpan value) {
  if (payload.Size() + kTagHeaderSize + value.size() > kLongestTagList) return;
  payload.BigEndian(type).BigEndian(static_cast<uint16_t>(value.size())).Bytes(value);
}
