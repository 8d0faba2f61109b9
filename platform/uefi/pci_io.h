// A PCI function, as far as its configuration space and its place go.
#pragma once

#include "platform/uefi/status.h"

enum EFI_PCI_IO_PROTOCOL_WIDTH : uint32_t { EfiPciIoWidthUint8, EfiPciIoWidthUint16, EfiPciIoWidthUint32 };

struct EFI_PCI_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "4CF5B200-68B8-4CA5-9EEC-B23E3F50029A"_guid;

  void* MemoryAndPortAccess[6];
  EFI_STATUS (*PciRead)(EFI_PCI_IO_PROTOCOL* This, EFI_PCI_IO_PROTOCOL_WIDTH Width, uint32_t Offset,
                        size_t Count, void* Buffer);
  void* PciWrite;
  void* CopyMem;
  void* Map;
  void* Unmap;
  void* AllocateBuffer;
  void* FreeBuffer;
  void* Flush;
  EFI_STATUS (*GetLocation)(EFI_PCI_IO_PROTOCOL* This, size_t* SegmentNumber, size_t* BusNumber,
                            size_t* DeviceNumber, size_t* FunctionNumber);
  void* Attributes;
  void* GetBarAttributes;
  void* SetBarAttributes;
  uint64_t RomSize;
  void* RomImage;
};
static_assert(sizeof(EFI_PCI_IO_PROTOCOL) == 160);
