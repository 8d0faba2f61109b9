// Signed firmware images for the reference board, and a flash chip for them to go into.
#pragma once

#include <functional>

#include "board/update/capsule_format.h"
#include "tools/capsule/capsule_builder.h"

// A firmware volume of that version, of about that many sectors of made-up content.
ByteVector FirmwareVolume(std::string_view version, size_t sectors, uint8_t first_byte);

// Of version 1203. Its updater is the board's, and counts its starts in gUpdaterStarts.
tools::CapsuleContents NewFirmware();
ByteVector SignedCapsule(const tools::CapsuleContents& contents = NewFirmware());

// The next release's image, signed again after `change` had its way with the image's description.
ByteVector ResignedCapsule(const std::function<void(board::CAPSULE_DESCRIPTION&)>& change);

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
