// The processor's own setup variable has a layout for each of two generations. These handlers of
// HOOK_PREPARE_SETUP_ITEMS keep its value as it was at the start of setup, for the generation in the socket.
#pragma once

#include "platform/support/bytes.h"

struct CpuVariantSettings {
  bool Detected = false;
  ByteVector Value;
};

extern CpuVariantSettings gCpuVariantA;
extern CpuVariantSettings gCpuVariantB;

void DetectCpuVariantAHook();
void DetectCpuVariantBHook();
