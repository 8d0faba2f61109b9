// What the network protocols share: addresses, data fragments and the service binding that makes their
// instances.
#pragma once

#include "platform/uefi/status.h"

// In network order.
struct EFI_IPv4_ADDRESS {
  uint8_t Addr[4];

  friend constexpr bool operator==(const EFI_IPv4_ADDRESS&, const EFI_IPv4_ADDRESS&) = default;
};

struct EFI_MAC_ADDRESS {
  uint8_t Addr[32];
};

struct EFI_NETWORK_FRAGMENT_DATA {
  uint32_t FragmentLength;
  void* FragmentBuffer;
};

// Its GUID is the `kServiceBindingGuid` of the protocol that it serves.
struct EFI_SERVICE_BINDING_PROTOCOL {
  EFI_STATUS (*CreateChild)(EFI_SERVICE_BINDING_PROTOCOL* This, EFI_HANDLE* ChildHandle);
  EFI_STATUS (*DestroyChild)(EFI_SERVICE_BINDING_PROTOCOL* This, EFI_HANDLE ChildHandle);
};

inline constexpr EFI_STATUS EFI_CONNECTION_FIN = kStatusErrorBit | 104;
inline constexpr EFI_STATUS EFI_CONNECTION_RESET = kStatusErrorBit | 105;
