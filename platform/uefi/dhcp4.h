// The DHCPv4 client.
#pragma once

#include "platform/uefi/network.h"

enum EFI_DHCP4_STATE : uint32_t { Dhcp4Stopped, Dhcp4Init, Dhcp4Selecting, Dhcp4Requesting, Dhcp4Bound };

struct EFI_DHCP4_CONFIG_DATA {
  uint32_t DiscoverTryCount;
  uint32_t* DiscoverTimeout;
  uint32_t RequestTryCount;
  uint32_t* RequestTimeout;
  EFI_IPv4_ADDRESS ClientAddress;
  void* Dhcp4Callback;
  void* CallbackContext;
  uint32_t OptionCount;
  // Each option is its code, its length and its data.
  const uint8_t* const* OptionList;
};
static_assert(sizeof(EFI_DHCP4_CONFIG_DATA) == 72);

// The head of EFI_DHCP4_PACKET, which the message (header, magic cookie and options) follows: Length of its
// bytes, in a buffer of Size bytes counted from the head.
struct EFI_DHCP4_PACKET_HEAD {
  uint32_t Size;
  uint32_t Length;
};
static_assert(sizeof(EFI_DHCP4_PACKET_HEAD) == 8);

struct EFI_DHCP4_MODE_DATA {
  EFI_DHCP4_STATE State;
  EFI_DHCP4_CONFIG_DATA ConfigData;
  EFI_IPv4_ADDRESS ClientAddress;
  EFI_MAC_ADDRESS ClientMacAddress;
  EFI_IPv4_ADDRESS ServerAddress;
  EFI_IPv4_ADDRESS RouterAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint32_t LeaseTime;
  // The lease's acknowledgement: an EFI_DHCP4_PACKET_HEAD and the message.
  const void* ReplyPacket;
};
static_assert(sizeof(EFI_DHCP4_MODE_DATA) == 144);

struct EFI_DHCP4_PROTOCOL {
  static constexpr EFI_GUID kGuid = "8A219718-4EF5-4761-91C8-C0F04BDA9E56"_guid;
  static constexpr EFI_GUID kServiceBindingGuid = "9D9A39D8-BD42-4A73-A4D5-8EE94BE11380"_guid;

  EFI_STATUS (*GetModeData)(EFI_DHCP4_PROTOCOL* This, EFI_DHCP4_MODE_DATA* Dhcp4ModeData);
  EFI_STATUS (*Configure)(EFI_DHCP4_PROTOCOL* This, const EFI_DHCP4_CONFIG_DATA* Dhcp4CfgData);
  EFI_STATUS (*Start)(EFI_DHCP4_PROTOCOL* This, EFI_EVENT CompletionEvent);
  void* RenewRebind;
  void* Release;
  EFI_STATUS (*Stop)(EFI_DHCP4_PROTOCOL* This);
  void* Build;
  void* TransmitReceive;
  void* Parse;
};
static_assert(sizeof(EFI_DHCP4_PROTOCOL) == 72);
