// UDP over IPv4.
#pragma once

#include "platform/uefi/network.h"

struct EFI_UDP4_CONFIG_DATA {
  BOOLEAN AcceptBroadcast;
  BOOLEAN AcceptPromiscuous;
  BOOLEAN AcceptAnyPort;
  BOOLEAN AllowDuplicatePort;
  uint8_t TypeOfService;
  uint8_t TimeToLive;
  BOOLEAN DoNotFragment;
  uint32_t ReceiveTimeout;
  uint32_t TransmitTimeout;
  BOOLEAN UseDefaultAddress;
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint16_t StationPort;
  EFI_IPv4_ADDRESS RemoteAddress;
  uint16_t RemotePort;
};
static_assert(sizeof(EFI_UDP4_CONFIG_DATA) == 36);

struct EFI_UDP4_SESSION_DATA {
  EFI_IPv4_ADDRESS SourceAddress;
  uint16_t SourcePort;
  EFI_IPv4_ADDRESS DestinationAddress;
  uint16_t DestinationPort;
};
static_assert(sizeof(EFI_UDP4_SESSION_DATA) == 12);

struct EFI_UDP4_RECEIVE_DATA {
  EFI_TIME TimeStamp;
  EFI_EVENT RecycleSignal;
  EFI_UDP4_SESSION_DATA UdpSession;
  uint32_t DataLength;
  uint32_t FragmentCount;
  EFI_NETWORK_FRAGMENT_DATA FragmentTable[1];
};
static_assert(sizeof(EFI_UDP4_RECEIVE_DATA) == 64);

struct EFI_UDP4_TRANSMIT_DATA {
  EFI_UDP4_SESSION_DATA* UdpSessionData;
  EFI_IPv4_ADDRESS* GatewayAddress;
  uint32_t DataLength;
  uint32_t FragmentCount;
  EFI_NETWORK_FRAGMENT_DATA FragmentTable[1];
};

struct EFI_UDP4_COMPLETION_TOKEN {
  EFI_EVENT Event;
  EFI_STATUS Status;
  union {
    EFI_UDP4_RECEIVE_DATA* RxData;
    EFI_UDP4_TRANSMIT_DATA* TxData;
  } Packet;
};

struct EFI_UDP4_PROTOCOL {
  static constexpr EFI_GUID kGuid = "3AD9DF29-4501-478D-B1F8-7F7FE70E50F3"_guid;
  static constexpr EFI_GUID kServiceBindingGuid = "83F01464-99BD-45E5-B383-AF6305D8E9E6"_guid;

  EFI_STATUS (*GetModeData)(EFI_UDP4_PROTOCOL* This, EFI_UDP4_CONFIG_DATA* Udp4ConfigData, void* Ip4ModeData,
                            void* MnpConfigData, void* SnpModeData);
  EFI_STATUS (*Configure)(EFI_UDP4_PROTOCOL* This, const EFI_UDP4_CONFIG_DATA* UdpConfigData);
  void* Groups;
  EFI_STATUS (*Routes)(EFI_UDP4_PROTOCOL* This, BOOLEAN DeleteRoute, const EFI_IPv4_ADDRESS* SubnetAddress,
                       const EFI_IPv4_ADDRESS* SubnetMask, const EFI_IPv4_ADDRESS* GatewayAddress);
  EFI_STATUS (*Transmit)(EFI_UDP4_PROTOCOL* This, EFI_UDP4_COMPLETION_TOKEN* Token);
  EFI_STATUS (*Receive)(EFI_UDP4_PROTOCOL* This, EFI_UDP4_COMPLETION_TOKEN* Token);
  EFI_STATUS (*Cancel)(EFI_UDP4_PROTOCOL* This, EFI_UDP4_COMPLETION_TOKEN* Token);
  EFI_STATUS (*Poll)(EFI_UDP4_PROTOCOL* This);
};
static_assert(sizeof(EFI_UDP4_PROTOCOL) == 64);
