#include "gui/setup/frame/display.h"

#include "gui/setup/dialogs/on_screen_keyboard.h"
#include "gui/toolkit/core/compositor.h"
#include "gui/toolkit/core/desktop.h"
#include "gui/toolkit/core/frame_buffer.h"
#include "gui/toolkit/core/overlays.h"
#include "gui/toolkit/core/root_controller.h"
#include "gui/toolkit/display_scale.h"
#include "gui/toolkit/fonts.h"
#include "gui/toolkit/widgets/picture.h"
#include "platform/protocols/image_package.h"
#include "platform/protocols/mouse_device.h"
#include "platform/support/protocols.h"
#include "platform/support/services.h"
#include "platform/uefi/graphics_output.h"
#include "platform/uefi/simple_text_output.h"
#include "post/graphics/display.h"

MOUSE_DEVICE_PROTOCOL* gMouseDevice = nullptr;

namespace {

constexpr uint32_t kDesignWidth = 1024;
constexpr uint32_t kDesignHeight = 768;

EFI_GRAPHICS_OUTPUT_PROTOCOL* gSetupGop = nullptr;
// To a program that setup has launched.
bool gDisplayLent = false;

void MeasureScreen() {
  gScreenWidth = static_cast<int32_t>(gSetupGop->Mode->Info->HorizontalResolution);
  gScreenHeight = static_cast<int32_t>(gSetupGop->Mode->Info->VerticalResolution);
  gScaleX = static_cast<float>(gScreenWidth) / kDesignWidth;
  gScaleY = static_cast<float>(gScreenHeight) / kDesignHeight;
}

void StartMouse() {
  gMouseDevice->SetScreenRange(gMouseDevice, 0, 0, static_cast<uint32_t>(gScreenWidth),
                               static_cast<uint32_t>(gScreenHeight));
  gMouseDevice->SetMode(gMouseDevice, MOUSE_MODE_GRAPHICS);
  gMouseDevice->SetCursorMode(gMouseDevice, MOUSE_CURSOR_DRAWN_BY_CLIENT);
  CDesktop::GetInstance().SetPointerDevice(
      std::make_unique<CPointerDevice>(*gMouseDevice, IsPointerOverOnScreenKeyboard));
}

void ClearScreen() {
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL black{};
  const auto& mode = *gSetupGop->Mode->Info;
  gSetupGop->Blt(gSetupGop, &black, EfiBltVideoFill, 0, 0, 0, 0, mode.HorizontalResolution,
                 mode.VerticalResolution, 0);
}

void LendDisplay() {
  gDisplayLent = true;
  gMouseDevice->Suspend(gMouseDevice);
  gMouseDevice->Stop(gMouseDevice);
}

// The console draws its cursor over the picture at its next output while the cursor is on.
void HideConsoleCursor() {
  if (gST->ConOut != nullptr) gST->ConOut->EnableCursor(gST->ConOut, false);
}

void TakeDisplayBack() {
  gDisplayLent = false;
  HideConsoleCursor();
  gMouseDevice->SetMode(gMouseDevice, MOUSE_MODE_GRAPHICS);
  gMouseDevice->Resume(gMouseDevice);
  const Resolution set =
      SetClosestGraphicsMode(static_cast<size_t>(gScreenWidth), static_cast<size_t>(gScreenHeight));
  // The program may have left a mode list without setup's size.
  if (set != Resolution{static_cast<size_t>(gScreenWidth), static_cast<size_t>(gScreenHeight)}) {
    MeasureScreen();
    gMouseDevice->SetScreenRange(gMouseDevice, 0, 0, static_cast<uint32_t>(gScreenWidth),
                                 static_cast<uint32_t>(gScreenHeight));
    if (!CRootController::GetInstance().ResizeScreen(gScreenWidth, gScreenHeight))
      StopWithMessage(u"out of memory");
    return;
  }
  // The compositor's back buffer still holds the picture.
  CCompositor::GetInstance().InvalidateScreen();
}

}  // namespace

EFI_STATUS OpenSetupDisplay() {
  auto* gop = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  auto* mouse = LocateProtocol<MOUSE_DEVICE_PROTOCOL>();
  if (gop == nullptr || mouse == nullptr) return EFI_NOT_FOUND;
  gSetupGop = gop;
  gMouseDevice = mouse;

  SelectGopMode1024();
  MeasureScreen();
  CFrameBuffer::GetInstance().SetGop(gop);
  StartMouse();
  if (auto* pictures = LocateProtocol<GUI_IMAGE_PACKAGE_PROTOCOL>()) pictures->Open(&GUI_IMAGE_PACKAGE_GUID);
  LoadSetupFonts();
  if (CRootController::GetInstance().OpenScreen(gScreenWidth, gScreenHeight)) return EFI_SUCCESS;
  CloseSetupDisplay();
  return EFI_OUT_OF_RESOURCES;
}

void CloseSetupDisplay() {
  DisconnectOnScreenKeyboard();
  CRootController::GetInstance().CloseScreen();
  if (auto* pictures = LocateProtocol<GUI_IMAGE_PACKAGE_PROTOCOL>()) pictures->Close(&GUI_IMAGE_PACKAGE_GUID);
  ClearScreen();
  CDesktop::GetInstance().SetPointerDevice(nullptr);
  CDesktop::GetInstance().ReleaseRestTimer();
  gMouseDevice->Stop(gMouseDevice);
  ReleaseSetupFonts();
  gMouseDevice = nullptr;
  gSetupGop = nullptr;
}

bool IsSetupDisplayOpen() {
  return gSetupGop != nullptr;
}

void SelectGopMode1024() {
  if (gSetupGop == nullptr) return;
  for (uint32_t mode = 0; mode < gSetupGop->Mode->MaxMode; ++mode) {
    PoolPtr<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION> info;
    size_t size = 0;
    if (EFI_ERROR(gSetupGop->QueryMode(gSetupGop, mode, &size, info.Out()))) return;
    if (info->HorizontalResolution != kDesignWidth) continue;
    // Setting the mode again would only clear the screen, which the next frame covers anyway.
    if (gSetupGop->Mode->Mode != mode) gSetupGop->SetMode(gSetupGop, mode);
    HideConsoleCursor();
    CCompositor::GetInstance().InvalidateScreen();
    return;
  }
}

void ShowMouseCursor(bool shown) {
  SetCursorVisible(shown);
  gMouseDevice->SetCursorMode(gMouseDevice, shown ? MOUSE_CURSOR_DRAWN_BY_CLIENT : MOUSE_CURSOR_HIDDEN);
}

bool IsMouseBusy() {
  return gMouseDevice != nullptr && gMouseDevice->IsBusy(gMouseDevice) != 0;
}

EFI_STATUS CallDriverOverSetup(const std::function<EFI_STATUS()>& call) {
  CDesktop& desktop = CDesktop::GetInstance();
  desktop.LendScreen();
  const EFI_STATUS status = call();
  desktop.ReclaimScreen();
  if (!IsSetupDisplayOpen()) return status;
  CCompositor::GetInstance().InvalidateScreen();
  desktop.DiscardPendingInput();
  return status;
}

void RunOutsideSetup(const std::function<void()>& launch) {
  LendDisplay();
  launch();
  TakeDisplayBack();
}

void RunInsideSetup(const std::function<void()>& run) {
  const bool was_lent = gDisplayLent;
  if (was_lent) TakeDisplayBack();
  run();
  if (!was_lent) return;
  ClearScreen();
  LendDisplay();
}
