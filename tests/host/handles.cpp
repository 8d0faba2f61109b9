// The handle database: protocols, their notifications, who has them open, and driver binding.
#include "tests/host/handles.h"

#include <deque>
#include <list>

#include "platform/support/event.h"
#include "platform/support/pool.h"
#include "platform/support/protocols.h"
#include "platform/uefi/driver_binding.h"
#include "tests/host/parts.h"

namespace host {
namespace {

struct Instance {
  EFI_HANDLE Handle;
  EFI_GUID Guid;
  void* Interface;
  std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> Users;
};

struct Notification {
  EFI_GUID Guid;
  EFI_EVENT Event;
  std::deque<EFI_HANDLE> NewHandles;
};

std::list<Instance> gInstances;
std::list<Notification> gNotifications;
std::list<DevicePath> gDevicePaths;
uintptr_t gLastHandleNumber = 0x1000;

Instance* Find(EFI_HANDLE handle, const EFI_GUID& guid) {
  for (Instance& instance : gInstances) {
    if (instance.Handle == handle && instance.Guid == guid) return &instance;
  }
  return nullptr;
}

bool Exists(EFI_HANDLE handle) {
  return std::ranges::find(gInstances, handle, &Instance::Handle) != gInstances.end();
}

template <typename T>
EFI_STATUS ReturnInPool(const std::vector<T>& elements, T** buffer, size_t* count) {
  *count = elements.size();
  *buffer = static_cast<T*>(CopyToPool(BytesOfElements(elements)));
  return *buffer != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS Install(EFI_HANDLE* handle, const EFI_GUID* guid, EFI_INTERFACE_TYPE, void* interface) {
  if (*handle != nullptr && (!Exists(*handle) || Find(*handle, *guid) != nullptr))
    return EFI_INVALID_PARAMETER;
  if (*handle == nullptr) *handle = reinterpret_cast<EFI_HANDLE>(++gLastHandleNumber);
  gInstances.push_back({*handle, *guid, interface});
  const TplGuard guard(TPL_NOTIFY);
  for (Notification& notification : gNotifications) {
    if (notification.Guid != *guid) continue;
    notification.NewHandles.push_back(*handle);
    gBS->SignalEvent(notification.Event);
  }
  return EFI_SUCCESS;
}

EFI_STATUS Uninstall(EFI_HANDLE handle, const EFI_GUID* guid, void* interface) {
  const Instance* instance = Find(handle, *guid);
  if (instance == nullptr || instance->Interface != interface)
    return Exists(handle) ? EFI_NOT_FOUND : EFI_INVALID_PARAMETER;
  for (Notification& notification : gNotifications) {
    if (notification.Guid == *guid) std::erase(notification.NewHandles, handle);
  }
  gInstances.remove_if([&](const Instance& other) { return &other == instance; });
  return EFI_SUCCESS;
}

EFI_STATUS Reinstall(EFI_HANDLE handle, const EFI_GUID* guid, void* old_interface, void* interface) {
  Instance* instance = Find(handle, *guid);
  if (instance == nullptr || instance->Interface != old_interface) return EFI_NOT_FOUND;
  // Under another name for a moment, so that the handle lives through the change.
  instance->Guid = {};
  const EFI_STATUS status = Install(&handle, guid, EFI_NATIVE_INTERFACE, interface);
  gInstances.remove_if([&](const Instance& other) { return &other == instance; });
  return status;
}

EFI_STATUS Open(EFI_HANDLE handle, const EFI_GUID* guid, void** interface, EFI_HANDLE agent,
                EFI_HANDLE controller, uint32_t attributes) {
  Instance* instance = Find(handle, *guid);
  if (instance == nullptr) return Exists(handle) ? EFI_UNSUPPORTED : EFI_INVALID_PARAMETER;
  if (attributes != EFI_OPEN_PROTOCOL_TEST_PROTOCOL) *interface = instance->Interface;
  for (const auto& user : instance->Users) {
    if ((user.Attributes & attributes & EFI_OPEN_PROTOCOL_BY_DRIVER) != 0)
      return user.AgentHandle == agent ? EFI_ALREADY_STARTED : EFI_ACCESS_DENIED;
  }
  if ((attributes & (EFI_OPEN_PROTOCOL_BY_DRIVER | EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER)) != 0)
    instance->Users.push_back({agent, controller, attributes, 1});
  return EFI_SUCCESS;
}

EFI_STATUS Close(EFI_HANDLE handle, const EFI_GUID* guid, EFI_HANDLE agent, EFI_HANDLE controller) {
  Instance* instance = Find(handle, *guid);
  if (instance == nullptr) return EFI_NOT_FOUND;
  std::erase_if(instance->Users, [&](const auto& user) {
    return user.AgentHandle == agent && user.ControllerHandle == controller;
  });
  return EFI_SUCCESS;
}

EFI_STATUS ListUsers(EFI_HANDLE handle, const EFI_GUID* guid, EFI_OPEN_PROTOCOL_INFORMATION_ENTRY** users,
                     size_t* count) {
  const Instance* instance = Find(handle, *guid);
  return instance != nullptr ? ReturnInPool(instance->Users, users, count) : EFI_NOT_FOUND;
}

EFI_STATUS ListProtocols(EFI_HANDLE handle, EFI_GUID*** buffer, size_t* count) {
  std::vector<EFI_GUID*> guids;
  for (Instance& instance : gInstances) {
    if (instance.Handle == handle) guids.push_back(&instance.Guid);
  }
  return guids.empty() ? EFI_INVALID_PARAMETER : ReturnInPool(guids, buffer, count);
}

std::vector<EFI_HANDLE> Search(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* guid, void* registration) {
  std::vector<EFI_HANDLE> handles;
  if (type == ByRegisterNotify) {
    auto& news = static_cast<Notification*>(registration)->NewHandles;
    if (news.empty()) return handles;
    handles.push_back(news.front());
    news.pop_front();
    return handles;
  }
  for (const Instance& instance : gInstances) {
    if (type == ByProtocol ? instance.Guid == *guid : std::ranges::count(handles, instance.Handle) == 0)
      handles.push_back(instance.Handle);
  }
  return handles;
}

EFI_STATUS LocateHandleBuffer(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* guid, void* key, size_t* count,
                              EFI_HANDLE** buffer) {
  const auto handles = Search(type, guid, key);
  return handles.empty() ? EFI_NOT_FOUND : ReturnInPool(handles, buffer, count);
}

EFI_STATUS LocateHandle(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* guid, void* key, size_t* size,
                        EFI_HANDLE* buffer) {
  const auto handles = Search(type, guid, key);
  if (handles.empty()) return EFI_NOT_FOUND;
  const size_t needed = handles.size() * sizeof(EFI_HANDLE);
  if (std::exchange(*size, needed) < needed) return EFI_BUFFER_TOO_SMALL;
  std::ranges::copy(handles, buffer);
  return EFI_SUCCESS;
}

EFI_STATUS Locate(const EFI_GUID* guid, void* registration, void** interface) {
  const auto handles = Search(registration != nullptr ? ByRegisterNotify : ByProtocol, guid, registration);
  *interface = handles.empty() ? nullptr : Find(handles.front(), *guid)->Interface;
  return handles.empty() ? EFI_NOT_FOUND : EFI_SUCCESS;
}

EFI_STATUS LocateDevicePath(const EFI_GUID* guid, const EFI_DEVICE_PATH_PROTOCOL** path, EFI_HANDLE* device) {
  const ByteSpan wanted = DevicePathBytes(*path);
  size_t longest = 0;
  for (const EFI_HANDLE handle : Search(ByProtocol, guid, nullptr)) {
    const ByteSpan own = DevicePathOfHandle(handle);
    const size_t size = own.empty() ? 0 : own.size() - sizeof(EFI_DEVICE_PATH_PROTOCOL);
    if (size <= longest || size > wanted.size() || !SameBytes(own.first(size), wanted.first(size))) continue;
    longest = size;
    *device = handle;
  }
  *path = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(wanted.data() + longest);
  return longest != 0 ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS Connect(EFI_HANDLE controller, EFI_HANDLE*, const EFI_DEVICE_PATH_PROTOCOL* remaining, BOOLEAN) {
  bool started = false;
  for (const EFI_HANDLE handle : LocateHandles<EFI_DRIVER_BINDING_PROTOCOL>()) {
    auto* driver = HandleProtocol<EFI_DRIVER_BINDING_PROTOCOL>(handle);
    started |= driver->Supported(driver, controller, remaining) == EFI_SUCCESS &&
               driver->Start(driver, controller, remaining) == EFI_SUCCESS;
  }
  return started ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS Disconnect(EFI_HANDLE controller, EFI_HANDLE, EFI_HANDLE) {
  for (const EFI_GUID& guid : ProtocolsOnHandle(controller)) {
    for (const auto& user : OpenProtocolInformation(controller, guid)) {
      auto* driver = HandleProtocol<EFI_DRIVER_BINDING_PROTOCOL>(user.AgentHandle);
      if (driver != nullptr && (user.Attributes & EFI_OPEN_PROTOCOL_BY_DRIVER) != 0)
        driver->Stop(driver, controller, 0, nullptr);
    }
  }
  return EFI_SUCCESS;
}

}  // namespace

void InstallProtocolServices(EFI_BOOT_SERVICES& services) {
  gInstances.clear();
  gNotifications.clear();
  gDevicePaths.clear();
  gLastHandleNumber = 0x1000;
  services.InstallProtocolInterface = Install;
  services.UninstallProtocolInterface = Uninstall;
  services.ReinstallProtocolInterface = Reinstall;
  services.OpenProtocol = Open;
  services.CloseProtocol = Close;
  services.OpenProtocolInformation = ListUsers;
  services.ProtocolsPerHandle = ListProtocols;
  services.LocateHandleBuffer = LocateHandleBuffer;
  services.LocateHandle = LocateHandle;
  services.LocateProtocol = Locate;
  services.LocateDevicePath = LocateDevicePath;
  services.ConnectController = Connect;
  services.DisconnectController = Disconnect;
  services.HandleProtocol = [](EFI_HANDLE handle, const EFI_GUID* guid, void** interface) {
    return Open(handle, guid, interface, nullptr, nullptr, EFI_OPEN_PROTOCOL_BY_HANDLE_PROTOCOL);
  };
  services.RegisterProtocolNotify = [](const EFI_GUID* guid, EFI_EVENT event, void** registration) {
    *registration = &gNotifications.emplace_back(*guid, event);
    return EFI_SUCCESS;
  };
}

void ForgetProtocolNotifications(EFI_EVENT event) {
  gNotifications.remove_if([&](const Notification& notification) { return notification.Event == event; });
}

EFI_HANDLE NewDeviceHandle(const DevicePath& path) {
  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, *const_cast<EFI_DEVICE_PATH_PROTOCOL*>(gDevicePaths.emplace_back(path).Get()));
  return handle;
}

DevicePath PciPath(uint8_t slot) {
  constexpr uint32_t kPciRoot[] = {0x0A0341D0, 0};
  const uint8_t function_and_device[] = {0, slot};
  return AppendDevicePathNode(AppendDevicePathNode({}, ACPI_DEVICE_PATH, ACPI_DP, BytesOf(kPciRoot)).Bytes(),
                              HARDWARE_DEVICE_PATH, HW_PCI_DP, function_and_device);
}

DevicePath UsbPath(uint8_t port) {
  constexpr uint8_t kUsbSlot = 0x14;
  const uint8_t port_and_interface[] = {port, 0};
  return AppendDevicePathNode(PciPath(kUsbSlot).Bytes(), MESSAGING_DEVICE_PATH, MSG_USB_DP,
                              port_and_interface);
}

DevicePath SataPath(uint16_t port) {
  constexpr uint8_t kSataSlot = 0x1F;
  constexpr uint16_t kNoPortMultiplier = 0xFFFF;
  const uint16_t address[] = {port, kNoPortMultiplier, 0};
  return AppendDevicePathNode(PciPath(kSataSlot).Bytes(), MESSAGING_DEVICE_PATH, MSG_SATA_DP,
                              BytesOf(address));
}

void RemoveProtocol(const EFI_GUID& protocol) {
  for (const EFI_HANDLE handle : LocateHandles(protocol))
    Uninstall(handle, &protocol, Find(handle, protocol)->Interface);
}

}  // namespace host
