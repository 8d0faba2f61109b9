#include <gmock/gmock.h>

#include "board/boot/boot_options.h"
#include "board/legacy/legacy_bios.h"
#include "generated/board_variables.h"
#include "platform/support/disks.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"
#include "post/boot/boot_options.h"
#include "post/boot/launch.h"
#include "tests/host/drive_devices.h"
#include "tests/host/handles.h"
#include "tests/host/machine.h"
#include "tests/host/processor.h"
#include "tests/host/variables.h"
#include "tests/support/boot_targets.h"
#include "tests/support/reference_board.h"

namespace {

using namespace testing;

LoadOption StoredOption(uint16_t number) {
  return ParseLoadOption(host::VariableBytes(BootOptionVariableName(number).c_str())).value_or(LoadOption{});
}

TEST(BoardBootOptionsTest, FollowsTheDevicesAndKeepsTheUsersOrder) {
  constexpr uint32_t kApplication = 0x100;
  const DevicePath menu =
      AppendDevicePathNode({}, MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_FILE_DP, BytesOf(EFI_GUID{}));
  StoreBootOption(0, {LOAD_OPTION_ACTIVE | kApplication, u"Menu", ToVector(menu.Bytes()), {}});
  AddBootTarget(2);
  StoreBootOrder({0, 2});
  host::Drive& stick = host::AttachUsbDrive();
  PutLoader(stick, kRemovableMediaBootFile);
  PutLoader(AttachPartitionedDisk(host::SataPath(0), 7), kRemovableMediaBootFile);
  host::AttachUsbDrive();

  board::UpdateBootOptions();
  EXPECT_THAT(ReadBootOrder(), ElementsAre(2, 1, 3));
  EXPECT_THAT(host::VariableBytes(u"Boot0000"), IsEmpty());
  EXPECT_EQ(StoredOption(1).FilePathList.front(), MEDIA_DEVICE_PATH);
  EXPECT_EQ(StoredOption(3).FilePathList, ToVector(DevicePathOfHandle(stick.Handle)));

  StoreBootOrder({3, 1, 2});
  host::VariableWrites().clear();
  board::UpdateBootOptions();
  EXPECT_THAT(host::VariableWrites(), IsEmpty());

  stick.Removed = true;
  board::UpdateBootOptions();
  EXPECT_THAT(ReadBootOrder(), ElementsAre(1, 2));
  EXPECT_THAT(host::VariableBytes(u"Boot0003"), IsEmpty());
}

// A start that connected only what its first option needs cannot tell a stick that is gone from one that it
// left alone.
TEST(BoardBootOptionsTest, APartialConnectionRemovesNoOption) {
  host::Drive& stick = host::AttachUsbDrive();
  PutLoader(stick, kRemovableMediaBootFile);
  board::UpdateBootOptions();
  stick.Removed = true;
  board::UpdateBootOptions(false);
  EXPECT_THAT(ReadBootOrder(), ElementsAre(1));
  EXPECT_THAT(host::VariableBytes(u"Boot0001"), Not(IsEmpty()));
}

TEST(BoardBootOptionsTest, TheFirstBootTargetAndWhetherItsVolumeIsThere) {
  EXPECT_EQ(board::FirstBootTarget(), std::nullopt);
  const DevicePath menu =
      AppendDevicePathNode({}, MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_FILE_DP, BytesOf(EFI_GUID{}));
  StoreBootOption(0, {LOAD_OPTION_ACTIVE | 0x100, u"Menu", ToVector(menu.Bytes()), {}});
  const DevicePath elsewhere = AppendDevicePath(
      host::PciPath(9).Bytes(), CreateFileDevicePath(nullptr, kRemovableMediaBootFile).Bytes());
  StoreBootOption(5, {0, u"Switched off", ToVector(PartitionPath(3).Bytes()), {}});
  StoreBootOption(6, {LOAD_OPTION_ACTIVE, u"Gone", ToVector(elsewhere.Bytes()), {}});
  PutLoader(AttachPartitionedDisk(host::SataPath(0), 7), kRemovableMediaBootFile);
  host::Drive& stick = host::AttachUsbDrive();
  PutLoader(stick, kRemovableMediaBootFile);
  StoreBootOption(8, {LOAD_OPTION_ACTIVE, u"UEFI OS", ToVector(PartitionPath(7).Bytes()), {}});
  StoreBootOption(9, {LOAD_OPTION_ACTIVE, u"Stick", ToVector(DevicePathOfHandle(stick.Handle)), {}});
  // As the platform names a drive that it found: the whole disk, whose partitions hold the file systems.
  StoreBootOption(10, {LOAD_OPTION_ACTIVE, u"UEFI Disk", ToVector(host::SataPath(0).Bytes()), {}});

  const struct {
    std::vector<uint16_t> Order;
    std::optional<uint16_t> Next;
    std::optional<DevicePath> Target;
    bool Connected;
  } cases[] = {
      {{0, 5, 8}, {}, PartitionPath(7), true},
      {{9, 8}, {}, DevicePath(DevicePathOfHandle(stick.Handle)), true},
      {{8}, 9, DevicePath(DevicePathOfHandle(stick.Handle)), true},
      {{6, 8}, {}, elsewhere, false},
      {{8}, 0, std::nullopt, false},
      {{10, 8}, {}, host::SataPath(0), true},
  };
  for (const auto& [order, next, target, connected] : cases) {
    StoreBootOrder(order);
    DeleteVariable(u"BootNext", EFI_GLOBAL_VARIABLE);
    if (next) WriteVariable(u"BootNext", EFI_GLOBAL_VARIABLE, kVariableStoredRuntime, BytesOf(*next));
    const auto found = board::FirstBootTarget();
    EXPECT_EQ(found, target) << order.front();
    if (found) EXPECT_EQ(board::IsBootTargetConnected(*found), connected) << order.front();
  }
}

// An option made by firmware that could not name the stick is renamed, and keeps the user's switch.
TEST(BoardBootOptionsTest, AStickIsNamedByItsProduct) {
  host::Drive& stick = host::AttachUsbStick(u"QEMU USB HARDDRIVE");
  PutLoader(stick, kRemovableMediaBootFile);
  board::UpdateBootOptions();
  LoadOption option = StoredOption(1);
  EXPECT_EQ(option.Description, u"UEFI: QEMU USB HARDDRIVE");

  option.Description = u"UEFI: ";
  option.Attributes = 0;
  StoreBootOption(1, option);
  board::UpdateBootOptions();
  EXPECT_EQ(StoredOption(1).Description, u"UEFI: QEMU USB HARDDRIVE");
  EXPECT_EQ(StoredOption(1).Attributes, 0u);
  EXPECT_THAT(ReadBootOrder(), ElementsAre(1));
}

TEST(BoardBootOptionsTest, CopiesOfADiskGetFullPaths) {
  for (const uint16_t port : {0, 1})
    PutLoader(AttachPartitionedDisk(host::SataPath(port), 7), kRemovableMediaBootFile);
  board::UpdateBootOptions();
  EXPECT_EQ(StoredOption(2).FilePathList, ToVector(PartitionPath(7, host::SataPath(1)).Bytes()));
}

TEST(BoardBootOptionsTest, TheLegacyModuleOffersTheDisksOnceItIsSwitchedOn) {
  for (const uint16_t port : {0, 1})
    DescribeSataDrive(host::Drive::Attach(host::SataPath(port)).Handle, port, u"SSD");
  StartDriver();
  board::InstallLegacyBios();
  EXPECT_THAT(board::ListLegacyBootGroups(), IsEmpty());

  auto setup = *ReadRecordVariable<SETUP_VARIABLE>();
  setup.CsmLaunch = AutoSwitchOption::Enabled;
  UpdateRecordVariable(setup);
  board::InstallLegacyBios();
  board::UpdateBootOptions();
  LoadBootOptions();
  EXPECT_TRUE(GetBootOptionName(*FindBootOption(1)).starts_with(u"SSD  (64MB)"));
  LaunchBootListEntry(1, BootListOrder::BootOrder);
  EXPECT_THAT(host::DebugLog(), HasSubstr("legacy boot: priorities 1 0"));
}

}  // namespace
