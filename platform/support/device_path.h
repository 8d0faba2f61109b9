// Device paths: bounded walks over their nodes, and an owner for building them.
#pragma once

#include <optional>

#include "platform/support/bytes.h"
#include "platform/uefi/device_path.h"

struct DevicePathNode {
  uint8_t Type;
  uint8_t SubType;
  ByteSpan Bytes;  // header included

  bool Is(uint8_t type, uint8_t sub_type) const { return Type == type && SubType == sub_type; }
  ByteSpan Data() const { return Bytes.subspan(sizeof(EFI_DEVICE_PATH_PROTOCOL)); }

  // Nothing when the node is too short for the record.
  template <PlainData Record>
  std::optional<Record> As() const {
    if (Bytes.size() < sizeof(Record)) return std::nullopt;
    return ByteReader(Bytes).Read<Record>();
  }
};

// For a path that the platform hands over without a length: its bytes up to and including the end node.
// A node of type 0 or one shorter than its header ends the walk and is not counted. Null gives 0.
size_t GetDevicePathSize(const EFI_DEVICE_PATH_PROTOCOL* path);
ByteSpan DevicePathBytes(const EFI_DEVICE_PATH_PROTOCOL* path);

// Empty for a handle without a path.
ByteSpan DevicePathOfHandle(EFI_HANDLE handle);

// The nodes in front of the end node, or in front of the first malformed one.
std::vector<DevicePathNode> DevicePathNodes(ByteSpan path);

// Whether well-formed nodes lead to an end node inside the bytes.
bool IsValidDevicePath(ByteSpan path);

// Whether the nodes of `path` begin with all the nodes of `start`, which has at least one: a file system on
// a partition lies on the disk whose path is its start.
bool StartsWithDevicePath(ByteSpan path, ByteSpan start);

// Always well formed and terminated, so it is safe to hand to the platform.
class DevicePath {
 public:
  DevicePath() : DevicePath(ByteSpan()) {}
  // Keeps the well-formed nodes.
  explicit DevicePath(ByteSpan path);

  const EFI_DEVICE_PATH_PROTOCOL* Get() const {
    return reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(bytes_.data());
  }
  ByteSpan Bytes() const { return bytes_; }
  std::vector<DevicePathNode> Nodes() const { return DevicePathNodes(bytes_); }
  bool IsEmpty() const { return bytes_.size() == sizeof(EFI_DEVICE_PATH_PROTOCOL); }

  friend bool operator==(const DevicePath&, const DevicePath&) = default;

 private:
  ByteVector bytes_;
};

DevicePath DuplicateDevicePath(const EFI_DEVICE_PATH_PROTOCOL* path);
DevicePath AppendDevicePath(ByteSpan first, ByteSpan second);
DevicePath AppendDevicePathNode(ByteSpan path, uint8_t type, uint8_t sub_type, ByteSpan data);

// The device's own path, when there is a device and it has one, and then the file's name.
DevicePath CreateFileDevicePath(EFI_HANDLE device, std::u16string_view file_name);
