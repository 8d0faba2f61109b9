// What the boot password prompt signals to other drivers, with SignalProtocolEvent.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID PASSWORD_PROMPT_START_GUID = "073E7E01-2611-4E85-B896-A3B6767CBA00"_guid;
inline constexpr EFI_GUID PASSWORD_USER_LEVEL_GUID = "AB1404CA-4801-4208-98BF-30D521DAD4D3"_guid;
inline constexpr EFI_GUID PASSWORD_ADMIN_LEVEL_GUID = "541D5A75-95EE-43C7-9E5D-2394DC486249"_guid;
inline constexpr EFI_GUID PASSWORD_FAILED_GUID = "D69240C0-DD40-4F2D-9863-4848DA6E615F"_guid;
inline constexpr EFI_GUID PASSWORD_PROMPT_END_GUID = "B9B038B0-E2B6-4AAB-9435-4165ECFED032"_guid;
