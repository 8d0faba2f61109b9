// Signed firmware images for the reference board, and a flash chip for them to go into.
#pragma once

#include "tools/capsule/capsule_builder.h"

// Of version 1203. Its updater is the board's, and counts its starts in gUpdaterStarts.
tools::CapsuleContents NewFirmware();
ByteVector SignedCapsule(const tools::CapsuleContents& contents = NewFirmware());

inline int gUpdaterStarts = 0;

struct TestFlash {
  ByteVector Content;
  bool WriteProtected = false;
};

TestFlash& AttachFlash();
