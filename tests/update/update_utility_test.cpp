/*
 * Drives the update page as a user would, with keys and clicks on a simulated board, and then
 * judges the outcome by what the screen shows and by what the flash and the stick hold. A test
 * prepares the flash, the stick and the variables first and starts the board after that, through
 * the method dialog or through a requested boot mode. In the dialog's way the user picks a file
 * and confirms; in the flash-update mode UPDATE.CAP is taken from the stick without a key. Across
 * all of them one rule is tested: firmware that can start must survive whatever fails.
 */
#include <gmock/gmock.h>

#include "board/boot/boot_mode.h"
#include "board/flash/firmware_slots.h"
#include "platform/protocols/boot_flow.h"
#include "platform/protocols/flash_update.h"
#include "platform/support/hob.h"
#include "platform/support/print.h"
#include "platform/support/protocols.h"
#include "tests/host/drives.h"
#include "tests/host/variables.h"
#include "tests/support/reference_board.h"
#include "tests/support/setup_fixture.h"
#include "tests/update/firmware_images.h"

namespace {

using namespace std::chrono_literals;
using host::kEnter;
using testing::ElementsAre;

// Attaches a new flash and an empty stick before the test's body runs, and leaves the start of the
// board to the body, so that files, damage and variables can be in place by then. Both members are
// references to devices that the host side keeps.
class UpdateUtility : public SetupFixture {
 protected:
  static constexpr std::u16string_view kMethodQuestion = u"Please select the BIOS update method.";

  static void OpenMethodDialog() {
    // The request has to be stored before the start, for it is what makes this start open the
    // dialog.
    WriteVariable(kEnterQkUpdateName, kEnterQkUpdateGuid, kVariableStoredBootTime, BytesOf(uint8_t{1}));
    StartPost();
    WaitFor(kMethodQuestion);
  }

  // Leaves the focus on the first row of the stick's root folder.
  static void OpenUtility() {
    OpenMethodDialog();
    host::Press({kEnter, kEnter, kEnter});
  }

  static void StartIn(uint8_t boot_mode) {
    // As with the dialog, the variable must be there before the board starts, which reads the mode
    // from it.
    WriteVariable(board::BOOT_MODE_REQUEST::kName, board::BOOT_MODE_REQUEST::kGuid, kVariableStoredRuntime,
                  BytesOf(boot_mode));
    StartPost();
  }

  // Runs the board until the text is on a page, then 100 ms more before the test sends its next
  // key. A failed assertion here ends this helper and not the test that called it.
  static void WaitFor(std::u16string_view text) {
    ASSERT_TRUE(host::RunUntil([&] { return gShownPageNode && Shows(text); }));
    host::RunFor(100ms);
  }

  // The notice does not come up at every reading, so it is dismissed only where it is shown. On
  // return the file has been read and judged, but nothing is written: it takes one more Enter from
  // the caller to start the update.
  static void ReadHighlightedFile() {
    host::Press(kEnter);
    if (Shows(u"Important Notice")) host::Press(kEnter);
    ASSERT_TRUE(Shows(u"Do you want to read this file?"));
    host::Press(kEnter);
  }

  bool FlashRuns(const tools::CapsuleContents& contents) const {
    return RunsFirmware(flash_, contents.Firmware, contents.Version);
  }
  // Compares the whole chip with a new one, so that a change to a slot or to either copy of the
  // record is noticed.
  bool FlashIsUntouched() const { return flash_.Content == TestFlash::New(); }
  board::FIRMWARE_SLOT_RECORD CopyAt(size_t offset) const {
    return ByteReader(ByteSpan(flash_.Content).subspan(offset)).Read<board::FIRMWARE_SLOT_RECORD>();
  }

