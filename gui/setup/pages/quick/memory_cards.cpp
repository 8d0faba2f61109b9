// The cards that list the memory modules and the drives.
#include "engine/library/hii_strings.h"
#include "generated/board_variables.h"
#include "generated/strings.h"
#include "gui/setup/board_info/storage_list.h"
#include "gui/setup/board_info/value_texts.h"
#include "gui/setup/frame/node_binding.h"
#include "gui/setup/pages/quick/cards.h"
#include "gui/setup/pages/quick_mode.h"
#include "platform/protocols/memory_profile.h"
#include "platform/support/working_settings.h"

namespace {

enum : NodeId { Memory = FirstMemoryId, Storage };

constexpr int32_t kFirstLineY = 38;
constexpr int32_t kLinePitch = 22;

// The profiles on offer, then "Disabled".
ITEM_OPTION_LIST ListProfiles() {
  auto* profiles = LocateProtocol<MEMORY_PROFILE_PROTOCOL>();
  const uint8_t available = profiles != nullptr ? profiles->GetAvailability(profiles) : 0;
  ITEM_OPTION_LIST list;
  if ((available & kFirstMemoryProfile) != 0) list.Options.push_back(GetText(STR_FIRST_MEMORY_PROFILE));
  if ((available & kSecondMemoryProfile) != 0) list.Options.push_back(GetText(STR_SECOND_MEMORY_PROFILE));
  list.Options.push_back(GetText(STR_DISABLED));
  return list;
}

size_t DisabledPosition() {
  return ListProfiles().Options.size() - 1;
}

size_t CurrentPosition() {
  auto* profiles = LocateProtocol<MEMORY_PROFILE_PROTOCOL>();
  return profiles != nullptr ? std::min<size_t>(profiles->GetCurrent(profiles), DisabledPosition()) : 0;
}

ItemValue DescribeProfile() {
  auto* profiles = LocateProtocol<MEMORY_PROFILE_PROTOCOL>();
  const char16_t* description =
      CurrentPosition() != DisabledPosition() ? profiles->GetDescription(profiles) : nullptr;
  return ItemValue::FromText(description != nullptr ? description : GetText(STR_DISABLED));
}

void OnMemoryProfileChanged(const ItemValue& position) {
  if (auto* profiles = LocateProtocol<MEMORY_PROFILE_PROTOCOL>()) {
    profiles->Select(profiles, static_cast<uint8_t>(position.Number()));
  }
  UpdateAndRefresh(*gQkModePageTree.Get());
}

// The drop-down belongs to the page itself, so that its list may open beyond the card.
constexpr LAYOUT_ROW kRows[] = {
    {.Id = Memory, .Widget = WIDGET_PAGE, .Look = {kCard, Bounds(9, 218, 359, 222)}},
    {.Parent = Memory, .Widget = WIDGET_LABEL, .Text = STR_DRAM_STATUS, .Look = {kCardHeading}},
    {.Parent = Memory,
     .Widget = WIDGET_LABEL,
     .Text = STR_MEMORY_PROFILE,
     .Look = {kCardHeading, ATTR_Y(142)}},
    {.Parent = Memory,
     .Widget = WIDGET_LABEL,
     .Look = {kNoteText, kMiddle, ATTR_FONT_SIZE(12), Bounds(158, 168, 192, 40)},
     .Value = DescribeProfile},
    {.Widget = WIDGET_DROP_DOWN_BOX,
     .Look = {kDropDownStyle, Bounds(20, 390, 140, 31)},
     .ValueType = VALUE_OPTION,
     .Value = [] { return ItemValue::FromNumber(CurrentPosition()); },
     .Data = []() -> ItemData { return ListProfiles(); },
     .OnValue = OnMemoryProfileChanged},

    {.Id = Storage, .Widget = WIDGET_PAGE, .Look = {kCard, Bounds(368, 218, 359, 222)}},
    {.Parent = Storage, .Widget = WIDGET_LABEL, .Text = STR_SATA_INFORMATION, .Look = {kCardHeading}},
};

void AppendLines(LAYOUT_NODE& card, size_t count, std::u16string (*text)(size_t)) {
  for (size_t line = 0; line < count; ++line) {
    const int32_t y = kFirstLineY + static_cast<int32_t>(line) * kLinePitch;
    AppendChildNode(card, {.Widget = WIDGET_LABEL, .Look = {kCardLine, Bounds(14, y, 338, 20)}}).Item.Value =
        [text, line] { return ItemValue::FromText(text(line)); };
  }
}

}  // namespace

void AppendMemoryCards(LAYOUT_NODE& page) {
  AppendRows(page, kRows);
  AppendLines(*FindNodeById(page, Memory), kDimmCount, GetDimmInfoText);
  // The members of an array are not shown as drives.
  const auto* setup = WorkingSettings<SETUP_VARIABLE>();
  if (setup == nullptr || setup->SataMode != SataModeOption::Raid) {
    AppendLines(*FindNodeById(page, Storage), kStorageEntryCount, GetStorageEntryText);
  }
}
