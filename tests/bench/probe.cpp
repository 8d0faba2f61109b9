// A loader that starts the shipped firmware unchanged, and watches it from outside: at the board's keyboard
// and mouse, at the Graphics Output protocol and at the pool. Under -icount the time stamp counts
// instructions.
//
// For each input, once the screen has come to rest, it logs
//   bench input first=N last=N frame=N held=N peak=N
// instructions to the end of the first frame and to the last Blt, the dearest later frame, the bytes of pool
// and pages held more than at the first key, and the KiB of free memory that have gone at most since then.
// For each second at rest between inputs it logs
//   bench idle busy=N
// the instructions run in it. Time spent waiting in WaitForEvent is no instructions and counts for none, and
// neither do the probe's own reads of the memory map. After each input's line it logs
//   bench calls map=N reading-map=N AllocatePool=CALLS/INSTRUCTIONS ...
// the descriptors of the memory map, the instructions of the probe's reads of it that no figure counts, and
// for each kind of platform service called the calls and the instructions run in them, less those of the
// services that they called in turn: where a cost that grows faster than the work hides.
#include "board/console/status_log.h"
#include "board/loader/loader.h"
#include "board/monitor/sensors.h"
#include "platform/protocols/keycode_input.h"
#include "platform/protocols/mouse_device.h"
#include "platform/protocols/post_manager.h"
#include "platform/runtime/entry.h"
#include "platform/support/device_path.h"
#include "platform/support/event.h"
#include "platform/support/print.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"
#include "platform/uefi/graphics_output.h"
#include "platform/uefi/hii_config_routing.h"
#include "platform/uefi/hii_database.h"
#include "platform/uefi/hii_string.h"
#include "platform/uefi/loaded_image.h"
#include "tests/bench/large_forms.h"

namespace {

// Under -icount shift=0 the time stamp advances one for each instruction, and by the time skipped while
// the processor halts: a nanosecond of the machine's time.
constexpr uint64_t kTicksPerSecond = 1'000'000'000;
// The screen is at rest after this long, and this many passes, without a Blt.
constexpr uint64_t kRestTicks = 60'000'000;
constexpr int kRestPasses = 5;
constexpr EFI_GUID kSetupFileGuid = "C6A2F917-0E48-4B7D-95C3-7F18D4B62A05"_guid;
constexpr size_t kLargeAllocation = 256 * 1024;
constexpr size_t kKibPerPage = EFI_PAGE_SIZE / 1024;

struct Measurement {
  uint64_t Input;
  uint64_t FirstFrame = 0;
  uint64_t LastBlt = 0;
  uint64_t DearestFrame = 0;
};

std::optional<Measurement> gMeasurement;
uint64_t gPassStart;
uint64_t gLastActivity;
int gIdlePasses;
int gInputs;
uint64_t gSetupLoaded;
uint64_t gPostStart;
uint64_t gDispatched;
// Of the machine's time, spent in the platform's Stall.
uint64_t gStalled;
// Time stamps of the machine's time that were spent in WaitForEvent.
uint64_t gWaited;
// Instructions that the probe spent reading the memory map, which no figure counts: the platform takes a
// quarter of a million for each read, and the probe reads it after every allocation of pages.
uint64_t gReadingMap;
// Instructions of the probe's counting of the platform's services, which no figure counts either.
uint64_t gCounting;
// Where the second at rest that is being counted began: in the machine's time, and in instructions.
uint64_t gIdleSince;
uint64_t gIdleBusySince;
int64_t gFreePagesAtFirstKey;
int64_t gFewestFreePages = INT64_MAX;
int64_t gHeldAtFirstKey;

// The blocks of pool and the pages that are held, by their address. Free pages alone would show when the
// firmware's pool takes a page more for a size of block, which a round may do without holding more.
class HeldMemory {
 public:
  void Add(uintptr_t address, uint64_t bytes) {
    if (address == 0) return;
    const Guard guard;
    if (count_ == kSlots - 1) return;
    size_t slot = SlotOf(address);
    while (slots_[slot].Address != 0) slot = Next(slot);
    slots_[slot] = {address, bytes};
    ++count_;
    bytes_ += static_cast<int64_t>(bytes);
  }

