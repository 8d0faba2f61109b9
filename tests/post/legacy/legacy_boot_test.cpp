#include <gmock/gmock.h>

#include "engine/variables/variable_cache.h"
#include "generated/board_variables.h"
#include "platform/support/legacy_group.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"
#include "platform/uefi/legacy_bios.h"
#include "post/boot/boot_options.h"
#include "post/boot/launch.h"
#include "tests/host/handles.h"
#include "tests/host/keyboard.h"
#include "tests/host/machine.h"
#include "tests/host/text_console.h"
#include "tests/host/variables.h"
#include "tests/support/boot_targets.h"
#include "tests/support/reference_board.h"

namespace {

using namespace testing;

using Entries = std::vector<uint16_t>;

// Devices 1 to 3 are hard disks, device 4 is an optical drive.
class LegacyBootTest : public Test {
 protected:
  LegacyBootTest() {
    boots_.clear();
    boot_status_ = EFI_DEVICE_ERROR;
    for (uint16_t i = 0; i < std::size(table_); ++i) {
      table_[i].BootPriority = i == 0 ? BBS_IGNORE_ENTRY : BBS_UNPRIORITIZED_ENTRY;
      table_[i].DeviceType = i < 4 ? BBS_HARDDISK : BBS_CDROM;
      table_[i].Handle = host::NewDeviceHandle(host::UsbPath(i));
    }
    InstallProtocolOnNewHandle(protocol_);
    AddLegacyOption(1, BBS_HARDDISK);
    AddLegacyOption(2, BBS_CDROM);
    StoreBootOrder({1, 2});
    StoreGroups({{BBS_CDROM, {4}}, {BBS_HARDDISK, {2, 0xFF01, 3}}});
    WriteVariable(kDisabledDevsName, kBootManagerGuid, kVariableStoredBootTime, host::UsbPath(1).Bytes());
    StartBoard();
  }

  static void AddLegacyOption(uint16_t number, uint16_t type) {
    const DevicePath path =
        AppendDevicePathNode({}, BBS_DEVICE_PATH, BBS_BBS_DP, ByteWriter().Write(type).Fill(3).View());
    StoreBootOption(number, {LOAD_OPTION_ACTIVE, u"Legacy", ToVector(path.Bytes()), {}});
  }

  static void StoreGroups(std::initializer_list<LegacyGroup> groups, ByteSpan tail = {}) {
    ByteWriter value;
    for (const LegacyGroup& group : groups) value.Bytes(group.Bytes());
    WriteVariable(kLegacyDevOrderName, kLegacyDevOrderGuid, kVariableStoredRuntime, value.Bytes(tail).View());
  }

  static std::vector<Entries> StoredGroups() {
    std::vector<Entries> groups;
    for (const LegacyGroup& group :
         ReadLegacyGroups(host::VariableBytes(kLegacyDevOrderName, kLegacyDevOrderGuid)).Groups)
      groups.push_back(group.Entries);
    return groups;
  }

  static void Load() {
    StartDriver();
    LoadBootOptions();
    LoadVariableCache();
  }

  static void Choose(size_t slot, uint16_t entry) {
    WriteQuestionValue(
        kVariableLegacyDevOrder,
        gCurrentLegacyGroupOption->GroupOffset + sizeof(LEGACY_DEV_ORDER_GROUP) + slot * sizeof(uint16_t),
        BytesOf(entry));
  }

