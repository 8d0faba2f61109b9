// Boot options with loaders behind them, and a record of what was started.
#pragma once

#include "platform/support/load_option.h"
#include "tests/host/drives.h"

struct BootTarget {
  uint32_t Attributes = LOAD_OPTION_ACTIVE;
  EFI_STATUS LoadStatus = EFI_SUCCESS;
  // Without one, the loader takes over the machine, which halts.
  std::optional<EFI_STATUS> ExitStatus = std::nullopt;
  ByteVector LoadOptions = {};
};

struct StartedLoader {
  std::optional<uint16_t> BootCurrent;
  ByteVector LoadOptions;
  // The file system that it was loaded from.
  EFI_HANDLE Volume = nullptr;
};

std::vector<StartedLoader>& StartedLoaders();

// The "BootCurrent" that each of them saw.
std::vector<uint16_t> StartedOptions();

// Makes the file a loader.
void PutLoader(host::Drive& drive, std::u16string_view path, const BootTarget& target = {});

// Stores Boot#### as "Target N", with a loader of its own.
void AddBootTarget(uint16_t number, const BootTarget& target = {});

void StoreBootOption(uint16_t number, const LoadOption& option);
void StoreBootOrder(const std::vector<uint16_t>& order);
std::vector<uint16_t> ReadBootOrder();

// What the partition driver read of a partition in the table: nothing, or whether it is a system partition.
enum class PartitionTable { Silent, SystemPartition, DataPartition };

// A disk with one partition that holds a file system, which is returned.
host::Drive& AttachPartitionedDisk(const DevicePath& disk, uint8_t signature,
                                   PartitionTable table = PartitionTable::Silent);
// Another partition of that disk.
host::Drive& AttachPartition(const DevicePath& disk, uint8_t signature, PartitionTable table);

// PartitionPath(signature) alone is the short form of that partition.
DevicePath PartitionPath(uint8_t signature, const DevicePath& disk = {});

// Lets the drive say which SATA port (or IDE channel and device) it is on, and gives it a model name.
void DescribeSataDrive(EFI_HANDLE drive, uint32_t port, const char16_t* model, uint32_t device = 0);
// The same for an NVMe drive.
void DescribeNvmeDrive(EFI_HANDLE drive, const char16_t* model);

// After StartBoard.
void StoreBootTimeout(uint16_t seconds);
