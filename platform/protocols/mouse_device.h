// The board's mouse: a position on the screen and one button state at a time.
#pragma once

#include "platform/uefi/status.h"

enum MOUSE_BUTTON_STATE : uint32_t {
  MOUSE_BUTTON_NONE = 0,
  MOUSE_BUTTON_RIGHT = 1,
  MOUSE_BUTTON_MIDDLE = 4,
  MOUSE_BUTTON_LEFT = 6,
  MOUSE_WHEEL_UP = 7,
  MOUSE_WHEEL_DOWN = 10,
};

enum MOUSE_MODE : uint32_t { MOUSE_MODE_GRAPHICS = 3 };
enum MOUSE_CURSOR_MODE : uint32_t { MOUSE_CURSOR_HIDDEN = 0, MOUSE_CURSOR_DRAWN_BY_CLIENT = 2 };

struct MOUSE_DEVICE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "C7A7030C-C3D8-45EE-BED9-5D9E76762953"_guid;

  void* Reserved0;
  // Moves on to the next state, which GetPosition and GetButtonState then report.
  EFI_STATUS (*Update)(MOUSE_DEVICE_PROTOCOL* This);
  EFI_STATUS (*SetScreenRange)(MOUSE_DEVICE_PROTOCOL* This, uint32_t Left, uint32_t Top, uint32_t Width,
                               uint32_t Height);
  EFI_STATUS (*Resume)(MOUSE_DEVICE_PROTOCOL* This);
  EFI_STATUS (*Suspend)(MOUSE_DEVICE_PROTOCOL* This);
  void* Reserved5;
  EFI_STATUS (*GetPosition)(MOUSE_DEVICE_PROTOCOL* This, uint32_t* X, uint32_t* Y, uint32_t* Z);
  void* Reserved7;
  // Also starts a mouse that was stopped.
  EFI_STATUS (*SetMode)(MOUSE_DEVICE_PROTOCOL* This, MOUSE_MODE Mode);
  EFI_STATUS (*GetButtonState)(MOUSE_DEVICE_PROTOCOL* This, MOUSE_BUTTON_STATE* State);
  void* Reserved10[2];
  EFI_STATUS (*Stop)(MOUSE_DEVICE_PROTOCOL* This);
  void* Reserved13[3];
  EFI_STATUS (*SetCursorMode)(MOUSE_DEVICE_PROTOCOL* This, MOUSE_CURSOR_MODE Mode);
  // After each pass of the client's event loop, with the client's own device object.
  EFI_STATUS (*EndOfPass)(void* Client);
  void* Reserved18;
  // While this is true, the client puts off slow work that would make the pointer stutter.
  BOOLEAN (*IsBusy)(MOUSE_DEVICE_PROTOCOL* This);
};
static_assert(offsetof(MOUSE_DEVICE_PROTOCOL, GetPosition) == 0x30);
static_assert(offsetof(MOUSE_DEVICE_PROTOCOL, GetButtonState) == 0x48);
static_assert(offsetof(MOUSE_DEVICE_PROTOCOL, Stop) == 0x60);
static_assert(offsetof(MOUSE_DEVICE_PROTOCOL, SetCursorMode) == 0x80);
static_assert(offsetof(MOUSE_DEVICE_PROTOCOL, IsBusy) == 0x98);
