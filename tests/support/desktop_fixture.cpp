#include "tests/support/desktop_fixture.h"

#include "gui/toolkit/core/frame_buffer.h"
#include "gui/toolkit/core/root_controller.h"
#include "gui/toolkit/display_scale.h"
#include "gui/toolkit/fonts.h"
#include "platform/support/protocols.h"
#include "tests/support/reference_board.h"

DesktopFixture::DesktopFixture() {
  constexpr host::DisplaySize size{1024, 768};
  // The design's own size, as the front end measures it on such a screen.
  gScreenWidth = size.Width;
  gScreenHeight = size.Height;
  gScaleX = gScaleY = 1.0f;
  host::SetDisplayModes({size});
  StartBoard();
  RegisterDriverStrings();
  LoadSetupFonts();
  CFrameBuffer::GetInstance().SetGop(LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>());
  auto* mouse = LocateProtocol<MOUSE_DEVICE_PROTOCOL>();
  mouse->SetScreenRange(mouse, 0, 0, size.Width, size.Height);
  mouse->SetMode(mouse, MOUSE_MODE_GRAPHICS);
  Desktop().SetPointerDevice(std::make_unique<CPointerDevice>(*mouse));
  CRootController::GetInstance().OpenScreen(gScreenWidth, gScreenHeight);
}

// As setup's display closes.
DesktopFixture::~DesktopFixture() {
  CRootController::GetInstance().CloseScreen();
  // No press, capture or hover of this test's views reaches the next desktop.
  Desktop().CancelPointerCapture();
  Desktop().ResetPointerHover();
  Desktop().SetPointerDevice(nullptr);
  Desktop().ReleaseRestTimer();
  ReleaseSetupFonts();
}

CView& DesktopFixture::PageLayer() {
  return CRootController::GetInstance().GetPageLayer();
}

void DesktopFixture::PressKey(host::Key key) {
  host::QueueKey(key);
  Settle();
}