  static inline BBS_TABLE table_[5];
  // The priorities of devices 1 to 4 at each boot.
  static inline std::vector<Entries> boots_;
  static inline EFI_STATUS boot_status_ = EFI_DEVICE_ERROR;
  static inline EFI_LEGACY_BIOS_PROTOCOL protocol_{
      .LegacyBoot =
          [](EFI_LEGACY_BIOS_PROTOCOL*, const EFI_DEVICE_PATH_PROTOCOL*, uint32_t, void*) {
            boots_.push_back({table_[1].BootPriority, table_[2].BootPriority, table_[3].BootPriority,
                              table_[4].BootPriority});
            return boot_status_;
          },
      .GetBbsInfo =
          [](EFI_LEGACY_BIOS_PROTOCOL*, uint16_t*, HDD_INFO**, uint16_t* count, BBS_TABLE** devices) {
            *count = std::size(table_);
            *devices = table_;
            return EFI_SUCCESS;
          }};
};

TEST_F(LegacyBootTest, RanksTheEnabledDevicesAndTriesOncePerMember) {
  Load();
  EXPECT_THAT(StoredGroups(), ElementsAre(Entries{2, 3, 0xFF01}, Entries{4}));
  EXPECT_EQ(CountBootListEntries(), 4);
  EXPECT_EQ(GetBootOptionName(*FindBootOption(1)), u"USB 2 HDD");
  BootOptionByNumber(1, ReadBootOrder());
  EXPECT_THAT(boots_, AllOf(SizeIs(3), Each(Entries{BBS_DO_NOT_BOOT_FROM, 0, 1, 2})));
}

TEST_F(LegacyBootTest, AChosenDeviceGoesFirst) {
  Load();
  LaunchBootListEntry(1, BootListOrder::BootOrder);
  EXPECT_EQ(boots_.front(), (Entries{BBS_DO_NOT_BOOT_FROM, 1, 0, 2}));
}

TEST_F(LegacyBootTest, DropsWhatNoLongerHolds) {
  DeleteVariable(kDisabledDevsName, kBootManagerGuid);
  StoreGroups({{BBS_HARDDISK, {2, 0xFF01, 200}}});
  Load();
  EXPECT_THAT(StoredGroups(), ElementsAre(Entries{2, 1}));
  EXPECT_THAT(ReadBootOrder(), ElementsAre(1));
}

TEST_F(LegacyBootTest, AMissingOrDamagedDeviceOrderLeavesBothOrdersAlone) {
  StoreGroups({});
  Load();
  EXPECT_THAT(ReadBootOrder(), ElementsAre(1, 2));

  // The second length is below the value's size, but leads beyond its end.
  StoreGroups({{BBS_HARDDISK, {2, 0xFF01, 3}}}, BytesOf(LEGACY_DEV_ORDER_GROUP{BBS_CDROM, 8}));
  LoadBootOptions();
  EXPECT_THAT(ReadBootOrder(), ElementsAre(1, 2));
  EXPECT_THAT(StoredGroups(), ElementsAre(Entries{2, 0xFF01, 3}));
}

TEST_F(LegacyBootTest, EditsAreSavedInTheOrderOfTheOptions) {
  Load();
  SelectLegacyGroupOption(0);
  Choose(2, 1);
  Choose(0, 1);
  Choose(1, gNextFreeBootOptionNumber);
  WriteQuestionValue(kVariableBootOrder, 0, BytesOf(uint16_t{2}));
  ASSERT_EQ(SaveSetupVariables(), EFI_SUCCESS);
  EXPECT_THAT(StoredGroups(), ElementsAre(Entries{4}, Entries{1, 2, 0xFF03}));
  EXPECT_EQ(host::VariableBytes(kDisabledDevsName, kBootManagerGuid), ToVector(host::UsbPath(3).Bytes()));

  Choose(0, gNextFreeBootOptionNumber);
  Choose(0, gNextFreeBootOptionNumber);
  EXPECT_EQ(GetBootOptionName(*FindBootOption(1)), u"Disabled in BBS Order");
  EXPECT_EQ(DeleteBootOption(1), EFI_UNSUPPORTED);
}

TEST_F(LegacyBootTest, EachRefusalGetsItsOwnRedBox) {
  boot_status_ = EFI_SECURITY_VIOLATION;
  StoreBootTimeout(0);
  AddBootTarget(3);
  StartPost();
  for (const size_t boots : {1, 4}) {
    ASSERT_TRUE(host::RunUntil([boots] {
      return boots_.size() == boots && host::ConsoleShows(u"Secure Boot Violation");
    })) << host::ConsoleDump();
    EXPECT_EQ(host::ConsoleAttribute(*host::FindOnConsole(u"Secure Boot Violation")), 0x4F);
    host::QueueKey(host::kEnter);
  }
  host::RunToEnd();
  EXPECT_THAT(StartedOptions(), ElementsAre(3));
}

TEST_F(LegacyBootTest, DefaultGroupsAreSortedToFollowTheOptions) {
  Load();
  ByteVector defaults = ByteWriter()
                            .Bytes(LegacyGroup{BBS_CDROM, {4}}.Bytes())
                            .Bytes(LegacyGroup{BBS_HARDDISK, {1, 2, 3}}.Bytes())
                            .Take();
  ASSERT_EQ(SortLegacyDevOrderByBootOrder(defaults), EFI_SUCCESS);
  ReplaceCachedVariable(kVariableLegacyDevOrder, defaults);
  ASSERT_EQ(SaveSetupVariables(), EFI_SUCCESS);
  EXPECT_THAT(StoredGroups(), ElementsAre(Entries{1, 2, 3}, Entries{4}));
  EXPECT_THAT(host::VariableBytes(kDisabledDevsName, kBootManagerGuid), IsEmpty());
}

}  // namespace
