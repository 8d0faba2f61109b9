#include <gmock/gmock.h>

#include "platform/protocols/mouse_device.h"
#include "platform/support/protocols.h"
#include "tests/host/usb_pointer.h"
#include "tests/support/reference_board.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using State = std::tuple<uint32_t, uint32_t, MOUSE_BUTTON_STATE>;

// clang-format off
constexpr uint8_t kMouseDescriptor[] = {
    0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x02,                          // a mouse whose report 2 has
    0x05, 0x09, 0x19, 0x01, 0x29, 0x03, 0x75, 0x01, 0x95, 0x03, 0x81, 0x02,  // three buttons,
    0x95, 0x05, 0x81, 0x01,                                                  // padding,
    0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x16, 0x01, 0xF8, 0x26, 0xFF, 0x07,  // signed X and Y,
    0x75, 0x0C, 0x95, 0x02, 0x81, 0x06,                                      // 12 bits each and relative,
    0x09, 0x38, 0x15, 0x81, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x01, 0x81, 0x06,  // and a wheel
    0xC0,
};
// clang-format on

class MouseTest : public testing::Test {
 protected:
  MouseTest() {
    StartBoard();
    device = &host::UsbPointer::Attach(kMouseDescriptor);
    mouse = LocateProtocol<MOUSE_DEVICE_PROTOCOL>();
    mouse->SetScreenRange(mouse, 0, 0, 1000, 600);
    mouse->SetMode(mouse, MOUSE_MODE_GRAPHICS);
  }

  void Send(uint8_t buttons, int32_t dx, int32_t dy, int8_t wheel = 0) {
    const uint32_t rest = (dx & 0xFFF) | (dy & 0xFFF) << 12 | static_cast<uint32_t>(wheel) << 24;
    device->Send(ByteWriter().Write<uint8_t>(2).Write(buttons).Write(rest).View());
  }

  // Every change, as a client that polls sees them.
  std::vector<State> Changes() {
    std::vector<State> changes;
    for (State last = Read(); mouse->Update(mouse) == EFI_SUCCESS && Read() != last; last = Read())
      changes.push_back(Read());
    return changes;
  }

  State Read() {
    State state;
    mouse->GetPosition(mouse, &std::get<0>(state), &std::get<1>(state), nullptr);
    mouse->GetButtonState(mouse, &std::get<2>(state));
    return state;
  }

  host::UsbPointer* device;
  MOUSE_DEVICE_PROTOCOL* mouse;
};

TEST_F(MouseTest, AClickBetweenTwoPollsKeepsItsPlaceWhileMovesMerge) {
  Send(0, 5, 5);
  Send(0, -300, 5);
  Send(1, 0, 0);
  Send(0, 0, 0);
  Send(0, 1, 1);
  Send(0, -2000, 2000);
  EXPECT_TRUE(mouse->IsBusy(mouse));
  EXPECT_THAT(Changes(), ElementsAre(State{205, 310, MOUSE_BUTTON_NONE}, State{205, 310, MOUSE_BUTTON_LEFT},
                                     State{205, 310, MOUSE_BUTTON_NONE}, State{0, 599, MOUSE_BUTTON_NONE}));
  EXPECT_FALSE(mouse->IsBusy(mouse));
}

TEST_F(MouseTest, EachWheelStepIsAChange) {
  Send(0, 0, 0, -2);
  const State down{500, 300, MOUSE_WHEEL_DOWN}, rest{500, 300, MOUSE_BUTTON_NONE};
  EXPECT_THAT(Changes(), ElementsAre(down, rest, down, rest));
}

TEST_F(MouseTest, IgnoresOtherReportsAndInputWhileStopped) {
  device->Send(ByteVector{3, 1, 1, 1, 1, 1});
  device->Send(ByteVector{2, 1, 1});
  EXPECT_THAT(Changes(), IsEmpty());
  Send(1, 0, 0);
  mouse->Stop(mouse);
  Send(2, 9, 9);
  mouse->SetMode(mouse, MOUSE_MODE_GRAPHICS);
  EXPECT_THAT(Changes(), IsEmpty());

  ByteVector joystick = ToVector(kMouseDescriptor);
  joystick[3] = 0x04;
  EXPECT_FALSE(host::UsbPointer::Attach(joystick).Send(ByteVector{2, 1, 1, 1, 1, 1}));
}

TEST_F(MouseTest, UnpluggingReleasesTheButton) {
  Send(2, 0, 0);
  device->Unplug();
  EXPECT_THAT(Changes(),
              ElementsAre(State{500, 300, MOUSE_BUTTON_RIGHT}, State{500, 300, MOUSE_BUTTON_NONE}));
}

}  // namespace
