// Another driver's on-screen keyboard. It draws through the interface that it is given, reads the mouse that
// it is given, and sends its keys through the console. Positions and sizes are screen pixels.
#pragma once

#include "platform/uefi/base.h"

struct EFI_GRAPHICS_OUTPUT_PROTOCOL;
struct MOUSE_DEVICE_PROTOCOL;

struct ON_SCREEN_KEYBOARD_PROTOCOL {
  static constexpr EFI_GUID kGuid = "96FD60F3-0BC8-4A11-84F1-2EB1CB5BA5A3"_guid;
  using Self = ON_SCREEN_KEYBOARD_PROTOCOL;

  EFI_STATUS (*Start)(Self* This);
  void* Reserved1[2];
  EFI_STATUS (*Show)(Self* This);
  EFI_STATUS (*Hide)(Self* This);
  void* Reserved2[2];
  EFI_STATUS (*SetMode)(Self* This, uint32_t Mode);
  EFI_STATUS (*GetSize)(Self* This, uint32_t* Width, uint32_t* Height);
  EFI_STATUS (*SetPosition)(Self* This, uint32_t Reserved, uint32_t Top, uint32_t Left);
  EFI_STATUS (*GetPosition)(Self* This, uint32_t Reserved, uint32_t* Top, uint32_t* Left);
  // Null gives it none.
  EFI_STATUS (*SetMouse)(Self* This, MOUSE_DEVICE_PROTOCOL* Mouse);
  BOOLEAN Visible;
  EFI_STATUS (*Close)(Self* This);
  EFI_STATUS (*RegisterDrawInterface)(Self* This, EFI_GRAPHICS_OUTPUT_PROTOCOL* Interface, BOOLEAN Register);
  void* Reserved3;
  // Fills the caller's buffer of width x height pixels.
  EFI_STATUS (*GetFrame)(Self* This, uint32_t** Pixels);
};
static_assert(offsetof(ON_SCREEN_KEYBOARD_PROTOCOL, SetMode) == 0x38 &&
              offsetof(ON_SCREEN_KEYBOARD_PROTOCOL, Visible) == 0x60 &&
              offsetof(ON_SCREEN_KEYBOARD_PROTOCOL, GetFrame) == 0x80);