  TestFlash& flash_ = AttachFlash();
  host::Drive& stick_ = host::AttachUsbDrive();
};

TEST_F(UpdateUtility, FlashesTheFileOfALateRowInASubfolderAndResetsUnattended) {
  // Fills the folder with 300 other files, so that the capsule's row lies far below those that fit
  // on the screen.
  for (int i = 0; i < 300; ++i) stick_.AddFile(FormatText(u"\\BIOS\\%d.cap", i), BytesOf(i));
  stick_.AddFile(u"\\BIOS\\NEW.CAP", SignedCapsule());
  OpenUtility();
  // The request is used up by this start, so that the next one does not open the utility again.
  EXPECT_EQ(host::VariableBytes(kEnterQkUpdateName, kEnterQkUpdateGuid), ByteVector{0});
  // The first Enter opens the folder with the focus on the row of its parent, and the second goes
  // back up by that row. The folder is then opened again, and End jumps to the last file.
  host::Press({kEnter, kEnter});
  EXPECT_FALSE(Shows(u"File Path: fs0:\\BIOS"));
  host::Press({kEnter, SCAN_END});
  EXPECT_TRUE(Shows(u"File Path: fs0:\\BIOS\\"));
  ReadHighlightedFile();
  EXPECT_TRUE(Shows(u"BIOS information:\n  Model: VYX Q200X-LTD SERIES\n  Ver. 1203\n  Date: 06/30/2019"));
  // Showing the file's model, version and date must not have written anything yet.
  EXPECT_TRUE(FlashIsUntouched());

  host::Press(kEnter);
  WaitFor(u"Update successfully! System will be reset!");
  // No key is pressed here: the reset has to come by itself within 6 seconds.
  EXPECT_EQ(host::RunToEnd(6s), host::FirmwareState::Reset);
  EXPECT_TRUE(FlashRuns(NewFirmware()));
}

// The storage option holds the focus when the dialog opens: it is the choice that Next carries out at once,
// by key or by click.
TEST_F(UpdateUtility, NextByKeyCarriesOutTheMethodThatIsDrawnSelected) {
  OpenMethodDialog();
  // Two tabs lead from the storage option to Next. The selection must stay with the option when
  // the focus leaves it.
  host::Press({u'\t', u'\t', kEnter});
  EXPECT_FALSE(Shows(kMethodQuestion));
  EXPECT_THAT(FocusedText(), testing::StartsWith("fs0:"));
}

TEST_F(UpdateUtility, NextByClickCarriesOutTheMethodThatIsDrawnSelected) {
  OpenMethodDialog();
  ClickText(u"Next");
  host::RunFor(100ms);
  EXPECT_FALSE(Shows(kMethodQuestion));
  EXPECT_THAT(FocusedText(), testing::StartsWith("fs0:"));
}

TEST_F(UpdateUtility, TheParentFolderIsOneLevelUp) {
  stick_.AddFile(u"\\A\\B\\NEW.CAP", {});
  OpenUtility();
  host::Press({kEnter, SCAN_DOWN, kEnter});
  ASSERT_TRUE(Shows(u"File Path: fs0:\\A\\B\\"));
  host::Press(kEnter);
  EXPECT_TRUE(Shows(u"File Path: fs0:\\A\\"));
  // The text looked for above is also the beginning of the path that was left, so this line is
  // what proves the move up.
  EXPECT_FALSE(Shows(u"File Path: fs0:\\A\\B"));
}

TEST_F(UpdateUtility, RefusesWhatIsNotThisBoardsSignedFirmware) {
  tools::CapsuleContents other_model = NewFirmware();
  other_model.Model = "OTHER";
  // One byte more in the updater, and the capsule is refused before any updater runs, even though
  // it is signed.
  tools::CapsuleContents changed_updater = NewFirmware();
  changed_updater.Updater.push_back(0);
  ByteVector changed_payload = SignedCapsule();
  // The changed byte lies near the end, past the updater, which therefore still runs and finds the
  // signature broken.
  changed_payload[changed_payload.size() - 1000] ^= 1;
  ByteVector cut_short = SignedCapsule();
  cut_short.resize(cut_short.size() - 1);
  ByteVector appended = SignedCapsule();
  appended.push_back(0);
  // Signed with the board's key, and yet no firmware that would start, or one that says another version.
  tools::CapsuleContents other_version = NewFirmware();
  other_version.Version = "1299";
  // Volume and version carry the same control characters, so they agree with each other. The
  // refusal must come from the characters and not from a mismatch.
  tools::CapsuleContents control_characters = NewFirmware();
  control_characters.Firmware = FirmwareVolume("\x1b[2J", 49, 1);
  control_characters.Version = "\x1b[2J";
  tools::CapsuleContents no_volume = NewFirmware();
  std::ranges::fill(no_volume.Firmware, 0x5A);
  tools::CapsuleContents undated = NewFirmware();
  undated.Date = "\r";
  // Signed again after the change, so that the layout is what gets refused and not the signature.
  const auto header_size = [](uint32_t size) {
    return ResignedCapsule(
        [size](board::CAPSULE_DESCRIPTION& description) { description.Header.Capsule.HeaderSize = size; });
  };
  const ByteVector whole_image_as_firmware = ResignedCapsule([](board::CAPSULE_DESCRIPTION& description) {
    // The size has to grow before the offset is cleared. Offset plus size stays the same, so the
    // range still lies within the image, and a check of its end alone would let it pass.
    description.FirmwareSize += description.FirmwareOffset;
    description.FirmwareOffset = 0;
  });

  constexpr std::u16string_view kNotProper = u"Selected file is not a proper BIOS!";
  constexpr const char* kLayout = "The image is not laid out for this board.";
  constexpr const char* kNoVolume = "The image's firmware volume is damaged.";
  // `Reason` also tells how far the image gets: null means refused before its updater is started,
  // a text means that the updater ran once and left this error.
  const struct {
    ByteVector File;
    std::u16string_view Message;
    // The updater's, where the image's own one runs.
    const char* Reason;
  } cases[] = {
      {ByteVector(10000, 0x5A), u"Selected file is not a UEFI BIOS!", nullptr},
      {{}, u"Reading failed!", nullptr},
      {SignedCapsule(changed_updater), kNotProper, nullptr},
      {cut_short, kNotProper, nullptr},
      {appended, kNotProper, nullptr},
      {SignedCapsule(other_model), kNotProper, "The image is for another model."},
      {changed_payload, kNotProper, "The image's signature is not valid."},
      {whole_image_as_firmware, kNotProper, kLayout},
      {header_size(0), kNotProper, kLayout},
      {header_size(28), kNotProper, kLayout},
      {header_size(UINT32_MAX), kNotProper, kLayout},
      {SignedCapsule(other_version), kNotProper, "The image names another version than its firmware."},
      {SignedCapsule(control_characters), kNotProper, kNoVolume},
      {SignedCapsule(no_volume), kNotProper, kNoVolume},
      {SignedCapsule(undated), kNotProper, "The image's date is not valid."},
  };
  // The file must exist before the utility lists the folder. Each case then replaces it under the
  // same name, and the highlighted row stays good for all of them.
  stick_.AddFile(u"\\IMAGE.CAP", {});
  OpenUtility();
  for (const auto& [file, message, reason] : cases) {
    stick_.AddFile(u"\\IMAGE.CAP", file);
    // Set back for each case, since the count below is for this one reading.
    gUpdaterStarts = 0;
    ReadHighlightedFile();
    EXPECT_TRUE(Shows(message)) << reason;
    EXPECT_EQ(gUpdaterStarts, reason != nullptr ? 1 : 0);
    if (reason != nullptr) EXPECT_STREQ(LocateProtocol<FLASH_UPDATE_PROTOCOL>()->Info->ErrorText, reason);
    // Closes the message, so that the focus is on the file again for the next case.
    host::Press(kEnter);
  }
  EXPECT_TRUE(FlashIsUntouched());
  EXPECT_EQ(stick_.OpenFiles, 0U);
}

TEST_F(UpdateUtility, AFailedWriteSaysWhyAndTheUserCanLeave) {
  flash_.WriteProtected = true;
  stick_.AddFile(u"\\NEW.CAP", SignedCapsule());
  OpenUtility();
  ReadHighlightedFile();
  host::Press(kEnter);
  EXPECT_TRUE(Shows(u"BIOS update failed!") && Shows(u"The flash chip cannot be written."));
  // An update that the user chose from the dialog can be left without a reset, even after it
  // failed.
  host::Press({kEnter, SCAN_ESC, kEnter});
  EXPECT_EQ(host::State(), host::FirmwareState::Running);
  EXPECT_FALSE(Shows(u"File Path"));
}

// The firmware of 50 sectors goes out in 4 blocks, and the record after them.
TEST_F(UpdateUtility, AWriteThatStopsPartWayLeavesTheRunningFirmwareInForce) {
  stick_.AddFile(u"\\NEW.CAP", SignedCapsule());
  OpenUtility();
  // Stops before the first block, half way through, and after the whole firmware but before the
  // record. In the last case the new firmware is complete in its slot and still must not be in
  // force: the record's write is what switches over.
  for (const size_t writes : {0, 2, 4}) {
    flash_.WritesLeft = writes;
    ReadHighlightedFile();
    host::Press(kEnter);
    EXPECT_TRUE(Shows(u"BIOS update failed!") && Shows(u"The flash chip cannot be written.")) << writes;
    EXPECT_TRUE(RunsFirmware(flash_, OldFirmware(), "1201")) << writes;
    host::Press(kEnter);
  }
  // The same session tries again with writes unlimited, so a failed attempt must leave nothing
  // behind that hinders the next.
  flash_.WritesLeft = SIZE_MAX;
  ReadHighlightedFile();
  host::Press(kEnter);
  WaitFor(u"Update successfully! System will be reset!");
  EXPECT_TRUE(FlashRuns(NewFirmware()));
  // The firmware that ran until now is the fallback.
  EXPECT_TRUE(SameBytes(ByteSpan(flash_.Content).subspan(board::kSlotOffsets[0], OldFirmware().size()),
                        OldFirmware()));
}

TEST_F(UpdateUtility, TabGoesRoundAsThePageReadsAndShiftTabBack) {
  OpenUtility();
  // A row of the file list reads as empty text here, which is why the round begins and ends with
  // "".
  std::vector<std::string> visited{FocusedText()};
  for (int presses = 0; presses < 4; ++presses) {
    host::Press(CHAR_TAB);
    visited.push_back(FocusedText());
  }
  // From the files: Exit at the foot, the Internet button at the top of the left column, the drives under it.
  EXPECT_THAT(visited, ElementsAre("", "Exit", "Internet (Offline)", "fs0:\\ [64 MB]", ""));
  host::Press(host::Key(CHAR_TAB, EFI_LEFT_SHIFT_PRESSED));
  EXPECT_EQ(FocusedText(), "fs0:\\ [64 MB]");
}

TEST_F(UpdateUtility, ABoardThatOffersTheInternetOtherwiseNamesItsButtonOnlyWhenConnected) {
  // The board is started once so that its settings exist to be read. One field is changed and the
  // whole record written back before the utility opens.
  StartBoard();
  auto board = *ReadRecordVariable<SI_BOARD_ITEM_CONTROL>();
  board.InternetUpdateEnabled = 2;
  UpdateRecordVariable(board);
  OpenUtility();
  EXPECT_TRUE(Shows(u"File Path: fs0:\\"));
  EXPECT_FALSE(Shows(u"Internet ("));
}

TEST_F(UpdateUtility, AWrappedCapsuleIsFlashedWithoutAKey) {
  // The outer header gives its own size, 28 bytes, and leaves its flags and image size at 0. The
  // signed capsule follows directly behind it.
  const EFI_CAPSULE_HEADER wrapper{UPDATE_CAPSULE_GUID_VARIABLE{}.Value, sizeof(wrapper)};
  stick_.AddFile(u"\\UPDATE.CAP", ByteWriter().Write(wrapper).Bytes(SignedCapsule()).View());
  StartIn(BOOT_ON_FLASH_UPDATE);
  EXPECT_EQ(host::RunToEnd(), host::FirmwareState::Reset);
  EXPECT_TRUE(FlashRuns(NewFirmware()));
}

// The loader has fallen back to the second slot, and the record still names the first.
TEST_F(UpdateUtility, AnUpdateAfterAFallbackKeepsTheFirmwareThatRuns) {
  // Slot 0 no longer matches its checksum, so the board runs from slot 1. An update that picked
  // its target by the record, which names slot 0, would overwrite slot 1 and with it the firmware
  // that runs.
  flash_.Content[board::kSlotOffsets[0] + 5000] ^= 1;
  stick_.AddFile(u"\\UPDATE.CAP", SignedCapsule());
  StartIn(BOOT_ON_FLASH_UPDATE);
  ASSERT_EQ(host::RunToEnd(), host::FirmwareState::Reset);
  EXPECT_TRUE(FlashRuns(NewFirmware()));
  EXPECT_TRUE(SameBytes(ByteSpan(flash_.Content).subspan(board::kSlotOffsets[1], OldFirmware().size()),
                        OldFirmware()));
}

TEST_F(UpdateUtility, ARecordTornByACutLeavesTheOlderCopyInForce) {
  stick_.AddFile(u"\\UPDATE.CAP", SignedCapsule());
  StartIn(BOOT_ON_FLASH_UPDATE);
  ASSERT_EQ(host::RunToEnd(), host::FirmwareState::Reset);
  const auto flash = board::FlashChip::Find();
  const auto written = board::ReadSlotRecord(*flash);
  ASSERT_TRUE(written && written->Active == 1);

  // Damages the copy that the update wrote last, as a cut in the middle of that write would. The
  // one before it has the next lower sequence number and still names the old firmware.
  flash_.Content[board::RecordCopyOffset(written->Sequence) +
                 offsetof(board::FIRMWARE_SLOT_RECORD, Checksum)] ^= 1;
  const auto older = board::ReadSlotRecord(*flash);
  ASSERT_TRUE(older);
  EXPECT_EQ(older->Sequence, written->Sequence - 1);
  EXPECT_TRUE(RunsFirmware(flash_, OldFirmware(), "1201"));
}

// The loader started a slot that it found whole, for neither copy of the record held.
TEST_F(UpdateUtility, AnUpdateWithoutARecordWritesBothCopies) {
  // Clears the whole sector of each copy, so that the update has no earlier record to build on.
  for (const size_t offset : board::kRecordCopyOffsets)
    std::fill_n(flash_.Content.begin() + static_cast<ptrdiff_t>(offset), board::kFlashSectorSize, 0);
  stick_.AddFile(u"\\UPDATE.CAP", SignedCapsule());
  StartIn(BOOT_ON_FLASH_UPDATE);
  ASSERT_EQ(host::RunToEnd(), host::FirmwareState::Reset);
  EXPECT_TRUE(FlashRuns(NewFirmware()));
  const auto first = CopyAt(board::kRecordCopyOffsets[0]);
  const auto second = CopyAt(board::kRecordCopyOffsets[1]);
  EXPECT_TRUE(board::DescribesPossibleSlots(first) && board::DescribesPossibleSlots(second));
  EXPECT_EQ(first.Checksum, board::FlashChecksum(board::ChecksummedBytes(first)));
  // The first 8 bytes are left out of the comparison. The sequence numbers, which have to differ
  // by one, are compared on their own below.
  EXPECT_TRUE(SameBytes(board::ChecksummedBytes(first).subspan(sizeof(uint64_t)),
                        board::ChecksummedBytes(second).subspan(sizeof(uint64_t))));
  EXPECT_EQ(first.Sequence, second.Sequence + 1);
  // The firmware that ran stays the fallback.
  EXPECT_EQ(first.Slots[0].Length, OldFirmware().size());
}

TEST_F(UpdateUtility, AnUpdateAcrossTheWrapOfTheSequencePutsTheNewFirmwareInForce) {
  // Puts the last two numbers before the wrap in the two copies. Neighbouring numbers go to
  // different places, so neither overwrites the other. The update then has to count from
  // 0xFFFFFFFF to 0, and 0 has to win over it.
  for (const uint32_t sequence : {UINT32_MAX - 1, UINT32_MAX}) {
    auto record = CopyAt(board::RecordCopyOffset(1));
    record.Sequence = sequence;
    // Must follow the change of the sequence number, or the copy would not hold.
    record.Checksum = board::FlashChecksum(board::ChecksummedBytes(record));
    CopyBytes(MutableByteSpan(flash_.Content).subspan(board::RecordCopyOffset(sequence)), BytesOf(record));
  }
  stick_.AddFile(u"\\UPDATE.CAP", SignedCapsule());
  StartIn(BOOT_ON_FLASH_UPDATE);
  ASSERT_EQ(host::RunToEnd(), host::FirmwareState::Reset);
  EXPECT_TRUE(FlashRuns(NewFirmware()));
  EXPECT_EQ(CopyAt(board::RecordCopyOffset(0)).Sequence, 0U);
}

TEST_F(UpdateUtility, ATruncatedCapsuleFailsAndLeavingResets) {
  stick_.AddFile(u"\\UPDATE.CAP", ByteSpan(SignedCapsule()).first(20000));
  StartIn(BOOT_ON_FLASH_UPDATE);
  WaitFor(u"Update failed!");
  host::Press({kEnter, SCAN_ESC, kEnter});
  // In this boot mode leaving the page resets the board even though nothing was flashed, unlike a
  // session opened from the dialog.
  EXPECT_EQ(host::State(), host::FirmwareState::Reset);
  EXPECT_TRUE(FlashIsUntouched());
}

TEST_F(UpdateUtility, RecoveryOpensThePageAndLeavingResets) {
  // Recovery waits for the user instead of flashing by itself, and it too ends in a reset when the
  // page is left.
  StartIn(BOOT_IN_RECOVERY_MODE);
  WaitFor(u"VEMO VA Roviv 3 Utility");
  host::Press({SCAN_ESC, kEnter});
  EXPECT_EQ(host::State(), host::FirmwareState::Reset);
}

}  // namespace
