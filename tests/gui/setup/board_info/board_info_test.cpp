/*
 * Checks the texts of setup's board pages against simulated hardware: sensor readings, processor
 * and memory, the drive list, the tuning mode and the memory timings. The tests hold a sensor,
 * replace a protocol's function, install a device or change a setting, and then ask the text
 * functions what the page would show. Expected strings start with a colour code where the page
 * colours a value, so one comparison covers wording and colour. The drive list and the tuning mode
 * are brought up to date by explicit calls, which have to follow the change they are meant to pick
 * up.
 */
#include "board/monitor/sensors.h"
#include "generated/board_strings.h"
#include "gui/setup/board_info/dram_timings.h"
#include "gui/setup/board_info/storage_list.h"
#include "gui/setup/board_info/tuning_mode.h"
#include "gui/setup/board_info/value_texts.h"
#include "platform/hardware/hardware.h"
#include "platform/protocols/platform_register.h"
#include "platform/support/disks.h"
#include "platform/uefi/disk_info.h"
#include "platform/uefi/pci_io.h"
#include "tests/host/drives.h"
#include "tests/host/handles.h"
#include "tests/support/board_setup.h"
#include "tests/support/boot_targets.h"

namespace {

using BoardInfo = BoardSetupTest;

const std::u16string kNormal(kNormalColorCode);
const std::u16string kWarning(kWarningColorCode);
const std::u16string kValue(kListValueColorCode);

// value() insists on a text, so a check that expects none calls GetMainPageValueText directly.
std::u16string Text(MainPageValue value) {
  return GetMainPageValueText(value).value().Text;
}

// An ATA drive as the disk info protocol presents it. The callbacks cast self back to SataDisk to
// reach Port and Words, so the protocol must stay part of this object, and the object must live
// while the drive list is built.
struct SataDisk : EFI_DISK_INFO_PROTOCOL {
  SataDisk(uint16_t port, std::string model, const EFI_GUID& interface = EFI_DISK_INFO_AHCI_INTERFACE_GUID)
      : EFI_DISK_INFO_PROTOCOL{interface}, Port(port) {
    model.resize(40, ' ');
    // ATA strings keep the first character of each pair in the high byte: "BI" becomes 0x4249. The
    // padded 40 characters fill words 27 to 46, and the even length keeps model[i + 1] in range.
    for (size_t i = 0; i < model.size(); i += 2) Words[27 + i / 2] = model[i] << 8 | model[i + 1];
    Identify = [](EFI_DISK_INFO_PROTOCOL* self, void* data, uint32_t*) {
      // Copies all 512 bytes whatever size the caller passes, so the buffer must hold a full
      // identify block.
      std::memcpy(data, static_cast<SataDisk*>(self)->Words, sizeof(Words));
      return EFI_SUCCESS;
    };
    WhichIde = [](EFI_DISK_INFO_PROTOCOL* self, uint32_t* channel, uint32_t*) {
      *channel = static_cast<SataDisk*>(self)->Port;
      return EFI_SUCCESS;
    };
    EFI_HANDLE handle = host::NewDeviceHandle(host::SataPath(port));
    InstallProtocol(handle, *this);
  }

