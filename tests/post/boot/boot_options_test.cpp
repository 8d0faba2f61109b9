#include <gmock/gmock.h>

#include "engine/save_flow/save_and_discard.h"
#include "engine/variables/variable_cache.h"
#include "generated/board_variables.h"
#include "platform/support/disks.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"
#include "platform/uefi/disk_io.h"
#include "platform/uefi/graphics_output.h"
#include "platform/uefi/simple_text_output.h"
#include "platform/uefi/usb_io.h"
#include "post/boot/boot_list.h"
#include "post/boot/boot_options.h"
#include "post/boot/boot_popup.h"
#include "post/boot/launch.h"
#include "post/post_manager.h"
#include "tests/host/graphics.h"
#include "tests/host/handles.h"
#include "tests/host/images.h"
#include "tests/host/keyboard.h"
#include "tests/host/machine.h"
#include "tests/host/text_console.h"
#include "tests/host/variables.h"
#include "tests/support/boot_targets.h"
#include "tests/support/reference_board.h"

namespace {

using namespace testing;

constexpr BootTarget kReturns{.ExitStatus = EFI_ABORTED};

class BootOptionsTest : public Test {
 protected:
  BootOptionsTest() {
    for (const uint16_t number : {1, 2, 3}) AddBootTarget(number, kReturns);
    StoreBootOrder({3, 2, 1});
    StartDriver();
    gPostManager.ShowPostMessageBox = [](const char16_t*, const char16_t* message, MESSAGE_BOX_TYPE,
                                         uint8_t*) {
      shown_ = message;
      return EFI_SUCCESS;
    };
    Load();
  }

  static void Load() {
    ASSERT_EQ(LoadBootOptions(), EFI_SUCCESS);
    LoadVariableCache();
  }

  static void Disable(size_t position) {
    WriteQuestionValue(kVariableBootOrder, position * sizeof(uint16_t), BytesOf(gNextFreeBootOptionNumber));
  }

  static std::vector<std::u16string> Names(BootListOrder order = BootListOrder::BootOrder) {
    std::vector<std::u16string> names;
    while (const char16_t* name = GetBootListEntryName(names.size(), order)) names.push_back(name);
    return names;
  }

