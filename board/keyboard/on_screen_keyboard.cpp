#include "board/keyboard/on_screen_keyboard.h"

#include "board/console/keycode_input.h"
#include "board/keyboard/key_caps.h"
#include "platform/protocols/font_files.h"
#include "platform/protocols/mouse_device.h"
#include "platform/protocols/on_screen_keyboard.h"
#include "platform/support/firmware_volume.h"
#include "platform/support/protocols.h"
#include "platform/uefi/graphics_output.h"

namespace board {
namespace {

using Protocol = ON_SCREEN_KEYBOARD_PROTOCOL;

constexpr uint32_t kDigitsMode = 1;
constexpr int32_t kBottomMargin = 4;

// What exists between Start and Close.
struct Keyboard {
  Buffer FontFile;
  std::unique_ptr<gfx::Typeface> Face;
  gfx::Bitmap Picture;
  KeySet Set = KeySet::Letters;
  std::vector<KeyCap> Caps{};
  const KeyCap* Pressed = nullptr;
};

std::optional<Keyboard> gKeyboard;
EFI_GRAPHICS_OUTPUT_PROTOCOL* gScreen;
gfx::Point gPosition;

void Blt(gfx::Pixel* pixels) {
  if (gScreen == nullptr) return;
  gScreen->Blt(gScreen, reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(pixels), EfiBltBufferToVideo, 0, 0,
               static_cast<size_t>(gPosition.X), static_cast<size_t>(gPosition.Y), kKeyboardArea.Width,
               kKeyboardArea.Height, 0);
}

void Present(const Protocol& self) {
  if (self.Visible) Blt(gKeyboard->Picture.Row(0));
}

void Draw(const KeyCap& cap) {
  const bool lit = &cap == gKeyboard->Pressed || (cap.IsShift() && gKeyboard->Set == KeySet::ShiftedLetters);
  DrawKeyCap(gKeyboard->Picture, cap, *gKeyboard->Face, lit);
}

void ChooseKeys(KeySet set) {
  gKeyboard->Set = set;
  gKeyboard->Pressed = nullptr;
  gKeyboard->Caps = LayOutKeys(set);
  for (const KeyCap& cap : gKeyboard->Caps) Draw(cap);
}

// Shift holds for one key.
void Strike(const KeyCap& cap) {
  if (!cap.IsShift()) InjectKey(cap.Key);
  if (gKeyboard->Set == KeySet::ShiftedLetters) return ChooseKeys(KeySet::Letters);
  if (cap.IsShift()) ChooseKeys(KeySet::ShiftedLetters);
}

const KeyCap* CapUnder(MOUSE_DEVICE_PROTOCOL& mouse) {
  uint32_t x = 0, y = 0, z = 0;
  if (EFI_ERROR(mouse.GetPosition(&mouse, &x, &y, &z))) return nullptr;
  const gfx::Point point{static_cast<int32_t>(x) - gPosition.X, static_cast<int32_t>(y) - gPosition.Y};
  const auto cap =
      std::ranges::find_if(gKeyboard->Caps, [&](const KeyCap& each) { return each.Area.Contains(point); });
  return cap != gKeyboard->Caps.end() ? &*cap : nullptr;
}

// The client offers the mouse at each of its polls, which is when the keyboard looks at it. A key is struck
// on release: Enter hides the keyboard, and a button that was still down would then press what lies beneath.
EFI_STATUS SetMouse(Protocol* self, MOUSE_DEVICE_PROTOCOL* mouse) {
  if (!self->Visible) return EFI_SUCCESS;
  MOUSE_BUTTON_STATE buttons = MOUSE_BUTTON_NONE;
  const KeyCap* under =
      mouse != nullptr && !EFI_ERROR(mouse->GetButtonState(mouse, &buttons)) ? CapUnder(*mouse) : nullptr;
  const KeyCap* pressed = buttons == MOUSE_BUTTON_LEFT ? under : nullptr;
  const KeyCap* before = std::exchange(gKeyboard->Pressed, pressed);
  if (pressed == before) return EFI_SUCCESS;
  if (pressed != nullptr) Draw(*pressed);
  if (before != nullptr) Draw(*before);
  if (before != nullptr && before == under) Strike(*before);
  Present(*self);
  return EFI_SUCCESS;
}

EFI_STATUS Start(Protocol*) {
  if (gScreen == nullptr) return EFI_NOT_READY;
  std::optional<Buffer> font = ReadFvRawSection(kRegularFont);
  std::unique_ptr<gfx::Typeface> face = font ? gfx::Typeface::Create(*font) : nullptr;
  std::optional<gfx::Bitmap> picture = gfx::Bitmap::Create(kKeyboardArea.Width, kKeyboardArea.Height);
  if (!face || !picture) return EFI_OUT_OF_RESOURCES;
  gKeyboard.emplace(Keyboard{std::move(*font), std::move(face), std::move(*picture)});
  ChooseKeys(KeySet::Letters);
  const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& mode = *gScreen->Mode->Info;
  gPosition = {
      std::max(static_cast<int32_t>(mode.HorizontalResolution) - kKeyboardArea.Width, 0) / 2,
      std::max(static_cast<int32_t>(mode.VerticalResolution) - kKeyboardArea.Height - kBottomMargin, 0)};
  return EFI_SUCCESS;
}

EFI_STATUS Show(Protocol* self) {
  if (!gKeyboard) return EFI_NOT_STARTED;
  self->Visible = true;
  Present(*self);
  return EFI_SUCCESS;
}

EFI_STATUS Hide(Protocol* self) {
  if (!std::exchange(self->Visible, false)) return EFI_SUCCESS;
  if (const KeyCap* pressed = std::exchange(gKeyboard->Pressed, nullptr)) Draw(*pressed);
  Blt(nullptr);
  return EFI_SUCCESS;
}

EFI_STATUS SetMode(Protocol* self, uint32_t mode) {
  if (!gKeyboard) return EFI_NOT_STARTED;
  const KeySet set = mode == kDigitsMode ? KeySet::Digits : KeySet::Letters;
  if (set == gKeyboard->Set) return EFI_SUCCESS;
  ChooseKeys(set);
  Present(*self);
  return EFI_SUCCESS;
}

EFI_STATUS GetSize(Protocol*, uint32_t* width, uint32_t* height) {
  *width = kKeyboardArea.Width;
  *height = kKeyboardArea.Height;
  return EFI_SUCCESS;
}

EFI_STATUS SetPosition(Protocol*, uint32_t, uint32_t top, uint32_t left) {
  if (std::max(top, left) > INT16_MAX) return EFI_INVALID_PARAMETER;
  gPosition = {static_cast<int32_t>(left), static_cast<int32_t>(top)};
  return EFI_SUCCESS;
}

EFI_STATUS GetPosition(Protocol*, uint32_t, uint32_t* top, uint32_t* left) {
  *top = static_cast<uint32_t>(gPosition.Y);
  *left = static_cast<uint32_t>(gPosition.X);
  return EFI_SUCCESS;
}

EFI_STATUS Close(Protocol* self) {
  Hide(self);
  gKeyboard.reset();
  return EFI_SUCCESS;
}

EFI_STATUS RegisterDrawInterface(Protocol*, EFI_GRAPHICS_OUTPUT_PROTOCOL* screen, BOOLEAN registers) {
  gScreen = registers ? screen : nullptr;
  return EFI_SUCCESS;
}

EFI_STATUS GetFrame(Protocol*, uint32_t** pixels) {
  if (!gKeyboard) return EFI_NOT_STARTED;
  std::ranges::copy(gKeyboard->Picture.Pixels(), *pixels);
  return EFI_SUCCESS;
}

Protocol gProtocol{.Start = Start,
                   .Show = Show,
                   .Hide = Hide,
                   .SetMode = SetMode,
                   .GetSize = GetSize,
                   .SetPosition = SetPosition,
                   .GetPosition = GetPosition,
                   .SetMouse = SetMouse,
                   .Close = Close,
                   .RegisterDrawInterface = RegisterDrawInterface,
                   .GetFrame = GetFrame};

}  // namespace

void InstallOnScreenKeyboard() {
  InstallProtocolOnNewHandle(gProtocol);
}

}  // namespace board