  uint16_t Port;
  // Copied when Identify is called, so a test may still fill in words after the constructor has
  // installed the protocol.
  uint16_t Words[256]{};
};

void AttachAhciController() {
  static EFI_PCI_IO_PROTOCOL controller{.PciRead = [](auto*, auto width, uint32_t, size_t count, void* to) {
    // The offset is ignored, so a read gets the start of these bytes. count << width turns
    // elements into bytes, and may reach 12 at most: three 32-bit elements are 3 << 2 = 12.
    constexpr uint8_t kHeader[] = {0x86, 0x80, 0x22, 0x29, 0, 0, 0, 0, 0, 1, 6, 1};
    std::memcpy(to, kHeader, count << width);
    return EFI_SUCCESS;
  }};
  // Dropping the last node of a port's path leaves the path of the controller that the port
  // belongs to.
  EFI_HANDLE handle = host::NewDeviceHandle(WithoutLastNode(host::SataPath(0)));
  InstallProtocol(handle, controller);
}

TEST_F(BoardInfo, AReadingTurnsIntoAWarningJustOutsideItsRange) {
  using enum MainPageValue;
  // Temperatures are in tenths of a degree and lose their fraction, so 849 shows as 84; rails are
  // in millivolts. The 3.3 V rail is normal at 2970 and warns at 2969 and 3631. A fan at 0 counts
  // as absent, not slow, while one at 200 still warns and 201 is normal.
  const std::tuple<HwmSensor, uint32_t, MainPageValue, std::u16string> cases[] = {
      {HwmSensor::CpuTemperature, 849, CpuTemperature, kNormal + u"84°C"},
      {HwmSensor::CpuTemperature, 850, CpuTemperature, kWarning + u"85°C"},
      {HwmSensor::BoardTemperature, 600, BoardTemperature, kWarning + u"60°C"},
      {HwmSensor::Rail3v3, 2969, Rail3v3, kWarning + u"2.969 V"},
      {HwmSensor::Rail3v3, 2970, Rail3v3, kNormal + u"2.970 V"},
      {HwmSensor::Rail3v3, 3631, Rail3v3, kWarning + u"3.631 V"},
      {HwmSensor::Rail12v, 12005, Rail12v, kNormal + u"12.005 V"},
      {HwmSensor::CoreVoltage, 1631, CoreVoltage, kWarning + u"1.631 V"},
      {HwmSensor::CpuFan, 0, CpuFan, kNormal + u"N/A"},
      {HwmSensor::CpuFan, 200, CpuFan, kWarning + u"200 RPM"},
      {HwmSensor::CpuFan, 201, CpuFan, kNormal + u"201 RPM"},
      {HwmSensor::Chassis2Fan, 1, Chassis2Fan, kNormal + u"1 RPM"},
  };
  // With the limit ignored, even 1 RPM is normal in the last case. This has to be set before the
  // loop asks for the text.
  WorkingSettings<NIMBO_VARIABLE>()->Fans[2].LowSpeedLimit = FanLimitOption::Ignore;
  for (const auto& [sensor, reading, value, text] : cases) {
    board::HoldSensor(sensor, reading);
    EXPECT_EQ(Text(value), text);
  }
}

TEST_F(BoardInfo, DescribesTheProcessorAndTheMemory) {
  EXPECT_EQ(Text(MainPageValue::BoardAndVersion), u"VYX Q200X-LTD SERIES    BIOS Ver. 1201");
  EXPECT_EQ(Text(MainPageValue::MemorySummary), u"16384 MB (DDR4 2133MHz)");
  EXPECT_EQ(GetDimmInfoText(0), kNormal + u"DIMM_A1: " + kValue + u"N/A");
  EXPECT_EQ(GetDimmInfoText(1), kNormal + u"DIMM_A2: " + kValue + u"Vemo DDR4 8192MB 2133MHz");
  // Trailing zeros are dropped, and the point with them when nothing follows: 36050 gives 36.05x,
  // 40000 gives 40x.
  for (const auto& [ratio, text] : {std::pair{40000, u"40x"}, {36500, u"36.5x"}, {36050, u"36.05x"}}) {
    LocateProtocol<CPU_MEMORY_INFO_PROTOCOL>()->RatioThousandths = ratio;
    EXPECT_EQ(Text(MainPageValue::Ratio), text);
  }

  // Removed only after the loop, which looks up the memory info protocol. Losing these two leaves
  // a blank name and 0 MHz; losing the setup services leaves no text at all.
  host::RemoveProtocol(CPU_NAME_PROTOCOL::kGuid);
  host::RemoveProtocol(CPU_MEMORY_INFO_PROTOCOL::kGuid);
  EXPECT_EQ(Text(MainPageValue::CpuName), u" ");
  EXPECT_EQ(Text(MainPageValue::CpuFrequency), u"0 MHz");
  host::RemoveProtocol(SETUP_SERVICES_PROTOCOL::kGuid);
  EXPECT_FALSE(GetMainPageValueText(MainPageValue::Ratio));
}

TEST_F(BoardInfo, ListsTheDrivesOnTheBoardsOwnPortsAndSockets) {
  AttachAhciController();
  SataDisk disk(0, "BIG DISK");
  // Bit 10 of word 83 announces 48-bit addressing, whose sector count starts at word 100, which is
  // byte 200. 3907029168 sectors of 512 bytes make 2000398934016 bytes, cut and not rounded to
  // 2000.3GB.
  disk.Words[83] = 1 << 10;
  CopyBytes(MutableBytesOf(disk.Words).subspan(200), BytesOf(uint64_t{3907029168}));
  SataDisk small(1, "VEMO SSD");
  // Without that bit the 32-bit count at word 60, byte 120, applies: 65536 * 512 = 33554432 bytes,
  // shown as 33.5MB.
  CopyBytes(MutableBytesOf(small.Words).subspan(120), BytesOf(uint32_t{65536}));
  SataDisk optical(2, "DVD");
  // Bit 15 of word 0 marks a packet device, so its row ends in ATAPI instead of a size.
  optical.Words[0] = 0x8000;
  // Port 9 is past the board's SATA rows; entry 6 below already belongs to the first M.2 socket.
  SataDisk beyond(9, "NO PORT");
  // An NVMe drive has no ATA data; its driver names it, its Block I/O gives the size.
  const host::Drive& nvme = host::Drive::Attach(AppendDevicePathNode(
      host::PciPath(4).Bytes(), MESSAGING_DEVICE_PATH, MSG_NVME_NAMESPACE_DP, ByteWriter().Fill(12).View()));
  DescribeNvmeDrive(nvme.Handle, u"JOURNEY1          -QEMU NVMe Ctrl                    -1");

  BuildStorageDeviceList();
  EXPECT_EQ(GetStorageEntryText(0), kNormal + u"SATA6G_1: " + kValue + u"BIG DISK (2000.3GB)");
  EXPECT_EQ(GetStorageEntryText(1), kNormal + u"SATA6G_2: " + kValue + u"VEMO SSD (33.5MB)");
  EXPECT_EQ(GetStorageEntryText(2), kNormal + u"SATA6G_3: " + kValue + u"DVD ATAPI");
  EXPECT_EQ(GetStorageEntryText(3), kNormal + u"SATA6G_4: " + kValue + u"N/A");
  EXPECT_EQ(GetStorageEntryText(6), kNormal + u"M.2_1: " + kValue + u"JOURNEY1-QEMU NVMe Ctrl-1 (67.1MB)");
  EXPECT_EQ(GetStorageEntryText(7), kNormal + u"M.2_2: " + kValue + u"N/A");
}

TEST_F(BoardInfo, OnlyTheUsersOwnEditMakesTheTuningCustomized) {
  SyncOcModeFromOcmrSettings();
  // Choosing the mode that is already set must not ask for a reset.
  SetOcModeValue(TuningModeOption::Normal);
  EXPECT_FALSE(gResetOnExit);

  SetOcModeValue(TuningModeOption::Optimal);
  // The sync derives the mode from the settings, so Optimal has to survive it: the values that the
  // mode itself wrote do not count as the user's edit.
  SyncOcModeFromOcmrSettings();
  EXPECT_EQ(GetOcModeValue(), TuningModeOption::Optimal);
  EXPECT_EQ(gVariableCache[OCMR_SETTINGS::kIndex][8], 1);
  EXPECT_TRUE(gResetOnExit);

  DiscardChanges(false);
  SyncOcModeFromOcmrSettings();
  EXPECT_EQ(GetOcModeValue(), TuningModeOption::Normal);

  // Edits a single setting and not the mode, which the next sync therefore reports as Customized.
  Set(board::STR_POWER_SAVING_MODE, SwitchOption::Enabled);
  SyncOcModeFromOcmrSettings();
  EXPECT_EQ(GetOcModeValue(), TuningModeOption::Customized);
}

TEST_F(BoardInfo, EveryTimingRowThatIsShownHasItsColumns) {
  for (const CONTROL_INFO* row : gPageTable[Row(board::STR_TCL).PageId].Controls) {
    // Only one-of rows whose condition lets them show are checked; hidden ones need not have a
    // value.
    if (row->Type != CONTROL_TYPE_ONE_OF || EvaluateControlCondition(*row) != CONDITION_NONE) continue;
    EXPECT_EQ(GetDramTimingItemValue(row->PromptId), kTimingChannelColumns) << row->PromptId;
  }
  // Channel texts are right-aligned to five characters, whereas a voltage sits in a column of its
  // own.
  EXPECT_EQ(GetDramTimingItemText(board::STR_TCL, 0), u"   15");
  EXPECT_EQ(GetDramTimingItemText(board::STR_TRFC2, 1), u"  278");
  EXPECT_EQ(GetDramTimingItemValue(board::STR_DRAM_VOLTAGE), kTimingVoltageColumn);
  EXPECT_EQ(GetDramTimingItemText(board::STR_SOC_VOLTAGE, kTimingVoltageColumn), u"1.025V");
  EXPECT_FALSE(GetDramTimingItemValue(board::STR_TYPE1_COMMAND_RATE));
}

TEST_F(BoardInfo, TheFirstPlatformsControllerIsWaitedForButNotForEver) {
  LocateProtocol<PLATFORM_REGISTER_PROTOCOL>()->ReadPlatformRegister = [](auto*, uint16_t, uint8_t* value) {
    *value = 1;
    return EFI_SUCCESS;
  };
  // Asked before the controller reports that it is done, so the wait has to run out and leave an
  // empty text.
  EXPECT_EQ(GetDramTimingItemText(board::STR_TCL, 0), u"");

  // The done bit, and fields of 49 at the bottom and 1 at bit 20.
  LocateProtocol<CHIPSET_PROTOCOL>()->ReadMemory = [](auto*, uint64_t, size_t) { return 0x80100031; };
  // One word, 0x80000000 + 0x100000 + 0x31, answers every read, so the rows differ only in the
  // field they take and how they decode it. The raw 49 appears in none of them.
  EXPECT_EQ(GetDramTimingItemText(board::STR_TYPE1_COMMAND_RATE, 1), u"    2");
  EXPECT_EQ(GetDramTimingItemText(board::STR_TYPE1_DATA_DRIVE, 0), u" 53.3");
  EXPECT_EQ(GetDramTimingItemText(board::STR_TYPE1_CLOCK_DRIVE, 0), u"    0");
}

}  // namespace
