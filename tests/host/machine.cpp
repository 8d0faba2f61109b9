#include "tests/host/machine.h"

#include <pthread.h>
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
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

// One firmware thread: what it runs, and whose turn it is. Each thread has its own, so that one left behind
// by an earlier machine cannot be woken by this one.
struct Turns {
  std::function<void()> Run;
  std::binary_semaphore Firmware{0};
  std::binary_semaphore Test{0};
  pthread_t Thread;
  // Where the address sanitizer keeps the locals whose address is taken: a mapping of its own, apart from the
  // thread's stack.
  void* FakeStack = nullptr;
  // The lowest end of the stack that the thread's calls use while it waits; null before its first wait.
  void* InUse = nullptr;
};

FirmwareState gState = FirmwareState::NotStarted;
std::unique_ptr<Turns> gTurns;
// The threads of earlier machines, parked for good. Kept here, what they run stays reachable.
std::vector<std::unique_ptr<Turns>> gLeftBehind;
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

// The address sanitizer's fake stack for a thread of this stack size: a page of header, a flag for each
// frame of the smallest class and the frames of its eleven classes, for a stack of 2^16 to 2^20 bytes.
size_t FakeStackSize(size_t stack_size) {
  constexpr size_t kHeader = 4096;
  constexpr size_t kSizeClasses = 11;
  constexpr size_t kSmallestFrameLog = 6;
  const size_t log = std::clamp<size_t>(std::bit_width(std::bit_ceil(stack_size)) - 1, 16, 20);
  return kHeader + (size_t{1} << (log + 1 - kSmallestFrameLog)) + kSizeClasses * (size_t{1} << log);
}

// The frames of a parked thread's fake stack that are in use: the locals of the calls that it is in.
void KeepFakeFramesReachable(void* fake_stack, size_t stack_size) {
  constexpr size_t kSmallestFrame = 64;
  auto* const start = static_cast<std::byte*>(fake_stack);
  std::byte* const end = start + FakeStackSize(stack_size);
  for (std::byte* address = start; address < end;) {
    void* frame_begin = nullptr;
    void* frame_end = nullptr;
    if (__asan_addr_is_in_fake_stack(fake_stack, address, &frame_begin, &frame_end) != nullptr) {
      __lsan_register_root_region(frame_begin,
                                  static_cast<std::byte*>(frame_end) - static_cast<std::byte*>(frame_begin));
      address = static_cast<std::byte*>(frame_end);
    } else {
      address += kSmallestFrame;
    }
  }
}

// A firmware thread left behind holds what the calls that it is in point to, on its stack and its fake stack.
// They are kept roots of the leak check, which a forked child would otherwise not scan, having no such
// thread. One that never had its turn holds nothing.
void KeepParkedStackReachable() {
  if (gTurns->InUse == nullptr) return;
  pthread_attr_t attributes;
  if (pthread_getattr_np(gTurns->Thread, &attributes) != 0) return;
  void* stack = nullptr;
  size_t size = 0;
  if (pthread_attr_getstack(&attributes, &stack, &size) == 0) {
    const auto* top = static_cast<const std::byte*>(stack) + size;
    __lsan_register_root_region(gTurns->InUse, top - static_cast<const std::byte*>(gTurns->InUse));
    if (gTurns->FakeStack != nullptr) KeepFakeFramesReachable(gTurns->FakeStack, size);
  }
  pthread_attr_destroy(&attributes);
}

[[gnu::noinline]] void NoteStackInUse() {
  gOwnTurns->InUse = __builtin_frame_address(0);
}

// The firmware waits here while the test runs. Every register that may hold a pointer is saved on the stack
// first, where the leak check finds it even when the machine has powered off and left this thread parked.
[[gnu::noinline]] void GiveTestItsTurn(void (*wait)()) {
  __builtin_unwind_init();
  NoteStackInUse();
  gOwnTurns->Test.release();
  wait();
}

void* RunFirmwareThread(void* own_turns) {
  gOwnTurns = static_cast<Turns*>(own_turns);
  gOwnTurns->FakeStack = __asan_get_current_fake_stack();
  gOwnTurns->Firmware.acquire();
  gOwnTurns->Run();
  gState = FirmwareState::Returned;
  gOwnTurns->Test.release();
  return nullptr;
}

// A thread that has returned is gone once joined; one that has not stays parked.
void LeaveFirmwareThread() {
  if (gTurns == nullptr) return;
  if (gState == FirmwareState::Returned) {
    AwaitReturnedFirmware();
    return;
  }
  KeepParkedStackReachable();
  gLeftBehind.push_back(std::move(gTurns));
}

void PowerOff() {
  for (const auto& forget : PowerOffSteps()) forget();
  LeaveFirmwareThread();
  gState = FirmwareState::NotStarted;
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
  AwaitReturnedFirmware();
  gState = FirmwareState::Running;
  gTurns = std::make_unique<Turns>();
  gTurns->Run = std::move(firmware);
  if (pthread_create(&gTurns->Thread, nullptr, RunFirmwareThread, gTurns.get()) != 0)
    Violation("no thread for the firmware");
}

void AwaitReturnedFirmware() {
  if (gTurns == nullptr || gState != FirmwareState::Returned) return;
  pthread_join(gTurns->Thread, nullptr);
  gTurns.reset();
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