  static inline std::u16string shown_;
};

TEST_F(BootOptionsTest, KeepsOneRecordPerNumberAndSkipsWhatIsNoOption) {
  const ByteVector good = host::VariableBytes(u"Boot0001");
  const auto store = [](const char16_t* name, ByteSpan value, const EFI_GUID& guid = EFI_GLOBAL_VARIABLE) {
    WriteVariable(name, guid, kVariableStoredRuntime, value);
  };
  for (const char16_t* name : {u"BOOT0002", u"boot000a", u"Boot001", u"Boot0001X", u"BootFFFF", u"BootFFFE"})
    store(name, good);
  store(u"Boot0003", good, SETUP_VARIABLE::kGuid);
  store(u"Boot0010", ByteSpan(good).first(10));
  StoreBootOption(0x11, {LOAD_OPTION_ACTIVE, u"Node of no length", {1, 1, 0, 0, 0x7F, 0xFF, 4, 0}, {}});
  Load();
  EXPECT_THAT(ReadBootOrder(), ElementsAre(3, 2, 1, 0xA, 0xFFFF, 0xFFFE));
  EXPECT_EQ(FindBootOption(2)->Description, u"Target 2");
  EXPECT_EQ(gNextFreeBootOptionNumber, 0xFFFD);
}

TEST_F(BootOptionsTest, TheEntryLaunchedIsTheEntryShown) {
  Disable(1);
  EXPECT_THAT(Names(), ElementsAre(u"Target 3", u"Target 1", u"Target 2"));
  EXPECT_THAT(Names(BootListOrder::Enumeration), ElementsAre(u"Target 1", u"Target 2", u"Target 3"));
  EXPECT_TRUE(IsBootListEntryDisabled(2, BootListOrder::BootOrder, DisabledBy::CachedOrder));
  EXPECT_FALSE(IsBootListEntryDisabled(2, BootListOrder::BootOrder, DisabledBy::ActiveBit));
  LaunchBootListEntry(0, BootListOrder::BootOrder);
  LaunchBootListEntry(0, BootListOrder::Enumeration);
  EXPECT_THAT(StartedOptions(), ElementsAre(3, 1));
  EXPECT_EQ(LaunchBootListEntry(3, BootListOrder::BootOrder), EFI_OUT_OF_RESOURCES);
}

// A target draws only where it writes, which on a menu's picture leaves the rest of the menu standing.
TEST_F(BootOptionsTest, AMenusEntryStartsOnAClearScreenAndTheBootOrderOnWhatPostLeft) {
  std::vector<bool> started_on_blank;
  const ByteVector probe = ByteWriter().AsciiString("screen probe").Take();
  host::Drive& drive = host::Drive::Attach(host::PciPath(4));
  drive.AddFile(u"\\probe.efi", probe);
  host::RegisterImage(probe, {[&](EFI_HANDLE, EFI_LOADED_IMAGE_PROTOCOL&) {
                        const bool dark = std::ranges::none_of(
                            host::ScreenPixels(), [](uint32_t pixel) { return pixel & 0xFFFFFF; });
                        started_on_blank.push_back(dark && !host::ConsoleShows(u"menu"));
                        return EFI_SUCCESS;
                      }});
  StoreBootOption(4, {LOAD_OPTION_ACTIVE, u"Probe",
                      ToVector(CreateFileDevicePath(drive.Handle, u"\\probe.efi").Bytes())});
  StoreBootOrder({4});
  Load();
  const auto draw_menu = [] {
    auto* screen = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL white{0xFF, 0xFF, 0xFF, 0};
    const host::DisplaySize size = host::ScreenSize();
    screen->Blt(screen, &white, EfiBltVideoFill, 0, 0, 0, 0, size.Width, size.Height, 0);
    gST->ConOut->OutputString(gST->ConOut, u"menu");
  };

  draw_menu();
  EXPECT_EQ(LaunchBootListEntry(0, BootListOrder::BootOrder), EFI_SUCCESS);
  draw_menu();
  EXPECT_EQ(BootOptionByNumber(4), EFI_SUCCESS);
  EXPECT_THAT(started_on_blank, ElementsAre(true, false));
}

TEST_F(BootOptionsTest, ThePopupBootsItsChoiceAndThenTheOtherEnabledEntries) {
  AddBootTarget(4, {.Attributes = 0});
  Load();
  gBootPopupSelection = 1;
  RecordBbsPopupAndBoot();
  EXPECT_THAT(StartedOptions(), ElementsAre(2, 3, 1));
  EXPECT_EQ(ReadVariableAs<uint32_t>(u"BbsPopupCalled", "B540A530-6978-4DA7-91CB-7207D764D262"_guid),
            0x55AA55AAu);
}

TEST_F(BootOptionsTest, TheTextPopupScrollsAndLeavesTheNamesWhole) {
  gBootPopupNames.assign(10, std::u16string(40, u'n'));
  for (size_t i = 0; i < 12; ++i) host::ScriptKeys({SCAN_DOWN});
  host::ScriptKeys({SCAN_UP, host::kEnter});
  ShowTextBootPopup();
  EXPECT_EQ(gBootPopupSelection, 8);
  EXPECT_THAT(gBootPopupNames, Each(SizeIs(40)));
}

TEST_F(BootOptionsTest, ASaveDeletesAndDisablesForGood) {
  ASSERT_EQ(DeleteBootOption(2), EFI_SUCCESS);
  EXPECT_EQ(shown_, u"Boot Option Deleted Successfully");
  Disable(0);
  ASSERT_EQ(SaveSetupVariables(), EFI_SUCCESS);
  Load();
  EXPECT_THAT(ReadBootOrder(), ElementsAre(1, 3));
  EXPECT_EQ(FindBootOption(2), nullptr);
  EXPECT_FALSE(FindBootOption(3)->IsActive());
  EXPECT_EQ(ReadVariableAs<uint32_t>(u"SetUpdateCountVar", "81C76078-BFDE-4368-9790-570914C01A65"_guid), 1u);
}

TEST_F(BootOptionsTest, DeletingADisabledOptionLeavesNoMarkerBehind) {
  Disable(0);
  DeleteBootOption(3);
  ASSERT_EQ(SaveSetupVariables(), EFI_SUCCESS);
  EXPECT_THAT(ReadBootOrder(), ElementsAre(2, 1));
}

TEST_F(BootOptionsTest, ADiscardBringsDeletedOptionsBack) {
  gCurrentLegacyGroupOption = FindBootOption(3);
  DeleteBootOption(1);
  DeleteBootOption(2);
  EXPECT_EQ(gCurrentLegacyGroupOption->Number, 3);
  DiscardChanges(false);
  ASSERT_EQ(SaveSetupVariables(), EFI_SUCCESS);
  EXPECT_THAT(Names(BootListOrder::Enumeration), ElementsAre(u"Target 1", u"Target 2", u"Target 3"));
  EXPECT_THAT(ReadBootOrder(), ElementsAre(3, 2, 1));
}

TEST_F(BootOptionsTest, DriverOptionsAreOrderedAndDeletedAlike) {
  for (const char16_t* name : {u"Driver0001", u"Driver0002"})
    WriteVariable(name, EFI_GLOBAL_VARIABLE, kVariableStoredRuntime, host::VariableBytes(u"Boot0001"));
  Load();
  DeleteDriverOption(1);
  ASSERT_EQ(SaveSetupVariables(), EFI_SUCCESS);
  EXPECT_THAT(host::VariableBytes(u"DriverOrder"), ElementsAre(2, 0));
  EXPECT_THAT(host::VariableBytes(u"Driver0001"), IsEmpty());
}

TEST_F(BootOptionsTest, AFailedWriteFailsTheSave) {
  Disable(0);
  host::FailVariableWrites([](std::u16string_view name) { return name == u"Boot0003"; });
  EXPECT_EQ(SaveSetupVariables(), EFI_OUT_OF_RESOURCES);
}

TEST_F(BootOptionsTest, HiddenOptionsGoLastWhenTheBoardSkipsThem) {
  AddBootTarget(3, {.Attributes = LOAD_OPTION_ACTIVE | LOAD_OPTION_HIDDEN});
  gSkipHiddenOptions = true;
  Load();
  EXPECT_THAT(ReadBootOrder(), ElementsAre(2, 1, 3));
  EXPECT_THAT(Names(), ElementsAre(u"Target 2", u"Target 1"));
}

// The forms that other firmware and operating systems write: the file on a named partition, a partition or a
// file alone, a whole disk or stick, whose removable-media file counts on the system partitions first.
TEST_F(BootOptionsTest, EveryFormOfPathFindsTheLoaderThatItNames) {
  const DevicePath os = CreateFileDevicePath(nullptr, u"\\os.efi");
  host::Drive& installed = AttachPartitionedDisk(host::SataPath(0), 7);
  PutLoader(installed, u"\\os.efi", kReturns);
  host::Drive& data = AttachPartitionedDisk(host::SataPath(1), 8, PartitionTable::DataPartition);
  host::Drive& system = AttachPartition(host::SataPath(1), 9, PartitionTable::SystemPartition);
  for (host::Drive* volume : {&data, &system}) PutLoader(*volume, kRemovableMediaBootFile, kReturns);
  PutLoader(system, u"\\second.efi", kReturns);
  host::Drive& stick = host::AttachUsbDrive();
  PutLoader(stick, kRemovableMediaBootFile, kReturns);
  const auto path = [](ByteSpan device, ByteSpan file = {}) { return AppendDevicePath(device, file); };

  const struct {
    const char* Form;
    DevicePath Path;
    const host::Drive* Started;  // none: EFI_NOT_FOUND
  } kCases[] = {
      {"partition and file", path(PartitionPath(7).Bytes(), os.Bytes()), &installed},
      {"partition alone", PartitionPath(9), &system},
      {"file alone", CreateFileDevicePath(nullptr, u"\\second.efi"), &system},
      {"whole disk", host::SataPath(1), &system},
      {"the way to a partition", PartitionPath(8, host::SataPath(1)), &data},
      {"whole stick", path(DevicePathOfHandle(stick.Handle)), &stick},
      {"unknown partition", path(PartitionPath(6).Bytes(), os.Bytes()), nullptr},
      {"file on no volume", CreateFileDevicePath(nullptr, u"\\missing.efi"), nullptr},
      {"disk without the removable-media file", host::SataPath(0), nullptr},
      {"file missing on the stick", path(DevicePathOfHandle(stick.Handle), os.Bytes()), nullptr},
  };
  for (const auto& [form, target, started] : kCases) {
    SCOPED_TRACE(form);
    StartedLoaders().clear();
    const EFI_STATUS status = LaunchBootOption(target, {}, ReportFailure::No);
    EXPECT_EQ(status, started != nullptr ? EFI_ABORTED : EFI_NOT_FOUND);
    if (started != nullptr) {
      EXPECT_THAT(StartedLoaders(), ElementsAre(Field(&StartedLoader::Volume, started->Handle)));
    } else {
      EXPECT_THAT(StartedLoaders(), IsEmpty());
    }
  }
  EXPECT_EQ(host::ImagesLeftLoaded(), 0u);
}

TEST_F(BootOptionsTest, UsbShortFormsMatchByClassOrByIdentity) {
  static EFI_USB_IO_PROTOCOL usb{
      .UsbGetDeviceDescriptor =
          [](EFI_USB_IO_PROTOCOL*, EFI_USB_DEVICE_DESCRIPTOR* device) {
            *device = {.DeviceClass = 8, .IdVendor = 1, .IdProduct = 2, .StrSerialNumber = 3};
            return EFI_SUCCESS;
          },
      .UsbGetStringDescriptor =
          [](EFI_USB_IO_PROTOCOL*, uint16_t, uint8_t, char16_t** text) {
            *text = DuplicateString(u"S1");
            return EFI_SUCCESS;
          },
      .UsbGetSupportedLanguages =
          [](EFI_USB_IO_PROTOCOL*, uint16_t** languages, uint16_t* size) {
            static uint16_t english = 0x409;
            *languages = &english;
            *size = sizeof(english);
            return EFI_SUCCESS;
          }};
  host::Drive& partition = AttachPartitionedDisk(host::UsbPath(1), 7);
  PutLoader(partition, kRemovableMediaBootFile, kReturns);
  EFI_HANDLE stick = TrimToBlockIoParent(partition.Handle);
  InstallProtocol(stick, usb);
  InstallProtocol(stick, usb, EFI_DISK_IO_PROTOCOL::kGuid);
  void* opened = nullptr;
  gBS->OpenProtocol(stick, &EFI_DISK_IO_PROTOCOL::kGuid, &opened, gImageHandle, partition.Handle,
                    EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER);

  const auto boots = [](uint8_t sub_type, ByteSpan data) {
    return LaunchBootOption(AppendDevicePathNode({}, MESSAGING_DEVICE_PATH, sub_type, data), {},
                            ReportFailure::No) == EFI_ABORTED;
  };
  const auto identity = [](std::u16string_view serial) {
    return ByteWriter()
        .Write<uint16_t>(0)
        .Write<uint16_t>(1)
        .Write<uint16_t>(2)
        .Bytes(BytesOfElements(serial))
        .Take();
  };
  EXPECT_TRUE(boots(MSG_USB_CLASS_DP, ByteVector{0xFF, 0xFF, 0xFF, 0xFF, 8, 0xFF, 0xFF}));
  EXPECT_FALSE(boots(MSG_USB_CLASS_DP, ByteVector{0xFF, 0xFF, 0xFF, 0xFF, 3, 0xFF, 0xFF}));
  EXPECT_TRUE(boots(MSG_USB_WWID_DP, identity(u"S1")));
  EXPECT_FALSE(boots(MSG_USB_WWID_DP, identity(u"")));
  EXPECT_EQ(host::ImagesLeftLoaded(), 0u);
}

}  // namespace
