/*
 * Runs the file helpers against simulated drives: which volumes are listed and how they are named,
 * and what a write leaves behind when the drive is full or vanishes midway. Volumes are numbered
 * in the order in which the drives are attached, so the paths in each test depend on that order.
 */
#include "gui/setup/files/file_system.h"

#include <gtest/gtest.h>

#include "tests/host/drives.h"
#include "tests/host/handles.h"

TEST(FileSystems, OnlyUsableUsbDisksCountAsUsb) {
  host::Drive::Attach(host::SataPath(0));
  // An optical disc behind a USB path: it is listed as a volume, but UsbVolumesOf leaves it out.
  host::Drive::Attach(AppendDevicePathNode(host::UsbPath(9).Bytes(), MEDIA_DEVICE_PATH, MEDIA_CDROM_DP, {}));
  host::AttachUsbDrive().Removed = true;
  host::AttachUsbDrive();
  const FILE_SYSTEM_LIST all = EnumerateFileSystems();
  ASSERT_EQ(all.size(), 4U);
  EXPECT_EQ(all[0].NameWithSize, u"fs0:\\ [64 MB]");
  EXPECT_EQ(all[2].NameWithSize, u"fs2:\\");
  const FILE_SYSTEM_LIST usb = UsbVolumesOf(all);
  ASSERT_EQ(usb.size(), 1U);
  EXPECT_EQ(usb[0].Name, u"fs3:\\");
  // The USB list counts from 0 again for display, while Name keeps fs3, the volume's real number.
  EXPECT_EQ(usb[0].UsbNameWithSize, u"fs0:\\ [USB 64 MB]");
}

TEST(FileSystems, AWriteLeavesNoOldTailAndAFullDriveFailsIt) {
  host::Drive& drive = host::AttachUsbDrive();
  drive.AddFile(u"\\A.TXT", ByteVector(10, 1));
  // With no space free, two bytes still fit where ten were, but eleven do not.
  drive.FreeBytes = 0;
  const File file = OpenFileOnVolume(EnumerateFileSystems(), u"fs0:\\A.TXT", File::kCreate);
  EXPECT_TRUE(WriteWholeFile(file, ByteVector{2, 2}));
  EXPECT_EQ(drive.FileContent(u"\\A.TXT"), (ByteVector{2, 2}));
  EXPECT_FALSE(WriteWholeFile(file, ByteVector(11)));
  EXPECT_FALSE(OpenFileOnVolume(EnumerateFileSystems(), u"fs1:\\A.TXT"));
}

TEST(FileSystems, AVolumeNumberTooLargeNamesNoVolume) {
  // Both volumes hold the file, so a bad number that fell back to either one would open something.
  host::AttachUsbDrive().AddFile(u"\\A.TXT", ByteVector(1));
  host::AttachUsbDrive().AddFile(u"\\A.TXT", ByteVector(1));
  EXPECT_EQ(ParseVolumeNumber(u"fs12:\\"), 12U);
  EXPECT_EQ(ParseVolumeNumber(u"FS1:\\"), 0U);
  // 2^64 + 1 would wrap round to fs1.
  EXPECT_EQ(ParseVolumeNumber(u"fs18446744073709551617:\\"), SIZE_MAX);
  EXPECT_FALSE(OpenFileOnVolume(EnumerateFileSystems(), u"fs18446744073709551617:\\A.TXT"));
  EXPECT_TRUE(OpenFileOnVolume(EnumerateFileSystems(), u"fs1:\\A.TXT"));
}

// A cut at each change that a replacement makes leaves the old file or the new one, and nothing else, once
// the folder is listed again; the same holds when the name is new.
TEST(FileSystems, AReplacementCutAtAnyChangeLeavesTheOldFileOrTheNew) {
  host::Drive& drive = host::AttachUsbDrive();
  const FILE_SYSTEM_LIST volumes = EnumerateFileSystems();
  const ByteVector old_content(3, 1), new_content(5, 2);
  constexpr std::u16string_view kExtensions[] = {u".CMO"};
  for (const bool replaces : {true, false}) {
    std::vector<std::optional<ByteVector>> outcomes;
    for (size_t cut = 0; outcomes.empty() || drive.Removed; ++cut) {
      drive.Root = std::make_shared<host::DriveEntry>(u"", true);
      if (replaces) drive.AddFile(u"\\DFLT.CMO", old_content);
      drive.Removed = false;
      drive.ChangesBeforeCut = cut;
      const EFI_STATUS status = ReplaceFile(volumes, u"fs0:\\", u"DFLT.CMO", new_content);
      // The drive is plugged in again to see what the cut left. The limit is lifted too, because
      // listing the folder may itself make changes.
      const bool was_cut = std::exchange(drive.Removed, false);
      drive.ChangesBeforeCut = SIZE_MAX;
      EXPECT_EQ(was_cut, EFI_ERROR(status)) << cut;

      // The listing comes before the checks of content and names, since it is what clears away the
      // remains of a cut replacement.
      const DIRECTORY_LISTING listing = ListDirectory(volumes, u"fs0:\\", kExtensions);
      const std::optional<ByteVector> shown = drive.FileContent(u"\\DFLT.CMO");
      EXPECT_EQ(drive.Names().size(), shown ? 1U : 0U) << cut;
      EXPECT_EQ(listing.size(), drive.Names().size()) << cut;
      EXPECT_TRUE(shown == new_content || shown == (replaces ? std::optional(old_content) : std::nullopt))
          << cut;
      outcomes.push_back(shown);
      // Tells the loop whether to go on: it ends after the first replacement that needed no more
      // changes than were allowed.
      drive.Removed = was_cut;
    }
    EXPECT_EQ(outcomes.back(), new_content);
    EXPECT_GT(outcomes.size(), 4U);
  }
  EXPECT_EQ(drive.OpenFiles, 0U);
}
