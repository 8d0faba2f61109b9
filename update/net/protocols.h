// The five private protocols through which the Internet update reaches the network.
//
// A record that a member returns (service, DNS client, HTTP client) is the caller's to delete, which closes
// whatever it still has open. A handle list is the caller's to free.
#pragma once

#include "platform/uefi/ip4.h"

class DNS_CLIENT_DATA;
struct HTTP_CLIENT_DATA;
struct PPPOE_CONFIG_DATA;
class PPPOE_SERVICE;

struct VEMO_CABLE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "AD5308BB-8507-4A42-A917-45370EDBCFFB"_guid;

  EFI_HANDLE ImageHandle;
  EFI_STATUS (*DeviceHandle)(VEMO_CABLE_PROTOCOL* This, size_t* HandleCount, EFI_HANDLE** HandleBuffer);
  EFI_STATUS (*Start)(VEMO_CABLE_PROTOCOL* This, EFI_HANDLE Nic, EFI_IP4_IPCONFIG_DATA* Config);
  EFI_STATUS (*Stop)(VEMO_CABLE_PROTOCOL* This);
};
static_assert(sizeof(VEMO_CABLE_PROTOCOL) == 32);

struct VEMO_PPPOE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "22F737C9-F55B-4DAF-AC4E-D75EB60FE65A"_guid;

  EFI_HANDLE ImageHandle;
  EFI_HANDLE ProtocolHandle;
  EFI_STATUS (*DeviceHandle)(VEMO_PPPOE_PROTOCOL* This, size_t* HandleCount, EFI_HANDLE** HandleBuffer);
  EFI_STATUS (*PPPOEInit)(VEMO_PPPOE_PROTOCOL* This, EFI_HANDLE Nic, PPPOE_SERVICE** Service,
                          const PPPOE_CONFIG_DATA* Config);
  EFI_STATUS (*Discovery)(VEMO_PPPOE_PROTOCOL* This, PPPOE_SERVICE* Service);
  EFI_STATUS (*Session)(VEMO_PPPOE_PROTOCOL* This, PPPOE_SERVICE* Service, EFI_IPv4_ADDRESS* LocalAddress,
                        EFI_IPv4_ADDRESS* DnsServer);
  EFI_STATUS (*Stop)(VEMO_PPPOE_PROTOCOL* This, PPPOE_SERVICE* Service);
};
static_assert(sizeof(VEMO_PPPOE_PROTOCOL) == 56);

struct VEMO_DNS_PROTOCOL {
  static constexpr EFI_GUID kGuid = "523E5D4F-0EEA-44E3-9513-D15B92D20F96"_guid;

  EFI_HANDLE ImageHandle;
  EFI_HANDLE ProtocolHandle;
  EFI_STATUS (*DNSDeviceHandle)(VEMO_DNS_PROTOCOL* This, size_t* HandleCount, EFI_HANDLE** HandleBuffer);
  EFI_STATUS (*DNSInit)(VEMO_DNS_PROTOCOL* This, DNS_CLIENT_DATA** Dns, const EFI_IPv4_ADDRESS* SubnetMask);
  EFI_STATUS (*DNSConnect)(VEMO_DNS_PROTOCOL* This, EFI_HANDLE Nic, const EFI_IP4_IPCONFIG_DATA* Routes,
                           DNS_CLIENT_DATA* Dns);
  EFI_STATUS (*GetIPbyName)(VEMO_DNS_PROTOCOL* This, DNS_CLIENT_DATA* Dns, const char* HostName);
  EFI_STATUS (*GetIdxIPbyName)(VEMO_DNS_PROTOCOL* This, DNS_CLIENT_DATA* Dns);
};
static_assert(sizeof(VEMO_DNS_PROTOCOL) == 56);

struct VEMO_HTTP_PROTOCOL {
  static constexpr EFI_GUID kGuid = "91B026B9-6411-4E82-8426-3AB17C27FC56"_guid;

  EFI_HANDLE ImageHandle;
  EFI_HANDLE ProtocolHandle;
  // Stored by the caller once the connection stands.
  HTTP_CLIENT_DATA* HttpData;
  EFI_STATUS (*DeviceHandle)(VEMO_HTTP_PROTOCOL* This, size_t* HandleCount, EFI_HANDLE** HandleBuffer);
  // Always succeeds, and leaves the address alone when the text holds none.
  EFI_STATUS (*StrToIp)(const char16_t* Text, EFI_IPv4_ADDRESS* Address);
  EFI_STATUS (*HTTPInit)(VEMO_HTTP_PROTOCOL* This, HTTP_CLIENT_DATA** Http,
                         const EFI_IPv4_ADDRESS* LocalAddress, const EFI_IPv4_ADDRESS* SubnetMask);
  EFI_STATUS (*HTTPConnect)(VEMO_HTTP_PROTOCOL* This, EFI_HANDLE Nic, const EFI_IP4_IPCONFIG_DATA* Routes,
                            HTTP_CLIENT_DATA* Http);
  EFI_STATUS (*GET_Idx)(VEMO_HTTP_PROTOCOL* This, HTTP_CLIENT_DATA* Http, const char* HostName,
                        const char* IndexPath);
  void* Reserved;
  EFI_STATUS (*HTTPDisconnect)(VEMO_HTTP_PROTOCOL* This, HTTP_CLIENT_DATA* Http);
};
static_assert(sizeof(VEMO_HTTP_PROTOCOL) == 80);

struct VEMO_DOWNLOAD_PROTOCOL {
  static constexpr EFI_GUID kGuid = "F43B7AC1-F230-4037-B208-095D64858CB6"_guid;

  HTTP_CLIENT_DATA* HttpData;
  // The unzipped image belongs to HttpData.
  EFI_STATUS (*Download_File)(VEMO_DOWNLOAD_PROTOCOL* This, const char* HostName, const char* FilePath,
                              BOOLEAN Unzip, BOOLEAN CopyToUsb, void** Rom, uint64_t* RomSize);
  // May be called from a timer. Both are 0 while nothing is being received.
  EFI_STATUS (*GetDownloadProgress)(VEMO_DOWNLOAD_PROTOCOL* This, uint64_t* Total, uint64_t* Received);
};
static_assert(sizeof(VEMO_DOWNLOAD_PROTOCOL) == 24);

extern EFI_HANDLE gNetHandle;
extern VEMO_CABLE_PROTOCOL* gCableProtocol;
extern VEMO_PPPOE_PROTOCOL* gPppoeProtocol;
extern VEMO_DNS_PROTOCOL* gDnsProtocol;
extern VEMO_HTTP_PROTOCOL* gHttpProtocol;
extern VEMO_DOWNLOAD_PROTOCOL* gDownloadProtocol;

// Installs all five on gNetHandle and opens them from there. Later calls leave them in place.
EFI_STATUS InstallNetProtocols();
// What an earlier start of the driver installed went with the machine that it ran on.
void ForgetNetProtocols();
