// The list of drives with security, and the commands sent to them.
#include "post/security/hdd_security.h"

#include <map>

#include "engine/library/hii_strings.h"
#include "generated/strings.h"
#include "platform/support/disks.h"
#include "platform/support/print.h"
#include "platform/support/protocols.h"
#include "platform/support/strings.h"
#include "platform/uefi/disk_info.h"
#include "post/popups/popups.h"

std::vector<HDD_SECURITY_DEVICE> gHddSecurityDevices;
uint16_t gCurrentHddIndex = 0;
bool gHddsFrozen = false;

namespace {

constexpr size_t kLongestModel = 40;
constexpr size_t kLongestTitle = 60;

std::vector<EFI_HANDLE> gListedHandles;

// What the disk driver is pointed at.
uint16_t gHddSecurityDeviceCount = 0;
void* gHddSecurityTable = nullptr;

// The form in which a drive takes a password.
struct AsciiPassword {
  explicit AsciiPassword(std::u16string_view text) {
    std::ranges::transform(text.substr(0, kHddPasswordLength), Bytes.begin(),
                           [](char16_t character) { return static_cast<char>(ToUpper(character)); });
  }
  AsciiPassword(const AsciiPassword&) = delete;
  AsciiPassword& operator=(const AsciiPassword&) = delete;
  ~AsciiPassword() { WipeBytes(MutableBytesOf(Bytes)); }

  decltype(HDD_SECURITY_DEVICE::Password) Bytes{};
};

// HII strings cannot be removed, so each text is added once to the driver's package list. A list registered
// anew does not have it.
EFI_STRING_ID NewDriveNameString(const std::u16string& text) {
  static std::map<std::pair<EFI_HII_HANDLE, std::u16string>, EFI_STRING_ID> known;
  EFI_STRING_ID& id = known[{gHiiHandle, text}];
  if (id == 0 || GetText(gHiiHandle, id) != text) id = NewStringAllLanguages(gHiiHandle, text);
  return id;
}

bool IsOnPciBus(EFI_HANDLE handle) {
  return std::ranges::any_of(DevicePathNodes(DevicePathOfHandle(handle)), [](const DevicePathNode& node) {
    return node.Is(HARDWARE_DEVICE_PATH, HW_PCI_DP);
  });
}

std::optional<std::u16string> BuildTitle(EFI_HANDLE handle, HddBusKind bus, const std::u16string& model,
                                         size_t position) {
  if (bus == HddBusKind::Nvme) return model;
  if (bus != HddBusKind::Sata) return FormatText(u"%s%d:%s", GetText(STR_HDD), position, model);

  auto* disk_info = HandleProtocol<EFI_DISK_INFO_PROTOCOL>(handle);
  uint32_t port = 0;
  uint32_t device = 0;
  if (disk_info == nullptr || EFI_ERROR(disk_info->WhichIde(disk_info, &port, &device))) return std::nullopt;
  return FormatText(u"P%d:%s", port, model);
}

std::optional<HDD_SECURITY_DEVICE> DescribeDrive(EFI_HANDLE handle, size_t position) {
  auto* protocol = HandleProtocol<HDD_SECURITY_PROTOCOL>(handle);
  if (protocol == nullptr) return std::nullopt;
  protocol->DriveCount = &gHddSecurityDeviceCount;
  protocol->DriveTable = &gHddSecurityTable;

  const std::u16string model = WithoutTrailingBlanks(GetDiskName(handle).substr(0, kLongestModel));
  const auto title = BuildTitle(handle, protocol->BusKind, model, position);
  if (!title || !IsOnPciBus(handle)) return std::nullopt;

  HDD_SECURITY_DEVICE drive{.Protocol = protocol,
                            .HiiHandle = gHiiHandle,
                            .NameToken = NewDriveNameString(model),
                            .PromptToken = NewDriveNameString(title->substr(0, kLongestTitle)),
                            .Handle = handle};
  drive.LockedAtDiscovery = (drive.Status() & kHddLocked) != 0;
  return drive;
}

}  // namespace

uint16_t HDD_SECURITY_DEVICE::Status() const {
  uint16_t status = 0;
  return EFI_ERROR(Protocol->GetStatus(Protocol, &status)) ? 0 : status;
}

