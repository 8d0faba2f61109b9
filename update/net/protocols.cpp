#include "update/net/protocols.h"

#include "generated/build_settings.h"
#include "platform/support/protocols.h"
#include "platform/uefi/dhcp4.h"
#include "update/net/cable.h"
#include "update/net/dns/dns_client.h"
#include "update/net/download/download.h"
#include "update/net/pppoe/pppoe_service.h"

EFI_HANDLE gNetHandle;
VEMO_CABLE_PROTOCOL* gCableProtocol;
VEMO_PPPOE_PROTOCOL* gPppoeProtocol;
VEMO_DNS_PROTOCOL* gDnsProtocol;
VEMO_HTTP_PROTOCOL* gHttpProtocol;
VEMO_DOWNLOAD_PROTOCOL* gDownloadProtocol;

namespace {

template <typename Service>
EFI_STATUS ListInterfaces(size_t* count, EFI_HANDLE** handles, std::string_view failure_format) {
  return Traced(gBS->LocateHandleBuffer(ByProtocol, &Service::kServiceBindingGuid, nullptr, count, handles),
                failure_format);
}

constinit VEMO_CABLE_PROTOCOL gCable{
    .DeviceHandle =
        [](auto, auto count, auto handles) {
          return ListInterfaces<EFI_DHCP4_PROTOCOL>(count, handles,
                                                    "Locate Handle Buffer support Ip4 Config2 = %r\n");
        },
    .Start = Cable_Init,
    .Stop = [](auto) { return EFI_SUCCESS; },
};

constinit VEMO_PPPOE_PROTOCOL gPppoe{
    .DeviceHandle =
        [](auto, auto count, auto handles) {
          return ListInterfaces<EFI_MANAGED_NETWORK_PROTOCOL>(count, handles,
                                                              "Error: Locate Handle Buffer = %r\n");
        },
    .PPPOEInit =
        [](auto self, auto nic, auto service, auto config) {
          NET_Debug_Print("PPPOE Start\n");
          if (nic == nullptr) return EFI_ABORTED;
          *service = new PPPOE_SERVICE(self->ImageHandle);
          return (*service)->Init(nic, *config);
        },
    .Discovery = [](auto, auto service) { return service->Discovery(); },
    .Session = [](auto, auto service, auto local, auto dns) { return service->Session(*local, *dns); },
    .Stop = [](auto, auto service) { return service->Stop(); },
};

EFI_STATUS ResolveServer(DNS_CLIENT_DATA& dns, std::string_view host, std::string_view first_line) {
  const EFI_STATUS status = dns.Resolve(host, first_line, gNetServerAddresses);
  if (!EFI_ERROR(status)) gNetServerAddress = gNetServerAddresses.front();
  return status;
}

constinit VEMO_DNS_PROTOCOL gDns{
    .DNSDeviceHandle =
        [](auto, auto count, auto handles) {
          return ListInterfaces<EFI_UDP4_PROTOCOL>(count, handles, "DNS : Locate Handle Buffer = %r\n");
        },
    .DNSInit =
        [](auto self, auto dns, auto mask) {
          NET_Debug_Print("DNS Init Start\n");
          *dns = new DNS_CLIENT_DATA(self->ImageHandle, gNetStationAddress, *mask, gNetDnsServerAddress);
          return EFI_SUCCESS;
        },
    .DNSConnect = [](auto, auto nic, auto routes, auto dns) { return dns->Connect(nic, routes); },
    .GetIPbyName =
        [](auto, auto dns, auto host) {
          return ResolveServer(*dns, host, "DNS_GetIPbyName TransactionID = %X\n");
        },
    .GetIdxIPbyName =
        [](auto, auto dns) {
          return ResolveServer(*dns, settings::kDownloadHost, "DNS_GetIdxIPbyName TransactionID = %X\n");
        },
};

constinit VEMO_HTTP_PROTOCOL gHttp{
    .DeviceHandle =
        [](auto, auto count, auto handles) {
          return ListInterfaces<EFI_TCP4_PROTOCOL>(count, handles, "Locate Handle Buffer = %r\n");
        },
    .StrToIp =
        [](auto text, auto address) {
          if (address != nullptr) *address = ParseDottedAddress(text).value_or(*address);
          return EFI_SUCCESS;
        },
    .HTTPInit =
        [](auto self, auto http, auto local, auto mask) {
          NET_Debug_Print("HTTP Init Start\n");
          *http = new HTTP_CLIENT_DATA{TcpConnection(self->ImageHandle, *local, *mask)};
          return EFI_SUCCESS;
        },
    .HTTPConnect =
        [](auto, auto nic, auto routes, auto http) {
          http->Origin = gNetServerAddress;
          return http->Tcp.Connect(nic, routes, gNetServerAddress, kHttpPort);
        },
    .GET_Idx = [](auto, auto http, auto host, auto path) { return GET_Idx(*http, host, path); },
    .HTTPDisconnect = [](auto, auto http) { return http->Tcp.Disconnect(); },
};

constinit VEMO_DOWNLOAD_PROTOCOL gDownload{
    .Download_File = Download_File,
    .GetDownloadProgress =
        [](auto, auto total, auto received) {
          *total = gDownloadTotal;
          *received = gDownloadReceived;
          return EFI_SUCCESS;
        },
};

template <typename Protocol>
EFI_STATUS InstallAndOpen(Protocol& record, Protocol*& opened) {
  if (opened != nullptr) return EFI_SUCCESS;
  const EFI_STATUS status = InstallProtocol(gNetHandle, record);
  if (EFI_ERROR(status)) return status;
  return gBS->OpenProtocol(gNetHandle, &Protocol::kGuid, reinterpret_cast<void**>(&opened), gImageHandle,
                           gNetHandle, EFI_OPEN_PROTOCOL_BY_DRIVER);
}

}  // namespace

EFI_STATUS InstallNetProtocols() {
  EFI_STATUS status = InstallAndOpen(gCable, gCableProtocol);
  if (!EFI_ERROR(status)) status = InstallAndOpen(gPppoe, gPppoeProtocol);
  if (!EFI_ERROR(status)) status = InstallAndOpen(gDns, gDnsProtocol);
  if (!EFI_ERROR(status)) status = InstallAndOpen(gHttp, gHttpProtocol);
  if (!EFI_ERROR(status)) status = InstallAndOpen(gDownload, gDownloadProtocol);
  gCable.ImageHandle = gPppoe.ImageHandle = gDns.ImageHandle = gHttp.ImageHandle = gImageHandle;
  gPppoe.ProtocolHandle = gDns.ProtocolHandle = gHttp.ProtocolHandle = gNetHandle;
  return status;
}

void ForgetNetProtocols() {
  gNetHandle = nullptr;
  gCableProtocol = nullptr;
  gPppoeProtocol = nullptr;
  gDnsProtocol = nullptr;
  gHttpProtocol = nullptr;
  gDownloadProtocol = nullptr;
}