  void Remove(uintptr_t address) {
    const Guard guard;
    size_t slot = SlotOf(address);
    while (slots_[slot].Address != address) {
      if (slots_[slot].Address == 0) return;  // held since before the driver was watched
      slot = Next(slot);
    }
    bytes_ -= static_cast<int64_t>(slots_[slot].Bytes);
    --count_;
    // Moves back the blocks that a search would no longer reach past the hole.
    for (size_t hole = slot, next = Next(slot);; next = Next(next)) {
      slots_[hole] = {};
      while (slots_[next].Address != 0 && !Between(hole, SlotOf(slots_[next].Address), next)) {
        next = Next(next);
      }
      if (slots_[next].Address == 0) return;
      slots_[hole] = slots_[next];
      hole = next;
    }
  }

  int64_t Bytes() const { return bytes_; }

 private:
  static constexpr size_t kSlots = size_t{1} << 19;

  struct Slot {
    uintptr_t Address;
    uint64_t Bytes;
  };

  // Timer events allocate too.
  struct Guard {
    EFI_TPL Tpl = gBS->RaiseTPL(TPL_HIGH_LEVEL);
    ~Guard() { gBS->RestoreTPL(Tpl); }
  };

  static size_t SlotOf(uintptr_t address) { return (address >> 4) * 0x9E3779B97F4A7C15u >> 45; }
  static size_t Next(size_t slot) { return (slot + 1) % kSlots; }
  // Whether a block whose first choice is `home` may stay at `at` once `hole` is empty.
  static bool Between(size_t hole, size_t home, size_t at) {
    return hole <= at ? hole < home && home <= at : hole < home || home <= at;
  }

  Slot slots_[kSlots]{};
  size_t count_ = 0;
  int64_t bytes_ = 0;
};

HeldMemory gHeld;

// What the platform's services cost, for each kind of call.
struct CallCost {
  const char16_t* Name;
  uint64_t Calls;
  uint64_t Instructions;
};

constexpr size_t kMostCallKinds = 32;
std::array<CallCost, kMostCallKinds> gCallCosts;
size_t gCallKinds;
// Of the call being counted: the instructions of the calls that it made.
uint64_t gNestedInstructions;
uint64_t gReadingMapAtInput;
size_t gMapEntries;

uint64_t Clock();
uint64_t Now();

// Its own instructions, before and after the call, count for nothing.
class CallCounter {
 public:
  explicit CallCounter(CallCost& cost) : cost_(cost) {
    const uint64_t entered = Clock();
    outer_ = std::exchange(gNestedInstructions, 0);
    gCounting += Clock() - entered;
    start_ = Now();
  }

  ~CallCounter() {
    const uint64_t left = Clock();
    const uint64_t total = Now() - start_;
    cost_.Calls += 1;
    cost_.Instructions += total - gNestedInstructions;
    gNestedInstructions = outer_ + total;
    gCounting += Clock() - left;
  }

