// The overclocking profiles that the memory modules offer. Choosing one changes setup's working settings.
#pragma once

#include "platform/uefi/status.h"

// Availability is a mask of these.
inline constexpr uint8_t kFirstMemoryProfile = 1;
inline constexpr uint8_t kSecondMemoryProfile = 2;

inline constexpr uint8_t kNoMemoryProfile = 255;

// A profile is named by its position among those that are available.
struct MEMORY_PROFILE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "4D92B7E0-5A36-48C1-8E7F-13C6A0D584B9"_guid;

  uint8_t (*GetAvailability)(MEMORY_PROFILE_PROTOCOL* This);
  // kNoMemoryProfile while none is in use.
  uint8_t (*GetCurrent)(MEMORY_PROFILE_PROTOCOL* This);
  // Of the current profile. The text stays the protocol's, and holds until the next call.
  const char16_t* (*GetDescription)(MEMORY_PROFILE_PROTOCOL* This);
  // Any position behind the last profile switches them off.
  EFI_STATUS (*Select)(MEMORY_PROFILE_PROTOCOL* This, uint8_t Position);
};
