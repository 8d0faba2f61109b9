// A page on an empty desktop, and an owner that notes what its widgets report.
#pragma once

#include <gmock/gmock.h>

#include "gui/toolkit/containers/page_container.h"
#include "gui/toolkit/styles.h"
#include "tests/host/machine.h"
#include "tests/support/desktop_fixture.h"

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

// Widgets made with Add report into one list, events_. A test drives them with keys, clicks or
// time and then takes the list, which empties it, so the next check sees just what happened since.
class WidgetFixture : public DesktopFixture {
 protected:
  WidgetFixture() : page_(Create<CPageContainer>(PageLayer())) {
    page_.ApplyAttributes({Bounds(0, 0, 1024, 768), ATTR_BACKGROUND(palette::kGround)});
  }

  // Bound in the order in which pages bind their widgets.
  template <typename Widget>
  Widget& Add(CControl& parent, Style style, ITEM_VALUE_TYPE type = VALUE_NONE, ItemValue value = {},
              ItemData data = {}) {
    Widget& widget = Create<Widget>(parent.GetContentView());
    widget.SetCallbackContext(&widget);
    widget.ApplyAttributes(style);
    widget.SetCallback([this](void*, CONTROL_EVENT& event) { events_.push_back(event); });
    // The data goes in before the value, because a value can depend on it: a drop-down's is an
    // index into its options.
    widget.SetItemData(std::move(data));
    widget.SetValueType(type);
    widget.SetValue(std::move(value));
    widget.SetState(ControlState::Normal);
    widget.AddToFocusChain();
    return widget;
  }

  template <typename Widget>
  Widget& AddText(CControl& parent, Style style, std::u16string_view text) {
    return Add<Widget>(parent, style, VALUE_STRING, ItemValue::FromText(text));
  }

  static void Focus(CControl& widget) {
    Desktop().SetFocus(&widget.GetView());
    Settle();
  }

  static void PressKeys(std::initializer_list<host::Key> keys) {
    for (const host::Key& key : keys) PressKey(key);
  }

  // Sends one key for each character, so "\r" in a text is Enter and "\b" is Backspace.
  static void Type(std::u16string_view text) {
    for (const char16_t character : text) PressKey(character);
  }

  // Moves the host's clock on and then lets the desktop catch up, for things that change with
  // time.
  static void Wait(host::Duration duration) {
    host::Advance(duration);
    Settle();
  }

  static gfx::Point Middle(const CControl& widget) { return MiddleOf(widget.GetView().GetBounds()); }

  static size_t CountPixels(const gfx::Rect& area, uint32_t color) {
    size_t count = 0;
    for (int32_t y = area.Y; y < area.Bottom(); ++y) {
      // The comparison adds 1 for each match. The right and bottom edges are outside the area.
      for (int32_t x = area.X; x < area.Right(); ++x) count += host::ScreenPixel(x, y) == color;
    }
    return count;
  }

  // These forget the events that they look at.
  std::vector<CONTROL_EVENT_CODE> TakeCodes() {
    std::vector<CONTROL_EVENT_CODE> codes;
    // The exchange leaves events_ empty and keeps the old events alive for the length of the loop.
    for (const CONTROL_EVENT& event : std::exchange(events_, {})) codes.push_back(event.Code);
    return codes;
  }

  template <typename Payload>
  std::vector<Payload> Take() {
    std::vector<Payload> payloads;
    for (CONTROL_EVENT& event : std::exchange(events_, {})) {
      // Events with another payload give null here and are skipped, but they are forgotten all the
      // same. A test that wants both codes and payloads can't take them one after the other.
      if (const Payload* payload = event.Get<Payload>()) payloads.push_back(*payload);
    }
    return payloads;
  }

  std::vector<uint64_t> TakeNumbers() {
    std::vector<uint64_t> numbers;
    // Takes events that carry an ItemValue and reads each as a number, so it suits numeric and
    // option widgets, not text.
    for (const ItemValue& value : Take<ItemValue>()) numbers.push_back(value.Number());
    return numbers;
  }

  CPageContainer& page_;
  std::vector<CONTROL_EVENT> events_;
};
