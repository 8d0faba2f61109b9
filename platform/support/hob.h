// What the early firmware left in the hand-off block list.
#pragma once

#include "platform/uefi/hob.h"

// The first block of the list; null on a platform without one.
const EFI_HOB_GENERIC_HEADER* GetHobList();

// The next capsule block behind `hob`; null when the list ends first.
const EFI_HOB_UEFI_CAPSULE* GetNextCapsuleHob(const EFI_HOB_GENERIC_HEADER* hob);

// The next firmware-volume block behind `hob`; null when the list ends first.
const EFI_HOB_FIRMWARE_VOLUME* GetNextFirmwareVolumeHob(const EFI_HOB_GENERIC_HEADER* hob);

// A full-configuration boot on a platform that does not say.
uint32_t GetBootMode();
