// The drives on the board's SATA ports and M.2 sockets.
#pragma once

#include <string>

// Six ports, then two sockets.
inline constexpr size_t kStorageEntryCount = 8;

void BuildStorageDeviceList();

// The connector's label and then the drive, each with its colour code.
std::u16string GetStorageEntryText(size_t index);
