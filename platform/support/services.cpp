#include "platform/support/services.h"

#include <span>

#include "platform/hardware/hardware.h"
#include "platform/uefi/simple_text_input.h"
#include "platform/uefi/simple_text_output.h"

EFI_HANDLE gImageHandle;
EFI_SYSTEM_TABLE* gST;
EFI_BOOT_SERVICES* gBS;
EFI_RUNTIME_SERVICES* gRT;

void KeepServiceTables(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table) {
  gImageHandle = image;
  gST = system_table;
  gBS = system_table->BootServices;
  gRT = system_table->RuntimeServices;
}

void UpdateTableChecksum(EFI_TABLE_HEADER& header) {
  header.CRC32 = 0;
  uint32_t crc = 0;
  gBS->CalculateCrc32(&header, header.HeaderSize, &crc);
  header.CRC32 = crc;
}

void* GetConfigurationTable(const EFI_GUID& guid) {
  for (const EFI_CONFIGURATION_TABLE& entry : std::span(gST->ConfigurationTable, gST->NumberOfTableEntries)) {
    if (entry.VendorGuid == guid) return entry.VendorTable;
  }
  return nullptr;
}

void DropTypedKeys() {
  constexpr int kMostKeys = 64;
  EFI_INPUT_KEY key;
  for (int read = 0; gST->ConIn != nullptr && read < kMostKeys; ++read)
    if (EFI_ERROR(gST->ConIn->ReadKeyStroke(gST->ConIn, &key))) return;
}

void StopWithMessage(const char16_t* reason) {
  if (gST->ConOut != nullptr) {
    for (const char16_t* text : {u"\r\nSystem halted: ", reason, u"\r\n"})
      gST->ConOut->OutputString(gST->ConOut, text);
  }
  hardware::Halt();
}
