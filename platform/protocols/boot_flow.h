// How other drivers steer the power-on flow, and the moments that it announces to them.
#pragma once

#include "platform/uefi/base.h"

enum BOOT_FLOW : uint32_t {
  BOOT_FLOW_NORMAL = 0,
  BOOT_FLOW_ERROR_PAGE = 1,
  BOOT_FLOW_RECOVERY_PAGE = 2,
  BOOT_FLOW_FIRMWARE_UI = 4,
  BOOT_FLOW_NO_WAIT = 5,
  BOOT_FLOW_BOOT_MENU = 6,
  BOOT_FLOW_SHORT_PATH = 7,
  BOOT_FLOW_SERVICE_PAGE = 9,
  BOOT_FLOW_HOT_KEY_BOOT = 0xA,
  BOOT_FLOW_HOT_KEY_PICTURE = 0xB,
  BOOT_FLOW_RESERVED = 0x1005,
  BOOT_FLOW_UPDATE = 0xA001,
  BOOT_FLOW_UPDATE_ALTERNATE = 0xA002,
};

// Both hold a BOOT_FLOW. The second, when present and not zero, overrides the first.
inline constexpr char16_t kBootFlowName[] = u"BootFlow";
inline constexpr EFI_GUID kBootFlowGuid = "EF152FB4-7B2F-427D-BDB4-7E0A05826E64"_guid;
inline constexpr char16_t kTpmBootFlowName[] = u"TPMBootFlow";
inline constexpr EFI_GUID kTpmBootFlowGuid = "B6460A49-0AC1-484F-AE58-F16EB239DB3D"_guid;

// One byte; 1 asks for the firmware-update utility.
inline constexpr char16_t kEnterQkUpdateName[] = u"EnterQkUpdate";
inline constexpr EFI_GUID kEnterQkUpdateGuid = "96569704-FCF8-4D11-9972-95C0E1FF65B7"_guid;

// Signalled with SignalProtocolEvent, in this order.
inline constexpr EFI_GUID POST_CHECK_STARTING_GUID = "FEF8E123-4A35-404C-9495-DCCE763711EF"_guid;
inline constexpr EFI_GUID BOOT_WAIT_STARTING_GUID = "1CBFC9B6-7F1E-4E9E-801F-FBCE4D92A76D"_guid;
inline constexpr EFI_GUID BOOT_WAIT_ENDED_GUID = "CAD40D6E-C871-4398-910D-2D74EE94711A"_guid;
inline constexpr EFI_GUID SETUP_LEFT_GUID = "03CCB061-CDA8-4C45-9609-ECDBCFD9E239"_guid;
inline constexpr EFI_GUID BOOT_IMAGE_STARTING_GUID = "3677770F-EFB2-43B2-B8AE-B302E9604882"_guid;
inline constexpr EFI_GUID BOOT_IMAGE_RETURNED_GUID = "8C12A959-70BC-4362-B437-B80514A1916E"_guid;
inline constexpr EFI_GUID FIRST_BOOT_ATTEMPT_ENDED_GUID = "C48D651C-9D0E-4CE7-AD39-EDD1AB836B30"_guid;
inline constexpr EFI_GUID BUILT_IN_SHELL_STARTING_GUID = "06449BC5-4494-4F8C-8773-1D2464C0E7EC"_guid;

// Installed for as long as an entry chosen from a boot menu is being launched.
inline constexpr EFI_GUID BOOT_LIST_LAUNCH_GUID = "C8AC3A9A-3AEA-4526-A2A3-B57E7F68C37E"_guid;

// The firmware file of the application that is the last resort.
inline constexpr EFI_GUID kBuiltInShellFile = "C57AD6B7-0515-40A8-9D21-551652854E37"_guid;
