#include "platform/support/device_path.h"

#include <algorithm>

#include "platform/support/protocols.h"

namespace {

struct [[gnu::packed]] NodeHeader {
  uint8_t Type;
  uint8_t SubType;
  uint16_t Length;

  bool IsEnd() const { return Type == END_DEVICE_PATH_TYPE && SubType == END_ENTIRE_DEVICE_PATH_SUBTYPE; }
  bool IsMalformed() const { return Type == 0 || Length < sizeof(NodeHeader); }
};

constexpr NodeHeader kEndNode{END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, sizeof(NodeHeader)};

ByteSpan WithoutEndNode(ByteSpan path) {
  size_t size = 0;
  for (const DevicePathNode& node : DevicePathNodes(path)) size += node.Bytes.size();
  return path.first(size);
}

}  // namespace

size_t GetDevicePathSize(const EFI_DEVICE_PATH_PROTOCOL* path) {
  if (path == nullptr) return 0;
  for (size_t size = 0;;) {
    const auto& node = *reinterpret_cast<const NodeHeader*>(reinterpret_cast<const uint8_t*>(path) + size);
    if (node.IsMalformed()) return size;
    size += node.Length;
    if (node.IsEnd()) return size;
  }
}

ByteSpan DevicePathBytes(const EFI_DEVICE_PATH_PROTOCOL* path) {
  return {reinterpret_cast<const uint8_t*>(path), GetDevicePathSize(path)};
}

ByteSpan DevicePathOfHandle(EFI_HANDLE handle) {
  return DevicePathBytes(handle != nullptr ? HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(handle) : nullptr);
}

std::vector<DevicePathNode> DevicePathNodes(ByteSpan path) {
  std::vector<DevicePathNode> nodes;
  for (ByteReader reader(path);;) {
    const auto header = reader.Peek<NodeHeader>();
    const ByteSpan bytes = reader.Bytes(header.Length);
    if (!reader.Ok() || header.IsMalformed() || header.IsEnd()) return nodes;
    nodes.push_back({header.Type, header.SubType, bytes});
  }
}

bool IsValidDevicePath(ByteSpan path) {
  ByteReader rest(path.subspan(WithoutEndNode(path).size()));
  const auto last = rest.Peek<NodeHeader>();
  return last.IsEnd() && !last.IsMalformed() && last.Length <= rest.Remaining();
}

bool StartsWithDevicePath(ByteSpan path, ByteSpan start) {
  const auto nodes = DevicePathNodes(path);
  const auto start_nodes = DevicePathNodes(start);
  return !start_nodes.empty() && nodes.size() >= start_nodes.size() &&
         std::equal(
             start_nodes.begin(), start_nodes.end(), nodes.begin(),
             [](const DevicePathNode& a, const DevicePathNode& b) { return SameBytes(a.Bytes, b.Bytes); });
}

DevicePath::DevicePath(ByteSpan path)
    : bytes_(ByteWriter().Bytes(WithoutEndNode(path)).Write(kEndNode).Take()) {}

DevicePath DuplicateDevicePath(const EFI_DEVICE_PATH_PROTOCOL* path) {
  return DevicePath(DevicePathBytes(path));
}

DevicePath AppendDevicePath(ByteSpan first, ByteSpan second) {
  return DevicePath(ByteWriter().Bytes(WithoutEndNode(first)).Bytes(second).View());
}

DevicePath AppendDevicePathNode(ByteSpan path, uint8_t type, uint8_t sub_type, ByteSpan data) {
  const NodeHeader header{type, sub_type, static_cast<uint16_t>(sizeof(NodeHeader) + data.size())};
  return AppendDevicePath(path, ByteWriter().Write(header).Bytes(data).View());
}

DevicePath CreateFileDevicePath(EFI_HANDLE device, std::u16string_view file_name) {
  return AppendDevicePathNode(DevicePathOfHandle(device), MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP,
                              ByteWriter().Utf16String(file_name).View());
}