uint32_t HDD_SECURITY_DEVICE::ExtendedStatus() const {
  uint32_t status = 0;
  return EFI_ERROR(Protocol->GetExtendedStatus(Protocol, &status)) ? 0 : status;
}

size_t EnumerateHddSecurityDevices() {
  const std::vector<EFI_HANDLE> handles = LocateHandles<HDD_SECURITY_PROTOCOL>();
  if (!gHddSecurityDevices.empty() && handles == gListedHandles) return gHddSecurityDevices.size();

  // Reserved up front, so that no copy of a password is left behind in freed memory.
  std::vector<HDD_SECURITY_DEVICE> drives;
  drives.reserve(handles.size());
  for (const EFI_HANDLE handle : handles) {
    const auto known = std::ranges::find(gHddSecurityDevices, handle, &HDD_SECURITY_DEVICE::Handle);
    if (known != gHddSecurityDevices.end()) {
      drives.push_back(*known);
    } else if (const auto drive = DescribeDrive(handle, drives.size())) {
      drives.push_back(*drive);
    }
  }
  for (HDD_SECURITY_DEVICE& old : gHddSecurityDevices) WipeBytes(MutableBytesOf(old.Password));

  gHddSecurityDevices = std::move(drives);
  gListedHandles = handles;
  gHddSecurityDeviceCount = static_cast<uint16_t>(gHddSecurityDevices.size());
  gHddSecurityTable = gHddSecurityDevices.data();
  return gHddSecurityDevices.size();
}

void ForgetHddSecurityDevices() {
  for (HDD_SECURITY_DEVICE& drive : gHddSecurityDevices) WipeBytes(MutableBytesOf(drive.Password));
  gHddSecurityDevices.clear();
  gListedHandles.clear();
  gHddSecurityDeviceCount = 0;
  gHddSecurityTable = nullptr;
  gCurrentHddIndex = 0;
  gHddsFrozen = false;
}

HDD_SECURITY_DEVICE* GetHddSecurityDevice(size_t index) {
  if (gHddSecurityDevices.empty()) EnumerateHddSecurityDevices();
  return index < gHddSecurityDevices.size() ? &gHddSecurityDevices[index] : nullptr;
}

EFI_STATUS UnlockHdd(std::u16string_view text, HDD_SECURITY_DEVICE& drive, HddPasswordType type) {
  const AsciiPassword password(text);
  if (EFI_ERROR(drive.Protocol->Unlock(drive.Protocol, type, password.Bytes.data())))
    return EFI_ACCESS_DENIED;
  drive.Password = password.Bytes;
  drive.LockedAtDiscovery = false;
  if (type == HddPasswordType::Master) drive.UnlockedWithMaster = true;
  return EFI_SUCCESS;
}

bool SetHddPassword(size_t index, std::u16string_view text, HddPasswordType type) {
  const HDD_SECURITY_DEVICE* drive = GetHddSecurityDevice(index);
  if (drive == nullptr) {
    RunMessageBox(GetText(STR_HDD).c_str(), GetText(STR_HDD_PASSWORD_UNSUPPORTED).c_str(), MESSAGE_BOX_OK,
                  nullptr);
    return false;
  }
  if ((drive->Status() & kHddLocked) != 0) return false;
  HDD_SECURITY_PROTOCOL* protocol = drive->Protocol;
  if (text.empty()) return !EFI_ERROR(protocol->DisablePassword(protocol, type, drive->Password.data()));
  return !EFI_ERROR(protocol->SetPassword(protocol, type, AsciiPassword(text).Bytes.data(), 0));
}

void FreezeLockAllHdds() {
  if (gHddsFrozen) return;
  for (const EFI_HANDLE handle : LocateHandles<HDD_SECURITY_PROTOCOL>()) {
    auto* protocol = HandleProtocol<HDD_SECURITY_PROTOCOL>(handle);
    if (protocol != nullptr && !EFI_ERROR(protocol->FreezeLock(protocol))) gHddsFrozen = true;
  }
  // A frozen drive takes no password any more, and what is booted next must not find one in memory.
  if (!gHddsFrozen) return;
  for (HDD_SECURITY_DEVICE& drive : gHddSecurityDevices) WipeBytes(MutableBytesOf(drive.Password));
}
