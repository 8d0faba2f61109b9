#include "post/boot/path_kinds.h"

bool IsLegacyPath(ByteSpan path) {
  // The top bit of a node's type was once a flag of its own.
  constexpr uint8_t kTypeMask = 0x7F;
  const auto nodes = DevicePathNodes(path);
  return !nodes.empty() && (nodes[0].Type & kTypeMask) == BBS_DEVICE_PATH && nodes[0].SubType == BBS_BBS_DP;
}

std::optional<uint16_t> GetLegacyDeviceType(ByteSpan path) {
  if (!IsLegacyPath(path)) return std::nullopt;
  ByteReader reader(DevicePathNodes(path)[0].Data());
  const auto type = reader.Read<uint16_t>();
  if (!reader.Ok()) return std::nullopt;
  return type;
}

bool IsShortHardDrivePath(ByteSpan path) {
  const auto nodes = DevicePathNodes(path);
  return !nodes.empty() && nodes[0].Is(MEDIA_DEVICE_PATH, MEDIA_HARDDRIVE_DP);
}

bool IsShortFilePath(ByteSpan path) {
  const auto nodes = DevicePathNodes(path);
  return !nodes.empty() && nodes[0].Is(MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP);
}
