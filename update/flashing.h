// From an image in memory to the reset: what the roads from a drive, a capsule and the Internet share.
#pragma once

#include <functional>

#include "generated/strings.h"
#include "platform/protocols/flash_update.h"
#include "platform/support/pool.h"

// Starts the image's updater and has it check the image. Null, after telling the user why, when it is
// refused; `not_firmware` is what a file that is no firmware image at all is called.
FLASH_UPDATE_PROTOCOL* AcceptBiosImage(ByteSpan image, EFI_STRING_ID not_firmware = STR_NOT_A_UEFI_BIOS);

// Shows what the image is, asks, and writes it. Returns only when the user declines or the write fails.
void ConfirmAndFlash(FLASH_UPDATE_PROTOCOL& updater, ByteSpan image, const std::u16string& preamble = {});

// The road from a drive, from the user's choice on.
void UpdateFromFile(const std::function<std::optional<Buffer>()>& read_file);

// Without a question, in the flash-update boot mode. Returns only when that fails.
void RunCapsuleUpdate();
