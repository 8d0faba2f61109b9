#include "board/network/ip4_config.h"

#include "board/network/network_stack.h"
#include "platform/support/event.h"
#include "platform/support/pool.h"
#include "platform/support/protocols.h"
#include "platform/uefi/ip4.h"

namespace board {
namespace {

class Ip4Config : public EFI_IP4_CONFIG_PROTOCOL {
 public:
  explicit Ip4Config(EFI_HANDLE nic)
      : EFI_IP4_CONFIG_PROTOCOL{
            .Start = [](auto self, auto done, auto reconfigure) { return Of(self).Begin(done, reconfigure); },
            .Stop = [](auto self) { return Of(self).End(); },
            .GetData = [](auto self, auto size, auto data) { return Of(self).Read(size, data); }},
        nic_(nic) {}

 private:
  static Ip4Config& Of(EFI_IP4_CONFIG_PROTOCOL* self) { return *static_cast<Ip4Config*>(self); }

  // Null once the stack has left the interface.
  EFI_IP4_CONFIG2_PROTOCOL* Platform() const { return HandleProtocol<EFI_IP4_CONFIG2_PROTOCOL>(nic_); }

  EFI_STATUS Begin(EFI_EVENT done, EFI_EVENT reconfigure) {
    if (done == nullptr || reconfigure == nullptr) return EFI_INVALID_PARAMETER;
    if (done_ != nullptr) return EFI_ALREADY_STARTED;
    auto* platform = Platform();
    if (platform == nullptr) return EFI_UNSUPPORTED;
    const EFI_STATUS status =
        CreateTimerEvent(watch_, Watch, this, TimerPeriodic, TimerMilliseconds(kWatchMilliseconds));
    if (EFI_ERROR(status)) return status;
    done_ = done;
    reconfigure_ = reconfigure;
    address_.reset();
    if (!ReadInterface()) {
      // Refused when DHCP is the policy already.
      const EFI_IP4_CONFIG2_POLICY policy = Ip4Config2PolicyDhcp;
      platform->SetData(platform, Ip4Config2DataTypePolicy, sizeof(policy), &policy);
    }
    Watch(nullptr, this);
    return EFI_SUCCESS;
  }

  EFI_STATUS End() {
    if (done_ == nullptr) return EFI_NOT_STARTED;
    watch_.Close();
    done_ = reconfigure_ = nullptr;
    return EFI_SUCCESS;
  }

  // The first address ends the configuration; another one later asks the caller to configure again.
  static void Watch(EFI_EVENT, void* context) {
    auto& self = *static_cast<Ip4Config*>(context);
    if (self.done_ == nullptr) return;
    const auto info = self.ReadInterface();
    if (!info || self.address_ == info->StationAddress) return;
    gBS->SignalEvent(self.address_ ? self.reconfigure_ : self.done_);
    self.address_ = info->StationAddress;
  }

  // The route table follows the record, in the caller's buffer.
  EFI_STATUS Read(size_t* size, EFI_IP4_IPCONFIG_DATA* data) const {
    if (size == nullptr) return EFI_INVALID_PARAMETER;
    if (done_ == nullptr) return EFI_NOT_STARTED;
    const auto info = ReadInterface();
    if (!info) return EFI_NOT_READY;
    const size_t needed = sizeof(*data) + info->RouteTableSize * sizeof(EFI_IP4_ROUTE_TABLE);
    if (std::exchange(*size, needed) < needed || data == nullptr) return EFI_BUFFER_TOO_SMALL;
    *data = {info->StationAddress, info->SubnetMask, info->RouteTableSize,
             reinterpret_cast<EFI_IP4_ROUTE_TABLE*>(data + 1)};
    std::copy_n(info->RouteTable, info->RouteTableSize, data->RouteTable);
    return EFI_SUCCESS;
  }

  // Null while the interface has no address.
  PoolPtr<EFI_IP4_CONFIG2_INTERFACE_INFO> ReadInterface() const {
    auto* platform = Platform();
    size_t size = 0;
    if (platform == nullptr ||
        platform->GetData(platform, Ip4Config2DataTypeInterfaceInfo, &size, nullptr) != EFI_BUFFER_TOO_SMALL)
      return {};
    PoolPtr info(static_cast<EFI_IP4_CONFIG2_INTERFACE_INFO*>(AllocateZeroedMemory(size)));
    if (!info || EFI_ERROR(platform->GetData(platform, Ip4Config2DataTypeInterfaceInfo, &size, info.Get())))
      return {};
    if (info->StationAddress == EFI_IPv4_ADDRESS{}) return {};
    return info;
  }

  // The platform's protocol does not signal an address that DHCP brings, so the interface is looked at.
  static constexpr uint64_t kWatchMilliseconds = 250;

  EFI_HANDLE nic_;
  // The caller's events, null while stopped.
  EFI_EVENT done_ = nullptr;
  EFI_EVENT reconfigure_ = nullptr;
  Event watch_;
  // The address that the caller was last told of.
  std::optional<EFI_IPv4_ADDRESS> address_;
};

void ServeNewInterfaces(EFI_EVENT, void*) {
  // The stack that is switched off comes only to be taken away again.
  if (!IsNetworkStackOn()) return;
  for (EFI_HANDLE nic : LocateHandles<EFI_IP4_CONFIG2_PROTOCOL>()) {
    if (HandleProtocol<EFI_IP4_CONFIG_PROTOCOL>(nic) == nullptr)
      InstallProtocol<EFI_IP4_CONFIG_PROTOCOL>(nic, *new Ip4Config(nic));
  }
}

}  // namespace

void InstallIp4Config() {
  Event arrival;
  CreateProtocolNotifyEvent(arrival, EFI_IP4_CONFIG2_PROTOCOL::kGuid, ServeNewInterfaces);
  ServeNewInterfaces(arrival.Release(), nullptr);
}

}  // namespace board
