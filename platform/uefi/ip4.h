// IPv4 instances, and the two generations of the protocol that configures an interface.
#pragma once

#include "platform/uefi/network.h"

struct EFI_IP4_ROUTE_TABLE {
  EFI_IPv4_ADDRESS SubnetAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  EFI_IPv4_ADDRESS GatewayAddress;
};

struct EFI_IP4_PROTOCOL {
  static constexpr EFI_GUID kGuid = "41D94CD2-35B6-455A-8258-D4E51334AADD"_guid;
  static constexpr EFI_GUID kServiceBindingGuid = "C51711E7-B4BF-404A-BFB8-0A048EF1FFE4"_guid;

  void* GetModeData;
  EFI_STATUS (*Configure)(EFI_IP4_PROTOCOL* This, const void* IpConfigData);
  void* Groups;
  void* Routes;
  void* Transmit;
  void* Receive;
  void* Cancel;
  void* Poll;
};

struct EFI_IP4_IPCONFIG_DATA {
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint32_t RouteTableSize;
  EFI_IP4_ROUTE_TABLE* RouteTable;
};
static_assert(sizeof(EFI_IP4_IPCONFIG_DATA) == 24);

struct EFI_IP4_CONFIG_PROTOCOL {
  static constexpr EFI_GUID kGuid = "3B95AA31-3793-434B-8667-C8070892E05E"_guid;

  EFI_STATUS (*Start)(EFI_IP4_CONFIG_PROTOCOL* This, EFI_EVENT DoneEvent, EFI_EVENT ReconfigEvent);
  EFI_STATUS (*Stop)(EFI_IP4_CONFIG_PROTOCOL* This);
  EFI_STATUS (*GetData)(EFI_IP4_CONFIG_PROTOCOL* This, size_t* IpConfigDataSize,
                        EFI_IP4_IPCONFIG_DATA* IpConfigData);
};

enum EFI_IP4_CONFIG2_DATA_TYPE : uint32_t { Ip4Config2DataTypeInterfaceInfo, Ip4Config2DataTypePolicy };
enum EFI_IP4_CONFIG2_POLICY : uint32_t { Ip4Config2PolicyStatic, Ip4Config2PolicyDhcp };

struct EFI_IP4_CONFIG2_INTERFACE_INFO {
  char16_t Name[32];
  uint8_t IfType;
  uint32_t HwAddressSize;
  EFI_MAC_ADDRESS HwAddress;
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint32_t RouteTableSize;
  EFI_IP4_ROUTE_TABLE* RouteTable;
};
static_assert(sizeof(EFI_IP4_CONFIG2_INTERFACE_INFO) == 128);

struct EFI_IP4_CONFIG2_PROTOCOL {
  static constexpr EFI_GUID kGuid = "5B446ED1-E30B-4FAA-871A-3654ECA36080"_guid;

  EFI_STATUS (*SetData)(EFI_IP4_CONFIG2_PROTOCOL* This, EFI_IP4_CONFIG2_DATA_TYPE DataType, size_t DataSize,
                        const void* Data);
  EFI_STATUS (*GetData)(EFI_IP4_CONFIG2_PROTOCOL* This, EFI_IP4_CONFIG2_DATA_TYPE DataType, size_t* DataSize,
                        void* Data);
  EFI_STATUS (*RegisterDataNotify)(EFI_IP4_CONFIG2_PROTOCOL* This, EFI_IP4_CONFIG2_DATA_TYPE DataType,
                                   EFI_EVENT Event);
  EFI_STATUS (*UnregisterDataNotify)(EFI_IP4_CONFIG2_PROTOCOL* This, EFI_IP4_CONFIG2_DATA_TYPE DataType,
                                     EFI_EVENT Event);
};
