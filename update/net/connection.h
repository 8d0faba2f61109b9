// The connection to the download server: a link, the server's address, and HTTP. Once it stands it outlives
// the page that made it.
#pragma once

#include <string>

#include "platform/support/bytes.h"
#include "platform/uefi/network.h"
#include "update/net/download/index.h"
#include "update/net/failure_cause.h"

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
// Each of these leaves in `cause` why it failed.
EFI_STATUS ConnectNetwork(const ConnectionSettings& settings, FailureCause& cause);
void DisconnectNetwork();
// Until the link goes down: a PPPoE concentrator may end the session at any time.
bool IsNetworkConnected();

// The newest release that the server's index lists for this board; version 0 when it lists none.
EFI_STATUS FetchNewestRelease(DOWNLOAD_IDX_ENTRY& release, FailureCause& cause);

// Downloads and unzips it, and leaves a copy on the USB drives. The image lasts until the next download or
// the end of the connection.
EFI_STATUS DownloadRelease(const DOWNLOAD_IDX_ENTRY& release, MutableByteSpan& image, FailureCause& cause);
