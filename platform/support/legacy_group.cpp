#include "platform/support/legacy_group.h"

ByteVector LegacyGroup::Bytes() const {
  const auto length = static_cast<uint16_t>((Entries.size() + 1) * sizeof(uint16_t));
  return ByteWriter()
      .Write(LEGACY_DEV_ORDER_GROUP{DeviceType, length})
      .Bytes(BytesOfElements(Entries))
      .Take();
}

std::optional<LegacyGroup> ReadLegacyGroup(ByteSpan value, size_t offset) {
  ByteReader reader(value);
  reader.Seek(offset);
  const auto header = reader.Read<LEGACY_DEV_ORDER_GROUP>();
  if (header.Length == 0 || header.Length % sizeof(uint16_t) != 0) return std::nullopt;

  LegacyGroup group{header.DeviceType, {}};
  for (ByteReader entries(reader.Bytes(header.Length - sizeof(header.Length))); !entries.AtEnd();)
    group.Entries.push_back(entries.Read<uint16_t>());
  if (!reader.Ok()) return std::nullopt;
  return group;
}

LegacyGroupList ReadLegacyGroups(ByteSpan value) {
  LegacyGroupList list;
  for (size_t offset = 0; offset < value.size(); offset += list.Groups.back().Size()) {
    auto group = ReadLegacyGroup(value, offset);
    list.Damaged = !group;
    if (list.Damaged) break;
    list.Groups.push_back(std::move(*group));
  }
  return list;
}
