#include "gui/setup/files/file_system.h"

#include <gtest/gtest.h>

#include "tests/host/drives.h"
#include "tests/host/handles.h"

TEST(FileSystems, OnlyUsableUsbDisksCountAsUsb) {
  host::Drive::Attach(host::SataPath(0));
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
  EXPECT_EQ(usb[0].UsbNameWithSize, u"fs0:\\ [USB 64 MB]");
}

TEST(FileSystems, AWriteLeavesNoOldTailAndAFullDriveFailsIt) {
  host::Drive& drive = host::AttachUsbDrive();
  drive.AddFile(u"\\A.TXT", ByteVector(10, 1));
  drive.FreeBytes = 0;
  const File file = OpenFileOnVolume(EnumerateFileSystems(), u"fs0:\\A.TXT", File::kCreate);
  EXPECT_TRUE(WriteWholeFile(file, ByteVector{2, 2}));
  EXPECT_EQ(drive.FileContent(u"\\A.TXT"), (ByteVector{2, 2}));
  EXPECT_FALSE(WriteWholeFile(file, ByteVector(11)));
  EXPECT_FALSE(OpenFileOnVolume(EnumerateFileSystems(), u"fs1:\\A.TXT"));
}

TEST(FileSystems, AVolumeNumberTooLargeNamesNoVolume) {
  host::AttachUsbDrive().AddFile(u"\\A.TXT", ByteVector(1));
  host::AttachUsbDrive().AddFile(u"\\A.TXT", ByteVector(1));
  EXPECT_EQ(ParseVolumeNumber(u"fs12:\\"), 12U);
  EXPECT_EQ(ParseVolumeNumber(u"FS1:\\"), 0U);
  // 2^64 + 1 would wrap round to fs1.
  EXPECT_EQ(ParseVolumeNumber(u"fs18446744073709551617:\\"), SIZE_MAX);
  EXPECT_FALSE(OpenFileOnVolume(EnumerateFileSystems(), u"fs18446744073709551617:\\A.TXT"));
  EXPECT_TRUE(OpenFileOnVolume(EnumerateFileSystems(), u"fs1:\\A.TXT"));
}
