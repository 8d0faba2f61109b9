// What is stored in variables, which an operating system can write.
#include <algorithm>
#include <array>

#include "engine/data/setup_data.h"
#include "engine/forms/legacy_device_names.h"
#include "engine/forms/table_build.h"
#include "engine/variables/cached_orders.h"
#include "engine/variables/default_legacy_order.h"
#include "engine/variables/defaults.h"
#include "engine/variables/defaults_image.h"
#include "engine/variables/user_defaults.h"
#include "gui/setup/dialogs/change_log.h"
#include "gui/setup/forms/favorites.h"
#include "gui/setup/pages/start_page.h"
#include "platform/protocols/vemo_variables.h"
#include "platform/support/legacy_group.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"
#include "post/boot/boot_list.h"
#include "post/boot/boot_options.h"
#include "post/boot/device_names.h"
#include "post/boot/path_kinds.h"
#include "post/boot/short_paths.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/host/handles.h"
#include "tests/host/variables.h"
#include "tests/support/boot_targets.h"
#include "tests/support/reference_board.h"

namespace {

constexpr char16_t kChangeLogName[] = u"BiosEventLog";

// The driver must have started, since the seed is read from a variable.
Inputs PrepareDefaultsImage() {
  StartDriver();
  return {host::VariableBytes(kStdDefaultsName, kDefaultsImageGuid)};
}

void RunDefaultsImage(ByteSpan image) {
  // The names and GUIDs come from the engine's own table, and a variable that the image lacks
  // yields an empty span instead of an error.
  for (const VariableIndex index : {kVariableSetup, kVariableTimeout, kVariableEngineData}) {
    Touch(
        GetNvarVariable(image, gVariableTable[index].Name, gVariableTable[index].Guid).value_or(ByteSpan()));
  }
}

// The three bytes behind the type are the two of the status flags and the end of an empty
// description.
DevicePath LegacyPath(uint16_t type) {
  return AppendDevicePathNode({}, BBS_DEVICE_PATH, BBS_BBS_DP, ByteWriter().Write(type).Fill(3).View());
}

// The two bytes at the end are optional data, so that the parser also has something to find behind
// the path.
LoadOption OptionFor(const DevicePath& path) {
  return {LOAD_OPTION_ACTIVE, u"Option", ToVector(path.Bytes()), {1, 2}};
}

Inputs PrepareLoadOption() {
  // The disk is there before the driver starts, and the partition seeds below refer to it.
  AttachPartitionedDisk(host::SataPath(0), 1);
  StartDriver();
  // Seven bytes of 0xFF are the wildcards for vendor, product, class, subclass and protocol, so
  // the path matches any USB device.
  const DevicePath usb_class =
      AppendDevicePathNode({}, MESSAGING_DEVICE_PATH, MSG_USB_CLASS_DP, ByteVector(7, 0xFF));
  Inputs seeds;
  // Covers a partition in its short form and behind its full path, a USB device, the USB wildcard,
  // a legacy type and a lone file path.
  for (const DevicePath& path :
       {PartitionPath(1), PartitionPath(1, host::SataPath(0)), host::UsbPath(1), usb_class,
        LegacyPath(BBS_HARDDISK), CreateFileDevicePath(nullptr, u"\\a.efi")}) {
    seeds.push_back(SerialiseLoadOption(OptionFor(path)));
  }
  return seeds;
}

void RunLoadOption(ByteSpan value) {
  // Takes the whole input as a device path, apart from its use as a load option below. Whatever
  // the bytes are, the constructor must leave a well-formed path.
  Require(IsValidDevicePath(DevicePath(value).Bytes()), "a device path was let through malformed");
  // The raw bytes go straight into the variable, so that loading has to parse them without help
  // from StoreBootOption.
  WriteVariable(BootOptionVariableName(1).c_str(), EFI_GLOBAL_VARIABLE, kVariableStoredRuntime, value);
  LoadBootOptions();
  AddPortLabelsToBootNames();
  for (const BOOT_OPTION& option : gBootOptions) {
    const DevicePath path(option.DevicePath);
    GetBootOptionName(option);
    GetLegacyDeviceType(option.DevicePath);
    if (IsShortHardDrivePath(option.DevicePath)) ExpandHardDriveDevicePath(path);
    FindUsbBootDevice(path);
  }
}

// Devices 0 to 2 are hard disks, device 3 is an optical drive.
Inputs PrepareLegacyOrder() {
  // Static because the installed protocol outlives this function, and because the function below,
  // which captures nothing, can reach the table only that way.
  static std::array<BBS_TABLE, 4> devices{};
  static EFI_LEGACY_BIOS_PROTOCOL bios{
      .GetBbsInfo = [](auto*, auto* drive_count, auto* drives, auto* count, auto* table) {
        *drive_count = 0;
        *drives = nullptr;
        *count = devices.size();
        *table = devices.data();
        return EFI_SUCCESS;
      }};
  for (uint8_t i = 0; i < devices.size(); ++i) {
    devices[i] = {.BootPriority = BBS_UNPRIORITIZED_ENTRY,
                  .DeviceType = i < 3 ? BBS_HARDDISK : BBS_CDROM,
                  .Handle = host::NewDeviceHandle(host::UsbPath(i))};
  }
  // Has to be installed before the driver starts, so that the driver can find the devices.
  InstallProtocolOnNewHandle(bios);
  StartDriver();
  // The optical group comes first and disk 2 stands before disk 0, so the seed's order differs
  // from that of the device table.
  return {ByteWriter()
              .Bytes(LegacyGroup{BBS_CDROM, {3}}.Bytes())
              .Bytes(LegacyGroup{BBS_HARDDISK, {2, 0xFF01, 0}}.Bytes())
              .Take()};
}

// Uses the one input three times: as the stored order, as the list of disabled devices and as a
// default order to be converted.
void RunLegacyOrder(ByteSpan value) {
  // Both options and their order are stored anew for every input, as the steps below may change
  // them.
  StoreBootOption(1, OptionFor(LegacyPath(BBS_HARDDISK)));
  StoreBootOption(2, OptionFor(LegacyPath(BBS_CDROM)));
  StoreBootOrder({1, 2});
  WriteVariable(kLegacyDevOrderName, kLegacyDevOrderGuid, kVariableStoredRuntime, value);
  WriteVariable(kDisabledDevsName, kBootManagerGuid, kVariableStoredBootTime, value);
  LoadBootOptions();
  // Comes before the loop, which asks whether entries are disabled by the cached order.
  MarkDisabledEntries(kVariableLegacyDevOrder, gVariableCache[kVariableLegacyDevOrder]);
  for (size_t entry = 0; entry < CountBootListEntries(); ++entry) {
    GetBootListEntryName(entry, BootListOrder::BootOrder);
    IsBootListEntryDisabled(entry, BootListOrder::BootOrder, DisabledBy::CachedOrder);
  }
  SelectLegacyGroupOption(0);
  WriteQuestionValue(kVariableLegacyDevOrder, sizeof(LEGACY_DEV_ORDER_GROUP),
                     BytesOf(gNextFreeBootOptionNumber));
  // The converted default is fitted to the devices present before the order is written.
  FitDefaultOrder(kVariableLegacyDevOrder, ConvertDefaultLegacyDevOrder(value));
  WriteLegacyDevOrder();
}

// Each list is first saved by the code that owns it, so that the seeds have the layout its reader
// expects. The last seed is a button order, 6, 5, 7, 8, 9, in words with the low byte first.
Inputs PrepareStoredLists() {
  StartDriver();
  ReloadSetupData();
  LoadFavorites();
  SaveFavorites();
  SaveUserDefaults();
  WriteChangeLog({u"Fast Boot [Disabled]->[Enabled]"});
  return {host::VariableBytes(u"MyFav", gVemoVariableGuid),
          host::VariableBytes(kChangeLogName, gVemoVariableGuid),
          GetCachedVariableCopy(kVariableUserDefaults), ByteVector{6, 0, 5, 0, 7, 0, 8, 0, 9, 0}};
}

constexpr EFI_GUID kStartLayoutGuid = "4DB88A62-6721-47A0-9082-280B00323594"_guid;

// As each of the lists.
void RunStoredLists(ByteSpan value) {
  // RestoreUserDefaults works from the cache, so the input goes there and not into a variable.
  ReplaceCachedVariable(kVariableUserDefaults, value);
  RestoreUserDefaults();
  WriteVariable(kChangeLogName, gVemoVariableGuid, kVariableStoredRuntime, value);
  ReadChangeLog();
  for (ByteReader list(value); !list.AtEnd();) FindFavoriteControl(list.Read<SETUP_ITEM_REF>());
  // Stores the input as a button order, which saving the layout must then put right. The seed 6,
  // 5, 7, 8, 9 passes as it is, while 5, 5, 7, 8, 9 must not survive.
  WriteVariable(u"FPLayoutOrder", kStartLayoutGuid, kVariableStoredRuntime, value);
  SaveStartPageLayout();
  Require(std::ranges::is_permutation(ReadVariableArray<uint16_t>(u"FPLayoutOrder", kStartLayoutGuid),
                                      std::array<uint16_t, 5>{5, 6, 7, 8, 9}),
          "a button order other than a permutation of the buttons was kept");
}

const FuzzTargetRegistration kDefaultsImage("defaults_image", PrepareDefaultsImage, RunDefaultsImage);
const FuzzTargetRegistration kLoadOption("load_option", PrepareLoadOption, RunLoadOption);
const FuzzTargetRegistration kLegacyOrder("legacy_order", PrepareLegacyOrder, RunLegacyOrder);
const FuzzTargetRegistration kStoredLists("stored_lists", PrepareStoredLists, RunStoredLists);

}  // namespace
