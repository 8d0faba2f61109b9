// The platform's HII services, and the driver's own package list.
#pragma once

#include <optional>

#include "platform/support/pool.h"
#include "platform/uefi/base.h"

struct EFI_HII_CONFIG_ROUTING_PROTOCOL;
struct EFI_HII_DATABASE_PROTOCOL;
struct EFI_HII_FONT_PROTOCOL;
struct EFI_HII_STRING_PROTOCOL;

// The first three are there once the driver's entry has succeeded.
extern EFI_HII_FONT_PROTOCOL* gHiiFont;
extern EFI_HII_DATABASE_PROTOCOL* gHiiDatabase;
extern EFI_HII_STRING_PROTOCOL* gHiiString;
// Only other drivers' stores are reached through it, and a platform may bring it late or not at all: null
// until LocateConfigRouting has found it.
extern EFI_HII_CONFIG_ROUTING_PROTOCOL* gHiiConfigRouting;

// The driver's strings; null when they could not be registered.
extern EFI_HII_HANDLE gHiiHandle;

// In stored records, a handle of all ones stands for gHiiHandle.
inline EFI_HII_HANDLE OwnStringsHandle() {
  return reinterpret_cast<EFI_HII_HANDLE>(UINTPTR_MAX);
}

EFI_STATUS LocateHiiProtocols();
EFI_HII_CONFIG_ROUTING_PROTOCOL* LocateConfigRouting();

// A copy of one package list, all its packages; nothing for a null handle, which would export them all.
std::optional<Buffer> ExportPackageList(EFI_HII_HANDLE handle);
