#include "update/net/cable.h"

#include "platform/uefi/dhcp4.h"
#include "update/net/completion.h"
#include "update/net/dhcp_options.h"
#include "update/net/service_child.h"

namespace {

enum DhcpOption : uint8_t { kSubnetMask = 1, kRouter = 3, kNameServer = 6, kParameterRequestList = 55 };
constexpr uint8_t kWantedParameters[] = {kParameterRequestList, 3, kSubnetMask, kRouter, kNameServer};

constexpr uint32_t kLeaseWaitSeconds = 11;
constexpr size_t kPauseMicroseconds = 10'000;

constexpr OpenFailureLines kOpenFailures{.NoBinding = "Cable_Init create service child fail -%r!\n",
                                         .NoChild = "Cable_Init create service child fail -%r!\n",
                                         .NoProtocol = "Cable_Init open protocol fail -%r!\n"};

EFI_STATUS RunExchange(EFI_DHCP4_PROTOCOL* dhcp, EFI_DHCP4_CONFIG_DATA config, Completion& finished) {
  const uint8_t* const options[] = {kWantedParameters};
  config.OptionCount = std::size(options);
  config.OptionList = options;
  EFI_STATUS status = Traced(dhcp->Configure(dhcp, &config), "Cable_Init DHCP configurature fail -%r!\n");
  if (!EFI_ERROR(status)) status = Traced(finished.Create(), "Cable_Init create event fail -%r!\n");
  if (!EFI_ERROR(status)) status = Traced(dhcp->Start(dhcp, finished.Arm()), "Cable_Init start fail -%r!\n");
  if (EFI_ERROR(status)) return status;

  status = WaitUntil(kLeaseWaitSeconds, [&] {
    gBS->Stall(kPauseMicroseconds);
    return finished.IsDone();
  });
  // An exchange left running would go on for the whole interface.
  if (EFI_ERROR(status)) dhcp->Stop(dhcp);
  return Traced(status, "Cable_Init timeout fail -%r!\n");
}

// The platform's record is trusted for its length; what it holds came from the wire.
std::vector<EFI_IPv4_ADDRESS> NameServersOf(const EFI_DHCP4_MODE_DATA& mode) {
  if (mode.ReplyPacket == nullptr) return {};
  EFI_DHCP4_PACKET_HEAD head;
  std::memcpy(&head, mode.ReplyPacket, sizeof(head));
  const auto* message = static_cast<const uint8_t*>(mode.ReplyPacket) + sizeof(head);
  const size_t room = head.Size - std::min<size_t>(head.Size, sizeof(head));
  return LeaseNameServers({message, std::min<size_t>(head.Length, room)});
}

}  // namespace

EFI_STATUS Cable_Init(VEMO_CABLE_PROTOCOL* cable, EFI_HANDLE nic, EFI_IP4_IPCONFIG_DATA* config) {
  if (cable == nullptr || nic == nullptr || config == nullptr)
    return Traced(EFI_INVALID_PARAMETER, "Cable_Init invalid parameters!\n");

  Completion finished;
  ServiceChild<EFI_DHCP4_PROTOCOL> dhcp;
  EFI_DHCP4_MODE_DATA mode{};
  gNetLeaseNameServers.clear();
  EFI_STATUS status = dhcp.Open(nic, cable->ImageHandle, kOpenFailures);
  if (!EFI_ERROR(status)) status = dhcp->GetModeData(dhcp.Get(), &mode);
  if (EFI_ERROR(status)) return status;

  if (mode.State == Dhcp4Bound) {
    NET_Debug_Print("Cable_Init DHCP already complete!\n");
  } else {
    status = RunExchange(dhcp.Get(), mode.ConfigData, finished);
    if (!EFI_ERROR(status)) status = dhcp->GetModeData(dhcp.Get(), &mode);
    if (EFI_ERROR(status)) return status;
    if (mode.State != Dhcp4Bound) return EFI_NO_MAPPING;
  }

  NET_Debug_Print("Cable_Init start success:\n");
  for (const auto& address : {mode.ClientAddress, mode.SubnetMask, mode.RouterAddress})
    NET_Debug_Print("    %s\n", DottedAddress(address));
  gNetLeaseNameServers = NameServersOf(mode);
  for (const auto& server : gNetLeaseNameServers)
    NET_Debug_Print("    name server %s\n", DottedAddress(server));
  return MakeIpConfig(mode.ClientAddress, mode.SubnetMask, mode.RouterAddress, *config);
}
