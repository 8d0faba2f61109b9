#include "gui/setup/dialogs/on_screen_keyboard.h"

#include "gui/setup/frame/display.h"
#include "gui/setup/frame/pages.h"
#include "gui/toolkit/containers/host_window.h"
#include "gui/toolkit/core/frame_buffer.h"
#include "platform/protocols/mouse_device.h"
#include "platform/support/protocols.h"

namespace {

constexpr uint32_t kRestingMode = 0;

ON_SCREEN_KEYBOARD_PROTOCOL* gOnScreenKeyboard;
Weak<CView> gHostWindowView;
bool gKeyboardPinned;
bool gKeyboardShownForField;
bool gKeyboardHiddenForDialog;

// What the keyboard takes for the screen and the mouse.
EFI_GRAPHICS_OUTPUT_PROTOCOL gKeyboardDrawInterface;
MOUSE_DEVICE_PROTOCOL gKeyboardMouse;

CHostWindow& HostWindow() {
  return *static_cast<CHostWindow*>(gHostWindowView->GetController());
}

bool IsShown() {
  return gOnScreenKeyboard != nullptr && gOnScreenKeyboard->Visible != 0;
}

gfx::Rect KeyboardBounds() {
  uint32_t left = 0, top = 0, width = 0, height = 0;
  gOnScreenKeyboard->GetPosition(gOnScreenKeyboard, 0, &top, &left);
  gOnScreenKeyboard->GetSize(gOnScreenKeyboard, &width, &height);
  const auto bounded = [](uint32_t value) {
    return static_cast<int32_t>(std::min<uint32_t>(value, INT16_MAX));
  };
  return {bounded(left), bounded(top), bounded(width), bounded(height)};
}

bool OwnsPointer(gfx::Point position) {
  if (!IsShown() || IsKeyboardWindowPressed()) return false;
  const gfx::Rect bounds = KeyboardBounds();
  return bounds.Contains(position) && position.X != bounds.X && position.Y != bounds.Y;
}

// Whether the keyboard may see the real mouse now.
EFI_STATUS MouseAccess() {
  if (!IsShown()) return EFI_UNSUPPORTED;
  uint32_t x = 0, y = 0, z = 0;
  gMouseDevice->GetPosition(gMouseDevice, &x, &y, &z);
  return OwnsPointer({static_cast<int32_t>(x), static_cast<int32_t>(y)}) ? EFI_SUCCESS : EFI_NOT_READY;
}

EFI_STATUS KeyboardMouseGetPosition(MOUSE_DEVICE_PROTOCOL*, uint32_t* x, uint32_t* y, uint32_t* z) {
  if (gOnScreenKeyboard == nullptr) return EFI_SUCCESS;
  const EFI_STATUS access = MouseAccess();
  if (!EFI_ERROR(access)) return gMouseDevice->GetPosition(gMouseDevice, x, y, z);
  for (uint32_t* value : {x, y, z}) {
    if (value != nullptr) *value = 0;
  }
  return access;
}

EFI_STATUS KeyboardMouseGetButtons(MOUSE_DEVICE_PROTOCOL*, MOUSE_BUTTON_STATE* state) {
  if (gOnScreenKeyboard == nullptr) return EFI_SUCCESS;
  const EFI_STATUS access = MouseAccess();
  if (!EFI_ERROR(access)) return gMouseDevice->GetButtonState(gMouseDevice, state);
  if (state != nullptr) *state = MOUSE_BUTTON_NONE;
  return access;
}

EFI_STATUS KeyboardQueryMode(EFI_GRAPHICS_OUTPUT_PROTOCOL*, uint32_t mode, size_t* size,
                             EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info) {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* screen = CFrameBuffer::GetInstance().GetGop();
  return screen->QueryMode(screen, mode, size, info);
}

EFI_STATUS KeyboardSetMode(EFI_GRAPHICS_OUTPUT_PROTOCOL*, uint32_t mode) {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* screen = CFrameBuffer::GetInstance().GetGop();
  return screen->SetMode(screen, mode);
}

// Between a rectangle of the screen, which must lie in the keyboard, and a buffer of just that size.
EFI_STATUS CopyRectangle(uint32_t* buffer, size_t x, size_t y, size_t width, size_t height, bool draws) {
  const gfx::Rect bounds = KeyboardBounds();
  const auto columns = static_cast<size_t>(bounds.Width);
  const auto rows = static_cast<size_t>(bounds.Height);
  // A place left of or above the keyboard wraps around to a huge one.
  x -= static_cast<size_t>(bounds.X);
  y -= static_cast<size_t>(bounds.Y);
  if (x > columns || width > columns - x || y > rows || height > rows - y) return EFI_INVALID_PARAMETER;

  std::optional<gfx::Bitmap> picture = gfx::Bitmap::Create(bounds.Width, bounds.Height);
  if (!picture) return EFI_OUT_OF_RESOURCES;
  const gfx::Bitmap& shown = *HostWindow().GetPicture();
  if (shown.Bounds() == picture->Bounds()) std::ranges::copy(shown.Pixels(), picture->Row(0));
  for (size_t row = 0; row < height; ++row, buffer += width) {
    uint32_t* pixels = picture->Row(static_cast<int32_t>(y + row)) + x;
    std::copy_n(draws ? buffer : pixels, width, draws ? pixels : buffer);
  }
  if (draws) {
    gHostWindowView->SetVisible(true);
    HostWindow().UpdateFromClient(picture->Pixels());
  }
  return EFI_SUCCESS;
}

EFI_STATUS KeyboardBlt(EFI_GRAPHICS_OUTPUT_PROTOCOL*, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer,
                       EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t source_x, size_t source_y,
                       size_t destination_x, size_t destination_y, size_t width, size_t height, size_t) {
  if (!gHostWindowView || HostWindow().GetPicture() == nullptr) return EFI_NOT_FOUND;
  auto* pixels = reinterpret_cast<uint32_t*>(buffer);
  if (operation == EfiBltVideoToBltBuffer)
    return pixels != nullptr ? CopyRectangle(pixels, source_x, source_y, width, height, false)
                             : EFI_INVALID_PARAMETER;
  if (operation != EfiBltBufferToVideo) return EFI_SUCCESS;
  if (pixels != nullptr) return CopyRectangle(pixels, destination_x, destination_y, width, height, true);
  gHostWindowView->SetVisible(false);
  return EFI_SUCCESS;
}

EFI_STATUS ConnectOnScreenKeyboard() {
  if (gOnScreenKeyboard != nullptr) return EFI_SUCCESS;
  auto* keyboard = LocateProtocol<ON_SCREEN_KEYBOARD_PROTOCOL>();
  if (keyboard == nullptr || gMouseDevice == nullptr) return EFI_NOT_FOUND;
  gOnScreenKeyboard = keyboard;
  gKeyboardDrawInterface = {KeyboardQueryMode, KeyboardSetMode, KeyboardBlt,
                            CFrameBuffer::GetInstance().GetGop()->Mode};
  gKeyboardMouse = *gMouseDevice;
  gKeyboardMouse.GetPosition = KeyboardMouseGetPosition;
  gKeyboardMouse.GetButtonState = KeyboardMouseGetButtons;
  keyboard->SetMouse(keyboard, &gKeyboardMouse);
  keyboard->RegisterDrawInterface(keyboard, &gKeyboardDrawInterface, true);
  keyboard->Start(keyboard);
  gHostWindowView = &Create<CHostWindow>(GetPageLayer(), *keyboard).GetView();
  return EFI_SUCCESS;
}

void OnScreenKeyboardShow() {
  gOnScreenKeyboard->Show(gOnScreenKeyboard);
  gHostWindowView->SetVisible(true);
  HostWindow().UpdateFromClient();
  gHostWindowView->BringToFront();
}

}  // namespace

