#include "tests/support/setup_fixture.h"

#include "engine/data/setup_tables.h"
#include "engine/front_end.h"
#include "engine/library/hii_strings.h"
#include "gui/setup/forms/control_rows.h"
#include "gui/setup/frame/setup_session.h"
#include "gui/toolkit/core/desktop.h"
#include "platform/support/strings.h"
#include "platform/support/variables.h"
#include "tests/support/reference_board.h"

using namespace std::chrono_literals;

namespace {

constexpr int kMostKeys = 80;

std::u16string TextOf(const LAYOUT_NODE& node) {
  const NODE_ITEM& item = node.Item;
  if (const auto* list = std::get_if<ITEM_OPTION_LIST>(&item.ShownData)) {
    return item.ShownValue.Number() < list->Options.size() ? list->Options[item.ShownValue.Number()] : u"";
  }
  if (node.ValueType == VALUE_BOOLEAN) return item.ShownValue.Number() != 0 ? u"On" : u"Off";
  const auto* range = std::get_if<ITEM_RANGE>(&item.ShownData);
  return FormatItemValue(item.ShownValue, node.ValueType,
                         range ? range->Format : DisplayFormat::SignedDecimal)
      .value_or(u"");
}

LAYOUT_NODE* FindVisible(LAYOUT_NODE* node, const std::function<bool(LAYOUT_NODE&)>& wanted) {
  if (node == nullptr || node->Dormant || !node->View || !node->View->IsVisible()) return nullptr;
  if (wanted(*node)) return node;
  for (const auto& child : node->Children) {
    if (LAYOUT_NODE* found = FindVisible(child.Get(), wanted)) return found;
  }
  return nullptr;
}

LAYOUT_NODE* FindFocusedNode() {
  const CView* focus = CDesktop::GetInstance().GetFocusChain().FindItem(FocusDirection::Current);
  return FindVisible(gShownPageNode.Get(),
                     [&](LAYOUT_NODE& candidate) { return candidate.View.Get() == focus; });
}

void PressUntil(host::Key key, const std::function<bool()>& arrived, std::string_view goal) {
  for (int presses = 0; presses < kMostKeys && !arrived(); ++presses) host::Press(key);
  ASSERT_TRUE(arrived()) << "never came to " << goal;
}

}  // namespace

void SetupFixture::StartInMode(uint8_t mode) {
  StartBoard();
  auto setup = ReadRecordVariable<SETUP_VARIABLE>().value();
  setup.StartInQuickMode = mode;
  UpdateRecordVariable(setup);
}

void SetupFixture::EnterSetup(uint8_t mode) {
  StartInMode(mode);
  StartPost();
  PressUntil(SCAN_F2, [] { return gGraphicalSetupActive; }, "setup");
  ASSERT_TRUE(host::RunUntil([] { return gSetupScreensBuilt; }));
  WaitForAnimations();
}

LAYOUT_NODE* SetupFixture::Find(std::u16string_view text) {
  return FindVisible(gShownPageNode.Get(), [&](LAYOUT_NODE& node) { return TextOf(node).starts_with(text); });
}

LAYOUT_NODE& SetupFixture::ValueNode(std::u16string_view prompt) {
  LAYOUT_NODE* value = FindVisible(gShownPageNode.Get(), [&](LAYOUT_NODE& node) {
    return node.Id == RowValue && TextOf(*FindNodeById(*node.Parent, RowPrompt)).starts_with(prompt);
  });
  if (value == nullptr) host::Violation(("no row " + UnicodeToAsciiString(prompt)).c_str());
  return *value;
}

std::string SetupFixture::ValueOf(std::u16string_view prompt) {
  return UnicodeToAsciiString(TextOf(ValueNode(prompt)));
}

std::string SetupFixture::FocusedText() {
  const LAYOUT_NODE* node = FindFocusedNode();
  if (node != nullptr && node->Id == RowValue) node = FindNodeById(*node->Parent, RowPrompt);
  return node != nullptr ? UnicodeToAsciiString(TextOf(*node)) : "";
}

std::string SetupFixture::CurrentFormTitle() {
  const PAGE_INFO& page = *GetPageInfo(gCurrentPageId);
  return UnicodeToAsciiString(GetText(page.HiiHandle, page.TitleId));
}

void SetupFixture::GoToTab(std::string_view title) {
  PressUntil(SCAN_RIGHT, [&] { return CurrentFormTitle() == title; }, title);
  WaitForAnimations();
}

void SetupFixture::GoTo(std::string_view text) {
  const auto arrived = [&] { return FocusedText().starts_with(text); };
  if (arrived()) return;
  // In a text or number box Home moves the caret; from a row above the boxes, it goes to the first row.
  const auto in_box = [] {
    const LAYOUT_NODE* node = FindFocusedNode();
    return node != nullptr && node->WidgetType == WIDGET_EDIT_BOX;
  };
  for (int presses = 0; presses < kMostKeys && in_box(); ++presses) host::Press(SCAN_UP);
  host::Press(SCAN_HOME);
  PressUntil(SCAN_DOWN, arrived, text);
}

void SetupFixture::Choose(std::string_view text) {
  GoTo(text);
  host::Press(host::kEnter);
}

void SetupFixture::Enter(std::string_view prompt, std::u16string_view text) {
  GoTo(prompt);
  for (size_t left = ValueOf(AsciiToUnicodeString(prompt)).size(); left > 0; --left)
    host::Press(CHAR_BACKSPACE);
  host::Type(text);
  host::Press(host::kEnter);
}

void SetupFixture::Pick(std::string_view prompt, std::u16string_view option) {
  Choose(prompt);
  const NODE_ITEM& item = ValueNode(AsciiToUnicodeString(prompt)).Item;
  const auto& options = std::get<ITEM_OPTION_LIST>(item.ShownData).Options;
  const auto wanted = std::ranges::find(options, option);
  ASSERT_NE(wanted, options.end());
  const auto steps = (wanted - options.begin()) - static_cast<ptrdiff_t>(item.ShownValue.Number());
  for (auto left = std::abs(steps); left > 0; --left) host::Press(steps > 0 ? SCAN_DOWN : SCAN_UP);
  host::Press(host::kEnter);
}

void SetupFixture::ClickText(std::u16string_view text) {
  const LAYOUT_NODE* node = Find(text);
  ASSERT_NE(node, nullptr) << UnicodeToAsciiString(text);
  Click(MiddleOf(node->View->GetBounds()));
}

void SetupFixture::WaitForAnimations() {
  host::RunFor(600ms);
}
