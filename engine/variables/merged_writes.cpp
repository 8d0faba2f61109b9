#include "engine/variables/merged_writes.h"

#include "platform/support/print.h"
#include "platform/support/variables.h"

namespace {

struct OptionList {
  std::u16string_view Order;
  const char16_t* OptionFormat;
};

constexpr OptionList kOptionLists[] = {{u"BootOrder", u"Boot%04X"}, {u"DriverOrder", u"Driver%04X"}};

const OptionList* FindOptionList(const StagedWrite& write) {
  if (write.Guid != EFI_GLOBAL_VARIABLE) return nullptr;
  const auto list = std::ranges::find(kOptionLists, write.Name, &OptionList::Order);
  return list != std::end(kOptionLists) ? &*list : nullptr;
}

std::vector<uint16_t> ReadOrder(ByteSpan bytes) {
  std::vector<uint16_t> order(bytes.size() / sizeof(uint16_t));
  std::memcpy(order.data(), bytes.data(), order.size() * sizeof(uint16_t));
  return order;
}

// An option that the save deletes is setup's to drop, though storage holds it yet.
bool IsDeletedBy(std::span<const StagedWrite> writes, const std::u16string& name) {
  return std::ranges::any_of(writes, [&name](const StagedWrite& write) {
    return write.Value.empty() && write.Guid == EFI_GLOBAL_VARIABLE && write.Name == name;
  });
}

// Setup's order, then the options that storage lists and holds and that setup does not know: a driver has
// just made them.
ByteVector MergeOrder(const OptionList& list, const StagedWrite& write, ByteSpan stored,
                      std::span<const StagedWrite> writes) {
  std::vector<uint16_t> order = ReadOrder(write.Value);
  for (const uint16_t number : ReadOrder(stored)) {
    const std::u16string option = FormatText(list.OptionFormat, number);
    if (std::ranges::find(order, number) == order.end() && !IsDeletedBy(writes, option) &&
        ReadVariable(option.c_str(), EFI_GLOBAL_VARIABLE))
      order.push_back(number);
  }
  return ToVector(BytesOfElements(order));
}

// What the driver wrote, with the bytes that setup changed from what storage held before.
ByteVector MergeSetting(const StagedWrite& write, const std::optional<Buffer>& before, ByteSpan stored) {
  ByteVector merged = ToVector(stored);
  merged.resize(std::max(merged.size(), write.Value.size()));
  for (size_t i = 0; i < write.Value.size(); ++i) {
    const bool changed = !before || i >= before->size() || (*before)[i] != write.Value[i];
    if (changed || i >= stored.size()) merged[i] = write.Value[i];
  }
  return merged;
}

}  // namespace

std::vector<std::optional<Buffer>> ReadStoredValues(std::span<const StagedWrite> writes) {
  std::vector<std::optional<Buffer>> values;
  for (const StagedWrite& write : writes) values.push_back(ReadVariable(write.Name.c_str(), write.Guid));
  return values;
}

bool MergeDriverWrites(std::vector<StagedWrite>& writes, std::span<const std::optional<Buffer>> before) {
  bool changed = false;
  for (size_t i = 0; i < writes.size(); ++i) {
    StagedWrite& write = writes[i];
    if (write.Value.empty()) continue;
    const std::optional<Buffer> stored = ReadVariable(write.Name.c_str(), write.Guid);
    if (!stored) continue;
    ByteVector merged = write.Value;
    if (const OptionList* list = FindOptionList(write)) {
      merged = MergeOrder(*list, write, *stored, writes);
    } else if (i < before.size() && (!before[i] || !SameBytes(*before[i], *stored))) {
      merged = MergeSetting(write, before[i], *stored);
    }
    if (merged != write.Value) {
      write.Value = std::move(merged);
      changed = true;
    }
  }
  return changed;
}
