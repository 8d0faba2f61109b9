#include "tests/support/pointer.h"

#include "gui/toolkit/core/desktop.h"
#include "tests/host/graphics.h"
#include "tests/host/machine.h"
#include "tests/host/usb_pointer.h"

namespace {

using namespace std::chrono_literals;

constexpr int32_t kTabletRange = 0x8000;

// clang-format off
constexpr uint8_t kTabletDescriptor[] = {
    0x05, 0x01, 0x09, 0x02, 0xA1, 0x01,                                      // a mouse with
    0x05, 0x09, 0x19, 0x01, 0x29, 0x08, 0x75, 0x01, 0x95, 0x08, 0x81, 0x02,  // eight buttons,
    0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x15, 0x00, 0x26, 0xFF, 0x7F,        // X and Y from 0 to 0x7FFF,
    0x75, 0x10, 0x95, 0x02, 0x81, 0x02,                                      // 16 bits each and absolute,
    0x09, 0x38, 0x15, 0x81, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x01, 0x81, 0x06,  // and a wheel
    0xC0,
};
// clang-format on

struct [[gnu::packed]] TabletReport {
  PointerButton Buttons = PointerButton::None;
  uint16_t X = kTabletRange / 2;
  uint16_t Y = kTabletRange / 2;
  int8_t Wheel = 0;
};

TabletReport gReport;
host::UsbPointer* gTablet;
[[maybe_unused]] const bool gForgottenAtPowerOff = host::AtPowerOff([] {
  gReport = {};
  gTablet = nullptr;
});

void Send() {
  if (gTablet == nullptr) gTablet = &host::UsbPointer::Attach(kTabletDescriptor);
  if (!gTablet->Send(BytesOf(gReport))) host::Violation("no driver took the tablet");
}

void SendAndSettle() {
  Send();
  Settle();
}

uint16_t ToTablet(int32_t pixel, uint32_t pixels) {
  return static_cast<uint16_t>(
      std::clamp<int64_t>((2 * pixel + 1) * int64_t{kTabletRange / 2} / pixels, 0, kTabletRange - 1));
}

}  // namespace

void Settle() {
  if (host::State() == host::FirmwareState::Running) return host::RunFor(50ms);
  if (host::State() != host::FirmwareState::NotStarted) return;
  // A step of the wheel takes two passes, its deferred updates a third, and drawing them a fourth.
  constexpr int kPasses = 4;
  for (int pass = 0; pass < kPasses; ++pass) CDesktop::GetInstance().RunModalPass();
}

void MovePointer(gfx::Point position) {
  gReport.X = ToTablet(position.X, host::ScreenSize().Width);
  gReport.Y = ToTablet(position.Y, host::ScreenSize().Height);
  SendAndSettle();
}

void HoldButton(PointerButton button) {
  gReport.Buttons = button;
  SendAndSettle();
}

void Click(gfx::Point position, PointerButton button) {
  MovePointer(position);
  HoldButton(button);
  HoldButton(PointerButton::None);
}

void QueueClick(gfx::Point position) {
  gReport.X = ToTablet(position.X, host::ScreenSize().Width);
  gReport.Y = ToTablet(position.Y, host::ScreenSize().Height);
  for (const PointerButton button : {PointerButton::Left, PointerButton::None}) {
    gReport.Buttons = button;
    Send();
  }
}

void Drag(gfx::Point from, gfx::Point to) {
  constexpr int32_t kSteps = 4;
  MovePointer(from);
  HoldButton(PointerButton::Left);
  for (int32_t step = 1; step <= kSteps; ++step)
    MovePointer({from.X + (to.X - from.X) * step / kSteps, from.Y + (to.Y - from.Y) * step / kSteps});
  HoldButton(PointerButton::None);
}

void TurnWheel(int steps) {
  gReport.Wheel = steps > 0 ? 1 : -1;
  for (int step = 0; step < std::abs(steps); ++step) SendAndSettle();
  gReport.Wheel = 0;
}
