// Handing the machine to a boot target. Every function returns only when the target failed or came back.
#pragma once

#include "platform/support/device_path.h"
#include "post/boot/boot_list.h"

enum class ReportFailure : bool { No, Yes };

// `optional_data` becomes the image's load options. `report` says whether a failure is worth a status code.
EFI_STATUS LaunchBootOption(const DevicePath& path, ByteSpan optional_data, ReportFailure report);

// `order` is the rest of BootOrder from this option on, by which the legacy devices are ranked.
EFI_STATUS BootOptionByNumber(uint16_t number, std::span<const uint16_t> order = {});

// An entry that the user chose from a menu, which leaves the screen before the target loads.
EFI_STATUS LaunchBootListEntry(size_t entry, BootListOrder order);

// An application from the first firmware volume, or file system, on which it starts.
EFI_STATUS LaunchFvFile(const EFI_GUID& file);
EFI_STATUS LaunchFileOnAnyFileSystem(std::u16string_view file_path);

// The option being launched, as "BootCurrent" says.
std::optional<uint16_t> ReadBootCurrent();

// The default of HOOK_BEFORE_EFI_BOOT. It has nothing to do: the boot flow has closed POST's timer by then.
void ClosePostEventBeforeBoot();
