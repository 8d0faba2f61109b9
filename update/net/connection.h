// The connection to the download server: a link, the server's address, and HTTP. Once it stands it outlives
// the page that made it.
#pragma once

#include <string>

#include "platform/support/bytes.h"
#include "platform/uefi/network.h"
#include "update/net/download/index.h"
#include "update/net/download/unzip.h"

enum class ConnectionType { Cable = 1, Pppoe, FixedIp };

struct FixedAddresses {
  EFI_IPv4_ADDRESS Station;
  EFI_IPv4_ADDRESS SubnetMask;
  EFI_IPv4_ADDRESS Gateway;
  EFI_IPv4_ADDRESS DnsServer;
};

struct ConnectionSettings {
  ConnectionType Type;
  // For PPPoE; more than 40 characters are refused.
  std::u16string_view Account;
  std::u16string_view Password;
  FixedAddresses Fixed;
};

// On a machine with two interfaces the second gets a try too. A failure leaves nothing open or running.
EFI_STATUS ConnectNetwork(const ConnectionSettings& settings);
void DisconnectNetwork();
bool IsNetworkConnected();

// The newest release that the server's index lists for this board; version 0 when it lists none.
EFI_STATUS FetchNewestRelease(DOWNLOAD_IDX_ENTRY& release);

// Downloads and unzips it, and leaves a copy on the USB drives. The image lasts until the next download or
// the end of the connection. EFI_UNSUPPORTED and EFI_ACCESS_DENIED: the archive's entry is packed in a way
// that cannot be unpacked, or encrypted; `refusal` says how.
EFI_STATUS DownloadRelease(const DOWNLOAD_IDX_ENTRY& release, MutableByteSpan& image, UnzipRefusal& refusal);