 private:
  CallCost& cost_;
  uint64_t outer_;
  uint64_t start_;
};

template <size_t Length>
struct CallName {
  constexpr CallName(const char16_t (&text)[Length]) { std::copy_n(text, Length, Text); }
  char16_t Text[Length];
};

template <CallName Name, typename Result, typename... Arguments>
struct Counted {
  static inline Result (*Original)(Arguments...);
  static inline CallCost* Cost;
  static Result Call(Arguments... arguments) {
    const CallCounter counter(*Cost);
    return Original(arguments...);
  }
};

// Puts a counting function in a service's place.
template <CallName Name, typename Result, typename... Arguments>
void Count(Result (*&member)(Arguments...)) {
  using Counter = Counted<Name, Result, Arguments...>;
  if (gCallKinds == kMostCallKinds) return;
  Counter::Cost = &gCallCosts[gCallKinds++];
  Counter::Cost->Name = Name.Text;
  Counter::Original = std::exchange(member, &Counter::Call);
}

void StartCountingCalls() {
  for (CallCost& cost : gCallCosts) cost.Calls = cost.Instructions = 0;
  gReadingMapAtInput = gReadingMap;
}

void LogCallCosts() {
  std::u16string line =
      FormatText(u"bench calls map=%ld reading-map=%ld", gMapEntries, gReadingMap - gReadingMapAtInput);
  for (const auto& [name, calls, instructions] : gCallCosts) {
    if (calls != 0) line += FormatText(u" %s=%ld/%ld", name, calls, instructions);
  }
  board::Log(line);
}

// The machine's time.
uint64_t Clock() {
  return __builtin_ia32_rdtsc();
}

// Instructions run, by the driver and the platform, since the machine started.
uint64_t Now() {
  return Clock() - gWaited - gReadingMap - gCounting;
}

int64_t CountFreePages() {
  const uint64_t start = Clock();
  static uint8_t map[64 * 1024];
  size_t size = sizeof(map);
  size_t key = 0;
  size_t stride = 0;
  uint32_t version = 0;
  gBS->GetMemoryMap(&size, reinterpret_cast<EFI_MEMORY_DESCRIPTOR*>(map), &key, &stride, &version);
  int64_t pages = 0;
  for (size_t offset = 0; offset < size; offset += stride) {
    const auto& entry = *reinterpret_cast<const EFI_MEMORY_DESCRIPTOR*>(map + offset);
    if (entry.Type == EfiConventionalMemory) pages += static_cast<int64_t>(entry.NumberOfPages);
  }
  gFewestFreePages = std::min(gFewestFreePages, pages);
  gMapEntries = size / stride;
  gReadingMap += Clock() - start;
  return pages;
}

// The simulated load rises and falls, and a reading that gains a digit takes a few bytes more for its text,
// in the driver and in the forms of every language. Holding the load still keeps such bytes out of the
// growth.
void HoldTheLoad() {
  auto* sensors = LocateProtocol<HWM_SENSOR_PROTOCOL>();
  auto* simulation = LocateProtocol<board::SENSOR_SIMULATION_PROTOCOL>();
  uint32_t temperature = 0;
  if (sensors == nullptr || simulation == nullptr ||
      EFI_ERROR(sensors->GetTemperature(sensors, HwmSensor::CpuTemperature, &temperature))) {
    return;
  }
  simulation->Hold(HwmSensor::CpuTemperature, temperature);
}

void BeginMeasurement() {
  if (gFreePagesAtFirstKey == 0) {
    HoldTheLoad();
    gFreePagesAtFirstKey = CountFreePages();
    gHeldAtFirstKey = gHeld.Bytes();
  }
  if (!gMeasurement) {
    StartCountingCalls();
    gMeasurement = Measurement{Now()};
    ++gInputs;
  }
  gLastActivity = 0;
  gIdleSince = 0;
}

// Between inputs: a line for each whole second of the machine's time, with what ran in it.
void CountIdleTime() {
  if (gInputs == 0) return;
  if (gIdleSince == 0 || Clock() - gIdleSince < kTicksPerSecond) {
    if (gIdleSince == 0) gIdleSince = Clock(), gIdleBusySince = Now();
    return;
  }
  board::Log(FormatText(u"bench idle busy=%ld", Now() - gIdleBusySince));
  gIdleSince = Clock();
  gIdleBusySince = Now();
}

// The event loop polls the mouse once in each pass, after it has drawn.
void EndPass() {
  const uint64_t now = Now();
  const uint64_t start = std::exchange(gPassStart, now);
  if (!gMeasurement) return CountIdleTime();
  auto& [input, first_frame, last_blt, dearest_frame] = *gMeasurement;
  if (last_blt > start && first_frame != 0) dearest_frame = std::max(dearest_frame, last_blt - start);
  if (last_blt > start && first_frame == 0 && start != 0) first_frame = last_blt;
  // Rest is judged in the machine's time: a loop that waits runs few instructions while the clock goes on.
  if (last_blt > start || gLastActivity == 0) gLastActivity = Clock();
  gIdlePasses = gLastActivity == Clock() ? 0 : gIdlePasses + 1;
  // The first input opens setup on Quick mode, whose fans never stand still.
  const bool at_rest = Clock() - gLastActivity >= kRestTicks && gIdlePasses >= kRestPasses;
  if (gInputs == 1 ? first_frame == 0 : !at_rest) return;
  const auto since_input = [&](uint64_t time) { return time != 0 ? time - input : 0; };
  CountFreePages();
  board::Log(FormatText(u"bench input first=%ld last=%ld frame=%ld held=%ld peak=%ld",
                        since_input(first_frame), since_input(last_blt), dearest_frame,
                        gHeld.Bytes() - gHeldAtFirstKey,
                        (gFreePagesAtFirstKey - gFewestFreePages) * kKibPerPage));
  LogCallCosts();
  gMeasurement.reset();
}

// Puts `Replacement` in a function table's place; it finds the old function as Original<Replacement>.
template <auto Replacement>
decltype(Replacement) Original;

template <auto Replacement>
void Intercept(decltype(Replacement)& member) {
  Original<Replacement> = std::exchange(member, Replacement);
}

EFI_STATUS ReadKey(KEYCODE_INPUT_PROTOCOL* self, KEY_DATA_RECORD* key) {
  const EFI_STATUS status = Original<ReadKey>(self, key);
  if (!EFI_ERROR(status) && !key->IsPartial()) BeginMeasurement();
  return status;
}

EFI_STATUS UpdateMouse(MOUSE_DEVICE_PROTOCOL* self) {
  static std::array<uint32_t, 4> last;
  EndPass();
  const EFI_STATUS status = Original<UpdateMouse>(self);
  std::array<uint32_t, 4> state{};
  MOUSE_BUTTON_STATE button = MOUSE_BUTTON_NONE;
  self->GetPosition(self, &state[0], &state[1], &state[2]);
  self->GetButtonState(self, &button);
  state[3] = button;
  if (std::exchange(last, state) != state) BeginMeasurement();
  return status;
}

EFI_STATUS Blt(EFI_GRAPHICS_OUTPUT_PROTOCOL* self, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer,
               EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t from_x, size_t from_y, size_t to_x,
               size_t to_y, size_t width, size_t height, size_t delta) {
  const EFI_STATUS status =
      Original<Blt>(self, buffer, operation, from_x, from_y, to_x, to_y, width, height, delta);
  // Setup presents parts of a back buffer, which is what sets its Blts apart from the text console's.
  if (gMeasurement && gPassStart != 0 && operation == EfiBltBufferToVideo && delta != 0)
    gMeasurement->LastBlt = Now();
  return status;
}

EFI_STATUS AllocatePool(EFI_MEMORY_TYPE type, size_t size, void** buffer) {
  const EFI_STATUS status = Original<AllocatePool>(type, size, buffer);
  if (EFI_ERROR(status)) return status;
  gHeld.Add(reinterpret_cast<uintptr_t>(*buffer), size);
  if (size >= kLargeAllocation && gFreePagesAtFirstKey != 0) CountFreePages();
  return status;
}

EFI_STATUS FreePool(void* buffer) {
  gHeld.Remove(reinterpret_cast<uintptr_t>(buffer));
  return Original<FreePool>(buffer);
}

EFI_STATUS AllocatePages(EFI_ALLOCATE_TYPE type, EFI_MEMORY_TYPE memory_type, size_t pages,
                         EFI_PHYSICAL_ADDRESS* memory) {
  const EFI_STATUS status = Original<AllocatePages>(type, memory_type, pages, memory);
  if (EFI_ERROR(status)) return status;
  gHeld.Add(*memory, pages * EFI_PAGE_SIZE);
  if (gFreePagesAtFirstKey != 0) CountFreePages();
  return status;
}

EFI_STATUS FreePages(EFI_PHYSICAL_ADDRESS memory, size_t pages) {
  gHeld.Remove(memory);
  return Original<FreePages>(memory, pages);
}

EFI_STATUS WaitForEvent(size_t count, EFI_EVENT* events, size_t* index) {
  const uint64_t start = Clock();
  const EFI_STATUS status = Original<WaitForEvent>(count, events, index);
  gWaited += Clock() - start;
  return status;
}

EFI_STATUS Stall(size_t microseconds) {
  const uint64_t start = Clock();
  const EFI_STATUS status = Original<Stall>(microseconds);
  gStalled += Clock() - start;
  return status;
}

// The boot manager's first boot target is the loader's own entry. The log also splits the time at the
// start of POST, and says how much of it the platform's Stall took.
EFI_STATUS StartImage(EFI_HANDLE image, size_t* exit_data_size, char16_t** exit_data) {
  if (gSetupLoaded != 0 && gPostStart != 0) {
    board::Log(FormatText(u"bench boot entry=%ld dispatched=%ld to-post=%ld stalled=%ld",
                          Now() - gSetupLoaded, gDispatched - gSetupLoaded, gPostStart - gSetupLoaded,
                          gStalled));
  }
  return Original<StartImage>(image, exit_data_size, exit_data);
}

EFI_STATUS RunPostAndBoot() {
  gPostStart = Now();
  return Original<RunPostAndBoot>();
}

bool IsSetupImage(EFI_HANDLE handle) {
  const auto* image = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(handle);
  if (image == nullptr || image->FilePath == nullptr) return false;
  const DevicePath path(DevicePathBytes(image->FilePath));
  for (const DevicePathNode& node : path.Nodes()) {
    if (node.Type != MEDIA_DEVICE_PATH || node.SubType != MEDIA_PIWG_FW_FILE_DP) continue;
    ByteReader reader(node.Bytes);
    reader.Skip(sizeof(EFI_DEVICE_PATH_PROTOCOL));
    const auto file = reader.Read<EFI_GUID>();
    if (reader.Ok() && file == kSetupFileGuid) return true;
  }
  return false;
}

// The platform loads the driver and starts it at once: its loaded image is its entry.
void NoteSetupLoaded() {
  static void* registration;
  EFI_EVENT event = nullptr;
  gBS->CreateEvent(
      EVT_NOTIFY_SIGNAL, TPL_NOTIFY,
      [](EFI_EVENT, void*) {
        EFI_HANDLE handle = nullptr;
        size_t size = sizeof(handle);
        while (!EFI_ERROR(gBS->LocateHandle(ByRegisterNotify, nullptr, registration, &size, &handle))) {
          if (gSetupLoaded == 0 && IsSetupImage(handle)) gSetupLoaded = Now();
          size = sizeof(handle);
        }
      },
      nullptr, &event);
  gBS->RegisterProtocolNotify(&EFI_LOADED_IMAGE_PROTOCOL::kGuid, event, &registration);
}

// Outside the probe's own watching, which it sets up before.
void CountCalls() {
  Count<u"AllocatePool">(gBS->AllocatePool);
  Count<u"FreePool">(gBS->FreePool);
  Count<u"AllocatePages">(gBS->AllocatePages);
  Count<u"FreePages">(gBS->FreePages);
  Count<u"RaiseTPL">(gBS->RaiseTPL);
  Count<u"RestoreTPL">(gBS->RestoreTPL);
  Count<u"GetVariable">(gRT->GetVariable);
  Count<u"SetVariable">(gRT->SetVariable);
  Count<u"GetNextVariableName">(gRT->GetNextVariableName);
  Count<u"LocateProtocol">(gBS->LocateProtocol);
  Count<u"HandleProtocol">(gBS->HandleProtocol);
  Count<u"OpenProtocol">(gBS->OpenProtocol);
  Count<u"LocateHandleBuffer">(gBS->LocateHandleBuffer);
  Count<u"CreateEvent">(gBS->CreateEvent);
  Count<u"CloseEvent">(gBS->CloseEvent);
  Count<u"SetTimer">(gBS->SetTimer);
  Count<u"CheckEvent">(gBS->CheckEvent);
  Count<u"SignalEvent">(gBS->SignalEvent);
  if (auto* strings = LocateProtocol<EFI_HII_STRING_PROTOCOL>()) {
    Count<u"GetString">(strings->GetString);
    Count<u"GetLanguages">(strings->GetLanguages);
    Count<u"NewString">(strings->NewString);
    Count<u"SetString">(strings->SetString);
  }
  if (auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>()) {
    Count<u"ExportPackageLists">(database->ExportPackageLists);
    Count<u"ListPackageLists">(database->ListPackageLists);
    Count<u"GetPackageListHandle">(database->GetPackageListHandle);
  }
  if (auto* routing = LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>()) {
    Count<u"ExtractConfig">(routing->ExtractConfig);
    Count<u"RouteConfig">(routing->RouteConfig);
    Count<u"BlockToConfig">(routing->BlockToConfig);
    Count<u"ConfigToBlock">(routing->ConfigToBlock);
  }
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  NoteSetupLoaded();
  Intercept<WaitForEvent>(gBS->WaitForEvent);
  Intercept<Stall>(gBS->Stall);
  board::DispatchFirmware();
  gDispatched = Now();
  if (auto* post = LocateProtocol<POST_MANAGER_PROTOCOL>()) Intercept<RunPostAndBoot>(post->RunPostAndBoot);

  if (const auto sizes =
          ReadVariableAs<BenchFormSizes>(u"BenchForms", "7A1C4E55-B2D9-4C60-83F4-8A91E7D05B26"_guid))
    PublishLargeForms(*sizes);
  Intercept<ReadKey>(LocateProtocol<KEYCODE_INPUT_PROTOCOL>()->ReadKey);
  Intercept<UpdateMouse>(LocateProtocol<MOUSE_DEVICE_PROTOCOL>()->Update);
  Intercept<Blt>(LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>()->Blt);
  Intercept<AllocatePool>(gBS->AllocatePool);
  Intercept<FreePool>(gBS->FreePool);
  Intercept<AllocatePages>(gBS->AllocatePages);
  Intercept<FreePages>(gBS->FreePages);
  Intercept<StartImage>(gBS->StartImage);
  CountCalls();
  board::RunFirmware();
}
