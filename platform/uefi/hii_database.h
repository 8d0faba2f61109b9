// The database of every driver's package lists.
#pragma once

#include "platform/uefi/hii.h"

using EFI_HII_DATABASE_NOTIFY_TYPE = size_t;

inline constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_NEW_PACK = 0x01;
inline constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_REMOVE_PACK = 0x02;
inline constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_EXPORT_PACK = 0x04;
inline constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_ADD_PACK = 0x08;

using EFI_HII_DATABASE_NOTIFY = EFI_STATUS (*)(uint8_t PackageType, const EFI_GUID* PackageGuid,
                                               const EFI_HII_PACKAGE_HEADER* Package, EFI_HII_HANDLE Handle,
                                               EFI_HII_DATABASE_NOTIFY_TYPE NotifyType);

struct EFI_HII_DATABASE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "EF9FC172-A1B2-4693-B327-6D32FC416042"_guid;

  EFI_STATUS (*NewPackageList)(EFI_HII_DATABASE_PROTOCOL* This,
                               const EFI_HII_PACKAGE_LIST_HEADER* PackageList, EFI_HANDLE DriverHandle,
                               EFI_HII_HANDLE* Handle);
  EFI_STATUS (*RemovePackageList)(EFI_HII_DATABASE_PROTOCOL* This, EFI_HII_HANDLE Handle);
  EFI_STATUS (*UpdatePackageList)(EFI_HII_DATABASE_PROTOCOL* This, EFI_HII_HANDLE Handle,
                                  const EFI_HII_PACKAGE_LIST_HEADER* PackageList);
  EFI_STATUS (*ListPackageLists)(EFI_HII_DATABASE_PROTOCOL* This, uint8_t PackageType,
                                 const EFI_GUID* PackageGuid, size_t* HandleBufferLength,
                                 EFI_HII_HANDLE* Handle);
  EFI_STATUS (*ExportPackageLists)(EFI_HII_DATABASE_PROTOCOL* This, EFI_HII_HANDLE Handle, size_t* BufferSize,
                                   EFI_HII_PACKAGE_LIST_HEADER* Buffer);
  EFI_STATUS (*RegisterPackageNotify)(EFI_HII_DATABASE_PROTOCOL* This, uint8_t PackageType,
                                      const EFI_GUID* PackageGuid, EFI_HII_DATABASE_NOTIFY PackageNotifyFn,
                                      EFI_HII_DATABASE_NOTIFY_TYPE NotifyType, EFI_HANDLE* NotifyHandle);
  EFI_STATUS (*UnregisterPackageNotify)(EFI_HII_DATABASE_PROTOCOL* This, EFI_HANDLE NotificationHandle);
  void* FindKeyboardLayouts;
  void* GetKeyboardLayout;
  void* SetKeyboardLayout;
  EFI_STATUS (*GetPackageListHandle)(EFI_HII_DATABASE_PROTOCOL* This, EFI_HII_HANDLE PackageListHandle,
                                     EFI_HANDLE* DriverHandle);
};
static_assert(sizeof(EFI_HII_DATABASE_PROTOCOL) == 88);
