// Device paths as text, one "Node(type,subtype,data)" a node in hexadecimal. The machine's own notation:
// tests only compare texts that it made.
#include <cstdio>

#include "platform/support/device_path.h"
#include "platform/support/pool.h"
#include "platform/support/protocols.h"
#include "platform/support/strings.h"
#include "platform/uefi/device_path_to_text.h"
#include "tests/host/parts.h"

namespace host {
namespace {

// Type 1, subtype 1 and the data 00 1F give "Node(1,1,001F)". The buffer holds the longest start,
// "Node(FF,FF,", which takes 11 characters and the terminator.
std::string NodeText(const DevicePathNode& node) {
  char part[16];
  std::snprintf(part, sizeof(part), "Node(%X,%X,", node.Type, node.SubType);
  std::string text = part;
  for (const uint8_t byte : node.Data()) {
    std::snprintf(part, sizeof(part), "%02X", byte);
    text += part;
  }
  return text + ")";
}

char16_t* PathToText(const EFI_DEVICE_PATH_PROTOCOL* path, BOOLEAN, BOOLEAN) {
  std::string text;
  for (const DevicePathNode& node : DevicePathNodes(DevicePathBytes(path))) {
    // The slash goes only between nodes, so a path without nodes gives an empty text.
    text += (text.empty() ? "" : "/") + NodeText(node);
  }
  // The caller gets a copy of its own, since the local text ends with the call.
  return DuplicateString(AsciiToUnicodeString(text));
}

char16_t* NodeToText(const EFI_DEVICE_PATH_PROTOCOL* node, BOOLEAN, BOOLEAN) {
  // The length of a node counts its header as well, so the span covers the whole node from its
  // first byte.
  const ByteSpan bytes(reinterpret_cast<const uint8_t*>(node), node->Length);
  return DuplicateString(AsciiToUnicodeString(NodeText({node->Type, node->SubType, bytes})));
}

EFI_DEVICE_PATH_TO_TEXT_PROTOCOL gToText{.ConvertDeviceNodeToText = NodeToText,
                                         .ConvertDevicePathToText = PathToText};

}  // namespace

void InstallDevicePathToText() {
  InstallProtocolOnNewHandle(gToText);
}

}  // namespace host
