/*
 * Turns a question's prompt id into the text shown beside it. The prompt is looked up first among
 * the voltage readouts and then in the tables for the platform type, and the row found there tells
 * which register, shift and mask hold the timing. Type 1 and types 2 to 5 reach their registers
 * through different index and data pairs, so one read is a sequence of accesses that must not be
 * interleaved with another.
 */
#include "gui/setup/board_info/dram_timings.h"

#include <algorithm>
#include <span>

#include "gui/setup/board_info/dram_timing_tables.h"
#include "gui/setup/board_info/platform_type.h"
#include "gui/setup/board_info/sensors.h"
#include "platform/hardware/hardware.h"
#include "platform/protocols/platform_register.h"
#include "platform/support/print.h"

namespace {

// Platform type 1 has one set of registers, which shows the channel selected.
constexpr uint64_t kType1ChannelSelect = 0xF80C110C;
constexpr uint32_t kType1ChannelMask = 0x7;
constexpr uint64_t kType1Index = 0xF80C2098;
constexpr uint64_t kType1Data = 0xF80C209C;
constexpr uint32_t kType1AccessDone = 1u << 31;
constexpr int kMostPolls = 1000;

constexpr uint8_t kLastPlatformType = 5;

// A field that is zero only on a channel without memory.
constexpr DRAM_TIMING_ROW kChannelClock{0, 0x200, 0x7F, 0};
// Plays the part of kChannelClock on type 1, so the first row of that table has to stay a timing
// that is nonzero wherever memory is fitted.
constexpr DRAM_TIMING_ROW kType1CasLatency = kType1Timings[0];

struct Timing {
  const DRAM_TIMING_ROW* Row;
  // Empty for a plain number.
  std::span<const ResistanceCode> Resistances;
};

template <typename Row, size_t Count>
const Row* FindRow(const Row (&table)[Count], EFI_STRING_ID prompt) {
  const Row* row = std::ranges::find(table, prompt, &Row::Prompt);
  return row != std::end(table) ? row : nullptr;
}

Timing FindTiming(uint8_t platform, EFI_STRING_ID prompt) {
  // Row stays null for an unknown board, and the callers then show no columns.
  if (platform == 0 || platform > kLastPlatformType) return {};
  if (platform != 1) return {FindRow(kChannelTimings, prompt)};
  if (const auto* row = FindRow(kType1CommandDrives, prompt)) return {row, kCommandResistances};
  if (const auto* row = FindRow(kType1DataDrives, prompt)) return {row, kDataResistances};
  return {FindRow(kType1Timings, prompt)};
}

std::optional<uint32_t> ReadType1Register(uint8_t channel, uint32_t number) {
  // The channel takes the low three bits; the others are read back and kept.
  hardware::WriteMemory32(kType1ChannelSelect,
                          (hardware::ReadMemory32(kType1ChannelSelect) & ~kType1ChannelMask) | channel);
  hardware::WriteMemory32(kType1Index, number);
  for (int poll = 0; poll < kMostPolls; ++poll) {
    if ((hardware::ReadMemory32(kType1Index) & kType1AccessDone) != 0)
      return hardware::ReadMemory32(kType1Data);
  }
  // The polls are bounded, so a controller that stays busy leaves a blank text instead of hanging
  // the form.
  return std::nullopt;
}

uint32_t ReadChannelRegister(uint8_t platform, uint8_t channel, uint32_t number) {
  // Types 2 and 5 have the two bases the other way round: channel 0 goes through base 1.
  const bool swapped = platform == 2 || platform == kLastPlatformType;
  hardware::WriteMemory32(kMemoryControllerIndex,
                          kMemoryChannelBases[swapped ? 1 - channel : channel] + number);
  return hardware::ReadMemory32(kMemoryControllerData);
}

std::optional<uint32_t> ReadDramTimingRegister(uint8_t platform, uint8_t channel,
                                               const DRAM_TIMING_ROW& row) {
  const std::optional<uint32_t> value = platform == 1 ? ReadType1Register(channel, row.Register)
                                                      : ReadChannelRegister(platform, channel, row.Register);
  if (!value) return std::nullopt;
  // The shift binds tighter than the mask, so masks are written for a field already moved to bit
  // 0: 0x1610 with shift 8 and mask 0x1F gives 0x16, or 22.
  return *value >> row.Shift & row.Mask;
}

bool IsPopulated(uint8_t platform, uint8_t channel) {
  // No answer counts as zero, and so as a channel without memory.
  return ReadDramTimingRegister(platform, channel, platform == 1 ? kType1CasLatency : kChannelClock)
             .value_or(0) != 0;
}

std::u16string GetDramTimingText(const Timing& timing, uint32_t field) {
  constexpr size_t kColumnWidth = 5;
  // The command rate is stored as one less.
  if (timing.Row->Prompt == board::STR_TYPE1_COMMAND_RATE) ++field;
  // A code that the resistance list lacks reads as 0, while a plain number has no list and shows
  // itself. The text must fit the five characters, as the padding is an unsigned subtraction; 22
  // gets three blanks in front.
  const auto code = std::ranges::find(timing.Resistances, field, &ResistanceCode::Code);
  const std::u16string text =
      code != timing.Resistances.end() ? code->Ohms : FormatUnsigned(timing.Resistances.empty() ? field : 0);
  return std::u16string(kColumnWidth - text.size(), u' ') + text;
}

}  // namespace

std::optional<uint8_t> GetDramTimingItemValue(EFI_STRING_ID prompt) {
  if (FindRow(kVoltageReadouts, prompt) != nullptr) return kTimingVoltageColumn;
  if (FindTiming(GetPlatformTypeId().Type, prompt).Row != nullptr) return kTimingChannelColumns;
  return std::nullopt;
}

std::u16string GetDramTimingItemText(EFI_STRING_ID prompt, uint8_t column) {
  if (const auto* readout = FindRow(kVoltageReadouts, prompt)) {
    const uint32_t millivolts = ReadRegulatorMillivolts(readout->Protocol);
    return FormatText(u"%d.%03dV", millivolts / 1000, millivolts % 1000);
  }
  const uint8_t platform = GetPlatformTypeId().Type;
  const Timing timing = FindTiming(platform, prompt);
  // Tested in this order so that an unknown prompt or a column above 1 touches no timing register.
  if (timing.Row == nullptr || column > kTimingChannelColumns || !IsPopulated(platform, column)) return u"";
  const std::optional<uint32_t> field = ReadDramTimingRegister(platform, column, *timing.Row);
  return field ? GetDramTimingText(timing, *field) : u"";
}
