// The wired link: one DHCP exchange. The lease is used for the few minutes of a download, and is neither
// renewed nor released.
#pragma once

#include "update/net/protocols.h"

// On success the route table of `config` is the caller's to free.
EFI_STATUS Cable_Init(VEMO_CABLE_PROTOCOL* cable, EFI_HANDLE nic, EFI_IP4_IPCONFIG_DATA* config);
