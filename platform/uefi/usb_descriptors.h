// Numbers and records of USB 2.0 (chapter 9) and of its class for human interface devices.
#pragma once

#include <cstdint>

inline constexpr uint8_t USB_DIRECTION_IN = 0x80;  // in a request type and in an endpoint address
inline constexpr uint8_t USB_TARGET_DEVICE = 0;
inline constexpr uint8_t USB_TARGET_INTERFACE = 1;
inline constexpr uint8_t USB_REQUEST_GET_DESCRIPTOR = 6;

inline constexpr uint8_t USB_DESCRIPTOR_CONFIGURATION = 2;
inline constexpr uint8_t USB_DESCRIPTOR_INTERFACE = 4;
inline constexpr uint8_t USB_DESCRIPTOR_ENDPOINT = 5;
inline constexpr uint8_t USB_DESCRIPTOR_HID = 0x21;
inline constexpr uint8_t USB_DESCRIPTOR_HID_REPORT = 0x22;

inline constexpr uint8_t USB_ENDPOINT_TYPE_MASK = 3;
inline constexpr uint8_t USB_ENDPOINT_INTERRUPT = 3;

inline constexpr uint8_t USB_CLASS_HID = 3;
inline constexpr uint8_t USB_HID_PROTOCOL_KEYBOARD = 1;

// The descriptors of the interfaces and endpoints follow it.
struct [[gnu::packed]] USB_CONFIGURATION_DESCRIPTOR {
  uint8_t Length;
  uint8_t DescriptorType;
  uint16_t TotalLength;
  uint8_t NumInterfaces;
  uint8_t ConfigurationValue;
  uint8_t Configuration;
  uint8_t Attributes;
  uint8_t MaxPower;
};
static_assert(sizeof(USB_CONFIGURATION_DESCRIPTOR) == 9);

// Follows the descriptor of its interface.
struct [[gnu::packed]] USB_HID_DESCRIPTOR {
  uint8_t Length;
  uint8_t DescriptorType;
  uint16_t BcdHID;
  uint8_t CountryCode;
  uint8_t NumDescriptors;
  uint8_t ReportDescriptorType;
  uint16_t ReportDescriptorLength;
};
static_assert(sizeof(USB_HID_DESCRIPTOR) == 9);
