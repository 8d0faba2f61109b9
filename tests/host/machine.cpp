#include "tests/host/machine.h"

#include <zlib.h>

#include <cstdio>
#include <semaphore>
#include <thread>

#include "platform/support/services.h"
#include "tests/host/images.h"
#include "tests/host/parts.h"

namespace host {
namespace {

constexpr uint32_t kUefiRevision = 2 << 16 | 70;

// A direct call that has waited this long is waiting for a key that no one can press.
constexpr Duration kLongestDirectWait = 30min;

EFI_BOOT_SERVICES gBootServices;
EFI_RUNTIME_SERVICES gRuntimeServices{
    .Hdr = {.Revision = kUefiRevision, .HeaderSize = sizeof(EFI_RUNTIME_SERVICES)}};
EFI_SYSTEM_TABLE gSystemTable{.Hdr = {.Revision = kUefiRevision, .HeaderSize = sizeof(EFI_SYSTEM_TABLE)},
                              .FirmwareVendor = u"Host",
                              .RuntimeServices = &gRuntimeServices,
                              .BootServices = &gBootServices};
std::vector<EFI_CONFIGURATION_TABLE> gConfigurationTables;

FirmwareState gState = FirmwareState::NotStarted;
std::binary_semaphore gFirmwareTurn{0};
std::binary_semaphore gTestTurn{0};
std::function<bool()> gTestIsDue;
Duration gDirectWait;
thread_local bool gOnFirmwareThread;

EFI_STATUS InstallConfigurationTable(const EFI_GUID* guid, void* table) {
  const size_t removed =
      std::erase_if(gConfigurationTables, [&](const auto& entry) { return entry.VendorGuid == *guid; });
  if (table != nullptr) gConfigurationTables.push_back({*guid, table});
  gSystemTable.ConfigurationTable = gConfigurationTables.data();
  gSystemTable.NumberOfTableEntries = gConfigurationTables.size();
  return table == nullptr && removed == 0 ? EFI_NOT_FOUND : EFI_SUCCESS;
}

void InstallOtherServices() {
  gBootServices.InstallConfigurationTable = InstallConfigurationTable;
  gBootServices.Stall = [](size_t microseconds) {
    Idle(std::chrono::microseconds(microseconds));
    return EFI_SUCCESS;
  };
  gBootServices.SetWatchdogTimer = [](size_t, uint64_t, size_t, const char16_t*) { return EFI_SUCCESS; };
  gBootServices.CalculateCrc32 = [](const void* data, size_t size, uint32_t* crc) {
    if (data == nullptr || size == 0) return EFI_INVALID_PARAMETER;
    *crc = crc32(0, static_cast<const Bytef*>(data), size);
    return EFI_SUCCESS;
  };
  gRuntimeServices.ResetSystem = [](EFI_RESET_TYPE, EFI_STATUS, size_t, const void*) {
    EndFirmware(FirmwareState::Reset);
  };
}

}  // namespace

void PowerOn() {
  if (gST != nullptr) return;
  KeepServiceTables(nullptr, &gSystemTable);
  InstallMemoryServices(gBootServices);
  InstallEventServices(gBootServices);
  InstallProtocolServices(gBootServices);
  InstallImageServices(gBootServices);
  InstallVariableServices(gRuntimeServices);
  InstallRealTimeClock(gRuntimeServices);
  InstallOtherServices();
  InstallProcessor();
  InstallKeyboard(gSystemTable);
  InstallTextConsole(gSystemTable);
  InstallGraphics(gSystemTable.ConsoleOutHandle);
  InstallHiiDatabase();
  InstallHiiFont();
  InstallConfigRouting();
  InstallCollation();
  InstallDevicePathToText();
  gImageHandle = NewImageHandle();
}

void Start(std::function<void()> firmware) {
  if (gState != FirmwareState::NotStarted && gState != FirmwareState::Returned) Violation("started twice");
  gState = FirmwareState::Running;
  std::thread([firmware = std::move(firmware)] {
    gOnFirmwareThread = true;
    gFirmwareTurn.acquire();
    firmware();
    gState = FirmwareState::Returned;
    gTestTurn.release();
  }).detach();
}

FirmwareState State() {
  return gState;
}

bool RunUntil(const std::function<bool()>& condition, Duration limit) {
  if (gState == FirmwareState::Running && !condition()) {
    const Duration deadline = Now() + limit;
    gTestIsDue = [&] { return Now() >= deadline || condition(); };
    gFirmwareTurn.release();
    gTestTurn.acquire();
  }
  return condition();
}

void RunFor(Duration duration) {
  std::ignore = RunUntil([] { return false; }, duration);
}

FirmwareState RunToEnd(Duration limit) {
  RunFor(limit);
  return gState;
}

void Idle(Duration duration) {
  Advance(duration);
  if (!gOnFirmwareThread) {
    if ((gDirectWait += duration) > kLongestDirectWait)
      Violation("a direct call waits for ever: use Start()");
  } else if (gTestIsDue()) {
    gTestTurn.release();
    gFirmwareTurn.acquire();
  }
}

// The thread stays parked, so that what its stack holds does not count as leaked.
void EndFirmware(FirmwareState reason) {
  if (!gOnFirmwareThread) Violation("a reset or halt in a direct call: use Start()");
  gState = reason;
  gTestTurn.release();
  for (;;) std::this_thread::sleep_for(1h);
}

void Violation(const char* what) {
  std::fprintf(stderr, "UEFI violation: %s\n", what);
  __builtin_trap();
}

}  // namespace host
