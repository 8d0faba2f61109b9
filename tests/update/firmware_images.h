// Signed firmware images for the reference board, and a flash chip for them to go into.
#pragma once

#include "tools/capsule/capsule_builder.h"

// Of version 1203. Its updater is the board's, and counts its starts in gUpdaterStarts.
tools::CapsuleContents NewFirmware();
ByteVector SignedCapsule(const tools::CapsuleContents& contents = NewFirmware());

inline int gUpdaterStarts = 0;

// Version 1201, what a new board's flash holds.
ByteVector OldFirmware();

struct TestFlash {
  // Of a new board, with the old firmware in both slots.
  static ByteVector New();

  ByteVector Content = New();
  bool WriteProtected = false;
  // Writes after these many fail, as if the power had gone.
  size_t WritesLeft = SIZE_MAX;
};

TestFlash& AttachFlash();

// Whether the slot that the record puts in force holds this firmware and says so.
bool RunsFirmware(const TestFlash& flash, ByteSpan firmware, std::string_view version);
