// Commands sent straight to an NVMe controller, and the one admin command that names it.
#pragma once

#include "platform/uefi/status.h"

// Flags of EFI_NVM_EXPRESS_COMMAND: which command dwords the packet fills in.
inline constexpr uint8_t CDW10_VALID = 0x04;

inline constexpr uint8_t NVME_ADMIN_IDENTIFY_CMD = 0x06;
// CDW10 of an identify command: what to describe.
inline constexpr uint32_t NVME_IDENTIFY_CONTROLLER = 1;
inline constexpr uint32_t NVME_IDENTIFY_DATA_SIZE = 4096;

// Offsets of the ASCII fields of the identify-controller data, each padded with blanks to its width.
inline constexpr size_t NVME_IDENTIFY_SERIAL_OFFSET = 4;
inline constexpr size_t NVME_IDENTIFY_SERIAL_SIZE = 20;
inline constexpr size_t NVME_IDENTIFY_MODEL_OFFSET = 24;
inline constexpr size_t NVME_IDENTIFY_MODEL_SIZE = 40;

enum NVME_QUEUE_TYPE : uint8_t { NVME_ADMIN_QUEUE, NVME_IO_QUEUE };

struct EFI_NVM_EXPRESS_COMMAND {
  uint32_t Cdw0;  // the opcode in the low byte
  uint8_t Flags;
  uint32_t Nsid;
  uint32_t Cdw2;
  uint32_t Cdw3;
  uint32_t Cdw10;
  uint32_t Cdw11;
  uint32_t Cdw12;
  uint32_t Cdw13;
  uint32_t Cdw14;
  uint32_t Cdw15;
};
static_assert(sizeof(EFI_NVM_EXPRESS_COMMAND) == 44);

struct EFI_NVM_EXPRESS_COMPLETION {
  uint32_t DW0;
  uint32_t DW1;
  uint32_t DW2;
  uint32_t DW3;
};
static_assert(sizeof(EFI_NVM_EXPRESS_COMPLETION) == 16);

struct EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET {
  uint64_t CommandTimeout;  // in units of 100 ns; 0 waits for ever
  void* TransferBuffer;
  uint32_t TransferLength;
  void* MetadataBuffer;
  uint32_t MetadataLength;
  NVME_QUEUE_TYPE QueueType;
  EFI_NVM_EXPRESS_COMMAND* NvmeCmd;
  EFI_NVM_EXPRESS_COMPLETION* NvmeCompletion;
};
static_assert(sizeof(EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET) == 56);

struct EFI_NVM_EXPRESS_PASS_THRU_MODE {
  uint32_t Attributes;
  uint32_t IoAlign;  // the alignment that transfer buffers need; 0 and 1 for none
  uint32_t NvmeVersion;
};
static_assert(sizeof(EFI_NVM_EXPRESS_PASS_THRU_MODE) == 12);

struct EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL {
  static constexpr EFI_GUID kGuid = "52C78312-8EDC-4233-98F2-1A1AA5E388A5"_guid;

  EFI_NVM_EXPRESS_PASS_THRU_MODE* Mode;
  // A namespace id of 0 addresses the controller itself. Without an event the call returns when done.
  EFI_STATUS (*PassThru)(EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL* This, uint32_t NamespaceId,
                         EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET* Packet, EFI_EVENT Event);
  void* GetNextNamespace;
  void* BuildDevicePath;
  void* GetNamespace;
};
static_assert(sizeof(EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL) == 40);
