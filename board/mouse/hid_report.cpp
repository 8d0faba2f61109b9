#include "board/mouse/hid_report.h"

#include <array>

namespace board {
namespace {

// An item's first byte without its two size bits.
enum ItemTag : uint8_t {
  kUsagePage = 0x04,
  kUsage = 0x08,
  kLogicalMinimum = 0x14,
  kUsageMinimum = 0x18,
  kLogicalMaximum = 0x24,
  kUsageMaximum = 0x28,
  kReportSize = 0x74,
  kInput = 0x80,
  kReportId = 0x84,
  kOutput = 0x90,
  kReportCount = 0x94,
  kCollection = 0xA0,
  kFeature = 0xB0,
  kEndCollection = 0xC0,
};

enum InputFlags : uint32_t { kConstant = 1, kVariable = 2, kRelative = 4 };

// The page is the high half.
enum Usage : uint32_t {
  kPointer = 0x10001,
  kMouse = 0x10002,
  kAxisX = 0x10030,
  kAxisY = 0x10031,
  kWheel = 0x10038,
  kLeftButton = 0x90001,
  kRightButton = 0x90002,
  kMiddleButton = 0x90003,
};

constexpr uint32_t kApplicationCollection = 1;
constexpr uint32_t kWidestField = 32;
constexpr size_t kMostUsages = 64;

int32_t SignExtend(uint32_t value, size_t bits) {
  return bits == 0 ? 0 : static_cast<int32_t>(value << (kWidestField - bits)) >> (kWidestField - bits);
}

class DescriptorParser {
 public:
  const PointerLayout& Layout() const { return layout_; }

  void Take(uint8_t tag, ByteSpan data) {
    uint32_t value = 0;
    CopyBytes(MutableBytesOf(value), data);
    const uint32_t usage = data.size() == sizeof(value) ? value : page_ << 16 | value;
    switch (tag) {
      case kUsagePage:
        page_ = value;
        break;
      case kLogicalMinimum:
        field_.Minimum = SignExtend(value, data.size() * 8);
        break;
      case kLogicalMaximum:
        field_.Maximum = static_cast<int32_t>(value);
        break;
      case kReportSize:
        field_.Bits = value;
        break;
      case kReportId:
        field_.ReportId = static_cast<uint8_t>(value);
        break;
      case kReportCount:
        count_ = value;
        break;
      case kUsage:
      case kUsageMinimum:
        usages_.push_back(usage);
        break;
      case kUsageMaximum:
        ExtendUsages(usage);
        break;
      case kInput:
      case kOutput:
      case kFeature:
      case kCollection:
      case kEndCollection:
        TakeMainItem(tag, value);
        break;
      default:
        break;
    }
  }

 private:
  void ExtendUsages(uint32_t last) {
    while (!usages_.empty() && usages_.back() < last && usages_.size() < kMostUsages)
      usages_.push_back(usages_.back() + 1);
  }

  void TakeMainItem(uint8_t tag, uint32_t value) {
    // Joysticks have axes too.
    if (tag == kCollection && value == kApplicationCollection)
      in_pointer_ = !usages_.empty() && (usages_[0] == kMouse || usages_[0] == kPointer);
    if (tag == kInput) AddInputs(value);
    usages_.clear();
  }

  void AddInputs(uint32_t flags) {
    uint32_t& next_bit = report_bits_[field_.ReportId];
    const bool usable =
        in_pointer_ && (flags & (kConstant | kVariable)) == kVariable && field_.Bits <= kWidestField;
    for (uint32_t i = 0; usable && i < count_ && i < usages_.size(); ++i) {
      HidField* field = FieldOf(usages_[i]);
      if (field == nullptr || field->Bits != 0) continue;
      *field = field_;
      field->FirstBit = next_bit + i * field_.Bits;
      field->IsRelative = (flags & kRelative) != 0;
    }
    next_bit += count_ * field_.Bits;
  }

  HidField* FieldOf(uint32_t usage) {
    switch (usage) {
      case kAxisX:
        return &layout_.X;
      case kAxisY:
        return &layout_.Y;
      case kWheel:
        return &layout_.Wheel;
      case kLeftButton:
        return &layout_.Left;
      case kRightButton:
        return &layout_.Right;
      case kMiddleButton:
        return &layout_.Middle;
      default:
        return nullptr;
    }
  }

  PointerLayout layout_;
  HidField field_;
  uint32_t page_ = 0;
  uint32_t count_ = 0;
  bool in_pointer_ = false;
  std::vector<uint32_t> usages_;
  std::array<uint32_t, UINT8_MAX + 1> report_bits_{};
};

// Nothing when the report does not hold the field.
std::optional<int32_t> ReadField(const HidField& field, ByteSpan report) {
  ByteReader reader(report);
  if (field.Bits == 0 || (field.ReportId != 0 && reader.Read<uint8_t>() != field.ReportId))
    return std::nullopt;
  const uint32_t shift = field.FirstBit % 8;
  reader.Skip(field.FirstBit / 8);
  uint64_t bits = 0;
  CopyBytes(MutableBytesOf(bits), reader.Bytes(AlignUp(shift + field.Bits, 8) / 8));
  if (!reader.Ok()) return std::nullopt;
  const auto value = static_cast<uint32_t>(bits >> shift & ((uint64_t{1} << field.Bits) - 1));
  return field.Minimum < 0 ? SignExtend(value, field.Bits) : static_cast<int32_t>(value);
}

int32_t AxisValue(const HidField& field, int64_t value) {
  if (field.IsRelative) return static_cast<int32_t>(value);
  const int64_t range = std::max<int64_t>(int64_t{field.Maximum} - field.Minimum, 1);
  return static_cast<int32_t>(std::clamp<int64_t>(value - field.Minimum, 0, range) *
                              PointerReport::kFullRange / range);
}

}  // namespace

std::optional<PointerLayout> ParseReportDescriptor(ByteSpan descriptor) {
  constexpr uint8_t kSizeBits = 3;
  constexpr size_t kDataSizes[] = {0, 1, 2, 4};
  DescriptorParser parser;
  for (ByteReader reader(descriptor); !reader.AtEnd();) {
    const auto prefix = reader.Read<uint8_t>();
    parser.Take(prefix & ~kSizeBits, reader.Bytes(kDataSizes[prefix & kSizeBits]));
  }
  const PointerLayout& layout = parser.Layout();
  return layout.X.Bits != 0 && layout.Y.Bits != 0 ? std::optional(layout) : std::nullopt;
}

std::optional<PointerReport> ReadPointerReport(const PointerLayout& layout, ByteSpan report) {
  const std::optional<int32_t> x = ReadField(layout.X, report);
  const std::optional<int32_t> y = ReadField(layout.Y, report);
  if (!x || !y) return std::nullopt;
  const auto read = [report](const HidField& field) { return ReadField(field, report).value_or(0); };
  return PointerReport{.IsAbsolute = !layout.X.IsRelative,
                       .X = AxisValue(layout.X, *x),
                       .Y = AxisValue(layout.Y, *y),
                       .Wheel = read(layout.Wheel),
                       .Left = read(layout.Left) != 0,
                       .Right = read(layout.Right) != 0,
                       .Middle = read(layout.Middle) != 0};
}

}  // namespace board