void PutKeyboardAway() {
  if (gOnScreenKeyboard == nullptr) return;
  gOnScreenKeyboard->Hide(gOnScreenKeyboard);
  gHostWindowView->SetVisible(false);
  gKeyboardPinned = gKeyboardShownForField = false;
}

void ShowKeyboardForField(KeyboardLayout layout) {
  if (EFI_ERROR(ConnectOnScreenKeyboard())) return;
  gOnScreenKeyboard->SetMode(gOnScreenKeyboard, static_cast<uint32_t>(layout));
  OnScreenKeyboardShow();
  gKeyboardShownForField = !gKeyboardPinned;
}

void OnScreenKeyboardHide() {
  if (gKeyboardShownForField) PutKeyboardAway();
  if (gOnScreenKeyboard != nullptr) gOnScreenKeyboard->SetMode(gOnScreenKeyboard, kRestingMode);
}

bool IsKeyboardWindowPressed() {
  return gHostWindowView && HostWindow().IsPressed();
}

EFI_STATUS ToggleOnScreenKeyboard() {
  const EFI_STATUS status = ConnectOnScreenKeyboard();
  if (EFI_ERROR(status)) return status;
  if (IsShown()) {
    PutKeyboardAway();
  } else {
    OnScreenKeyboardShow();
    gKeyboardPinned = true;
  }
  return EFI_SUCCESS;
}

void AdaptKeyboardToPage(bool is_dialog) {
  if (is_dialog ? gKeyboardPinned : gKeyboardHiddenForDialog) {
    gKeyboardHiddenForDialog = is_dialog;
    ToggleOnScreenKeyboard();
  } else if (IsShown()) {
    gHostWindowView->BringToFront();
  }
}

bool IsPointerOverOnScreenKeyboard(gfx::Point position) {
  if (gOnScreenKeyboard == nullptr) return false;
  const bool is_over = OwnsPointer(position);
  gOnScreenKeyboard->SetMouse(gOnScreenKeyboard, is_over ? &gKeyboardMouse : nullptr);
  return is_over;
}

void DisconnectOnScreenKeyboard() {
  if (gOnScreenKeyboard == nullptr) return;
  PutKeyboardAway();
  GetPageLayer().RemoveChild(*gHostWindowView.Get());
  gOnScreenKeyboard->Close(gOnScreenKeyboard);
  gOnScreenKeyboard->RegisterDrawInterface(gOnScreenKeyboard, nullptr, false);
  gOnScreenKeyboard = nullptr;
  gKeyboardHiddenForDialog = false;
}
