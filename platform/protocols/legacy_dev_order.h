// The variables in which the platform and the boot manager keep the order of the legacy boot devices.
#pragma once

#include "platform/uefi/base.h"

inline constexpr char16_t kLegacyDevOrderName[] = u"LegacyDevOrder";
inline constexpr EFI_GUID kLegacyDevOrderGuid = "A56074DB-65FE-45F7-BD21-2D2BDD8E9652"_guid;

// LegacyDevOrder is a run of these, each followed by its 16-bit entries in order of priority.
struct [[gnu::packed]] LEGACY_DEV_ORDER_GROUP {
  // A BBS_DEVICE_TYPE.
  uint32_t DeviceType;
  // The bytes of this field and of the entries.
  uint16_t Length;
};
static_assert(sizeof(LEGACY_DEV_ORDER_GROUP) == 6);

// An entry is an index into the BBS table, with this added when the device is disabled.
inline constexpr uint16_t kLegacyEntryDisabled = 0xFF00;

// The device paths of the disabled devices, one after the other. Unlike indexes, they hold across boots.
inline constexpr char16_t kDisabledDevsName[] = u"DisabledDevs";
inline constexpr EFI_GUID kBootManagerGuid = "B4909CF3-7B93-4751-9BD8-5BA8220B9BB2"_guid;
