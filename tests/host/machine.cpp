#include "tests/host/machine.h"

#include <pthread.h>
#include <sanitizer/lsan_interface.h>
#include <zlib.h>

#include <cstdio>
#include <memory>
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
EFI_RUNTIME_SERVICES gRuntimeServices;
EFI_SYSTEM_TABLE gSystemTable;
std::vector<EFI_CONFIGURATION_TABLE> gConfigurationTables;

// Whose turn it is, for one firmware thread. Each thread has its own, so that one left behind by an earlier
// machine cannot be woken by this one.
struct Turns {
  std::binary_semaphore Firmware{0};
  std::binary_semaphore Test{0};
  pthread_t Thread;
};

FirmwareState gState = FirmwareState::NotStarted;
std::shared_ptr<Turns> gTurns;
std::function<bool()> gTestIsDue;
Duration gDirectWait;
// Set on a firmware thread only.
thread_local Turns* gOwnTurns;

std::vector<std::function<void()>>& PowerOffSteps() {
  static std::vector<std::function<void()>> steps;
  return steps;
}

// The service tables of a machine that has just been switched on.
void ClearServiceTables() {
  gBootServices = {};
  gRuntimeServices = {.Hdr = {.Revision = kUefiRevision, .HeaderSize = sizeof(EFI_RUNTIME_SERVICES)}};
  gSystemTable = {.Hdr = {.Revision = kUefiRevision, .HeaderSize = sizeof(EFI_SYSTEM_TABLE)},
                  .FirmwareVendor = u"Host",
                  .RuntimeServices = &gRuntimeServices,
                  .BootServices = &gBootServices};
  gConfigurationTables.clear();
}

// A firmware thread left behind holds what its stack points to. Its stack is kept a root of the leak check,
// which a forked child would otherwise not scan, having no such thread.
void KeepParkedStackReachable() {
  if (gTurns == nullptr || gState == FirmwareState::Returned) return;
  pthread_attr_t attributes;
  if (pthread_getattr_np(gTurns->Thread, &attributes) != 0) return;
  void* stack = nullptr;
  size_t size = 0;
  if (pthread_attr_getstack(&attributes, &stack, &size) == 0) __lsan_register_root_region(stack, size);
  pthread_attr_destroy(&attributes);
}

// The firmware waits here while the test runs. Every register that may hold a pointer is saved on the stack
// first, where the leak check finds it even when the machine has powered off and left this thread parked.
[[gnu::noinline]] void GiveTestItsTurn(void (*wait)()) {
  __builtin_unwind_init();
  gOwnTurns->Test.release();
  wait();
}

void PowerOff() {
  for (const auto& forget : PowerOffSteps()) forget();
  KeepParkedStackReachable();
  gState = FirmwareState::NotStarted;
  gTurns.reset();
  gTestIsDue = nullptr;
  gDirectWait = {};
}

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
  if (gST != nullptr) PowerOff();
  ClearServiceTables();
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

bool AtPowerOff(std::function<void()> forget) {
  PowerOffSteps().push_back(std::move(forget));
  return true;
}

void Start(std::function<void()> firmware) {
  if (gState != FirmwareState::NotStarted && gState != FirmwareState::Returned) Violation("started twice");
  gState = FirmwareState::Running;
  gTurns = std::make_shared<Turns>();
  std::thread thread([firmware = std::move(firmware), turns = gTurns] {
    gOwnTurns = turns.get();
    turns->Firmware.acquire();
    firmware();
    gState = FirmwareState::Returned;
    turns->Test.release();
  });
  gTurns->Thread = thread.native_handle();
  thread.detach();
}

FirmwareState State() {
  return gState;
}

bool RunUntil(const std::function<bool()>& condition, Duration limit) {
  if (gState == FirmwareState::Running && !condition()) {
    const Duration deadline = Now() + limit;
    gTestIsDue = [&] { return Now() >= deadline || condition(); };
    gTurns->Firmware.release();
    gTurns->Test.acquire();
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
  if (gOwnTurns == nullptr) {
    if ((gDirectWait += duration) > kLongestDirectWait)
      Violation("a direct call waits for ever: use Start()");
  } else if (gTestIsDue()) {
    GiveTestItsTurn([] { gOwnTurns->Firmware.acquire(); });
  }
}

// The thread stays parked, so that what its stack holds does not count as leaked.
void EndFirmware(FirmwareState reason) {
  if (gOwnTurns == nullptr) Violation("a reset or halt in a direct call: use Start()");
  gState = reason;
  GiveTestItsTurn([] {
    for (;;) std::this_thread::sleep_for(1h);
  });
  __builtin_unreachable();
}

void Violation(const char* what) {
  std::fprintf(stderr, "UEFI violation: %s\n", what);
  __builtin_trap();
}

}  // namespace host
