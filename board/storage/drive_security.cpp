#include "board/storage/drive_security.h"

#include <memory>

#include "board/console/status_log.h"
#include "board/security/digest_service.h"
#include "board/storage/drives.h"
#include "board/storage/sata_device_list.h"
#include "platform/protocols/hdd_security.h"
#include "platform/support/print.h"
#include "platform/support/protocols.h"
#include "platform/support/variables.h"
#include "platform/uefi/block_io.h"

namespace board {
namespace {

constexpr EFI_GUID kDriveStateGuid = "5C0E7A94-31B8-4D6F-8E25-C9F4A07B13D8"_guid;
constexpr size_t kAllowedAttempts = 5;

// What a real drive keeps on its platters. All zeros is no password.
struct StoredPasswords {
  Sha256Digest User;
  Sha256Digest Master;

  Sha256Digest& Of(HddPasswordType type) { return type == HddPasswordType::User ? User : Master; }
};

bool IsSet(const Sha256Digest& digest) {
  return digest != Sha256Digest{};
}

Sha256Digest DigestOf(const char* password) {
  return Sha256({reinterpret_cast<const uint8_t*>(password), kHddPasswordLength});
}

class SecureDrive {
 public:
  SecureDrive(EFI_HANDLE handle, uint16_t port)
      : handle_(handle),
        port_(port),
        block_io_(*HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handle)),
        open_block_io_(block_io_),
        passwords_(ReadVariableAs<StoredPasswords>(VariableName().c_str(), kDriveStateGuid)
                       .value_or(StoredPasswords{})) {}

  void PowerOn() {
    if (IsSet(passwords_.User)) Lock();
    PublishStatus();
    InstallProtocol(handle_, protocol_);
  }

 private:
  static SecureDrive& From(HDD_SECURITY_PROTOCOL* protocol) {
    return *static_cast<SecureDrive*>(protocol->Private);
  }

  static EFI_STATUS GetStatus(HDD_SECURITY_PROTOCOL* protocol, uint16_t* status) {
    const SecureDrive& drive = From(protocol);
    *status = kHddSecuritySupported;
    if (IsSet(drive.passwords_.User)) *status |= kHddSecurityEnabled;
    if (drive.locked_) *status |= kHddLocked;
    if (drive.frozen_) *status |= kHddFrozen;
    if (drive.failed_attempts_ >= kAllowedAttempts) *status |= kHddAttemptsExhausted;
    return EFI_SUCCESS;
  }

  static EFI_STATUS GetExtendedStatus(HDD_SECURITY_PROTOCOL* protocol, uint32_t* status) {
    const StoredPasswords& passwords = From(protocol).passwords_;
    *status = (IsSet(passwords.Master) ? kHddMasterPasswordUsable : 0) |
              (IsSet(passwords.User) ? kHddUserPasswordInstalled : 0);
    return EFI_SUCCESS;
  }

  static EFI_STATUS SetPassword(HDD_SECURITY_PROTOCOL* protocol, HddPasswordType type, const char* password,
                                uint16_t) {
    SecureDrive& drive = From(protocol);
    if (drive.locked_ || drive.frozen_) return EFI_ACCESS_DENIED;
    StoredPasswords changed = drive.passwords_;
    changed.Of(type) = DigestOf(password);
    return drive.Store(changed);
  }

  static EFI_STATUS Unlock(HDD_SECURITY_PROTOCOL* protocol, HddPasswordType type, const char* password) {
    SecureDrive& drive = From(protocol);
    if (!drive.Accepts(type, password)) return EFI_ACCESS_DENIED;
    if (std::exchange(drive.locked_, false)) drive.block_io_ = drive.open_block_io_;
    drive.PublishStatus();
    Log(FormatText(u"drive %d: unlocked", drive.port_));
    return EFI_SUCCESS;
  }

  // Either password turns security off; the master password also removes itself.
  static EFI_STATUS DisablePassword(HDD_SECURITY_PROTOCOL* protocol, HddPasswordType type,
                                    const char* password) {
    SecureDrive& drive = From(protocol);
    if (drive.locked_ || !drive.Accepts(type, password)) return EFI_ACCESS_DENIED;
    StoredPasswords changed = drive.passwords_;
    changed.User = changed.Of(type) = {};
    return drive.Store(changed);
  }

  static EFI_STATUS FreezeLock(HDD_SECURITY_PROTOCOL* protocol) {
    SecureDrive& drive = From(protocol);
    if (drive.locked_) return EFI_ACCESS_DENIED;
    drive.frozen_ = true;
    Log(FormatText(u"drive %d: frozen", drive.port_));
    return EFI_SUCCESS;
  }

  std::u16string VariableName() const { return FormatText(u"SimulatedDrive%d", port_); }

  void PublishStatus() {
    uint16_t status = 0;
    GetStatus(&protocol_, &status);
    SetSataSecurityStatus(port_, status);
  }

  bool Accepts(HddPasswordType type, const char* password) {
    if (frozen_ || failed_attempts_ >= kAllowedAttempts) return false;
    const bool right = passwords_.Of(type) == DigestOf(password);
    if (!right) ++failed_attempts_;
    return right;
  }

  EFI_STATUS Store(const StoredPasswords& passwords) {
    const EFI_STATUS status =
        WriteVariable(VariableName().c_str(), kDriveStateGuid, kVariableStoredBootTime, BytesOf(passwords));
    if (!EFI_ERROR(status)) passwords_ = passwords;
    PublishStatus();
    return status;
  }

  // The partitions and file systems go, with all that they had cached.
  void Lock() {
    locked_ = true;
    gBS->DisconnectController(handle_, nullptr, nullptr);
    block_io_.ReadBlocks = [](EFI_BLOCK_IO_PROTOCOL*, uint32_t, EFI_LBA, size_t, void*) {
      return EFI_DEVICE_ERROR;
    };
    block_io_.WriteBlocks = [](EFI_BLOCK_IO_PROTOCOL*, uint32_t, EFI_LBA, size_t, const void*) {
      return EFI_DEVICE_ERROR;
    };
  }

  EFI_HANDLE handle_;
  uint16_t port_;
  EFI_BLOCK_IO_PROTOCOL& block_io_;
  const EFI_BLOCK_IO_PROTOCOL open_block_io_;
  StoredPasswords passwords_;
  bool locked_ = false;
  bool frozen_ = false;
  size_t failed_attempts_ = 0;
  HDD_SECURITY_PROTOCOL protocol_{GetStatus, SetPassword,       Unlock, DisablePassword,  FreezeLock,
                                  nullptr,   GetExtendedStatus, this,   HddBusKind::Sata, nullptr,
                                  nullptr};
};

std::vector<std::unique_ptr<SecureDrive>> gDrives;

}  // namespace

void InstallDriveSecurity() {
  gDrives.clear();
  for (const EFI_HANDLE handle : ListDrives()) {
    const auto port = SataPortOf(handle);
    if (!port || HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handle)->Media->RemovableMedia) continue;
    gDrives.emplace_back(std::make_unique<SecureDrive>(handle, *port))->PowerOn();
  }
  EFI_HANDLE ready = nullptr;
  gBS->InstallProtocolInterface(&ready, &HDD_SECURITY_READY_GUID, EFI_NATIVE_INTERFACE, nullptr);
}

}  // namespace board
