// Hook handlers around the legacy BIOS region below 1 MiB, and around a legacy boot.
#pragma once

// Before a UEFI boot: copies the ACPI and SMBIOS entry points to where older operating systems look.
void HandOverAcpiSmbiosHook();

// Before a legacy boot: wipes that ACPI copy, so that only the compatibility module's own is found.
void ClearReservedRegionBeforeBoot();

// After a failed legacy boot: lets the compatibility module go on through the group's other devices.
void BootRemainingGroupDevicesHook();
