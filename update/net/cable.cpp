#include "update/net/cable.h"

#include "platform/uefi/dhcp4.h"
#include "update/net/completion.h"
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

}  // namespace

EFI_STATUS Cable_Init(VEMO_CABLE_PROTOCOL* cable, EFI_HANDLE nic, EFI_IP4_IPCONFIG_DATA* config) {
  if (cable == nullptr || nic == nullptr || config == nullptr)
    return Traced(EFI_INVALID_PARAMETER, "Cable_Init invalid parameters!\n");

  Completion finished;
  ServiceChild<EFI_DHCP4_PROTOCOL> dhcp;
  EFI_DHCP4_MODE_DATA mode{};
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
  return MakeIpConfig(mode.ClientAddress, mode.SubnetMask, mode.RouterAddress, *config);
}
