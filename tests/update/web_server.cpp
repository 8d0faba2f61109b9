#include "tests/update/web_server.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/support/pool.h"
#include "platform/support/protocols.h"
#include "platform/uefi/tcp4.h"
#include "update/net/addresses.h"
#include "update/net/protocols.h"

namespace {

constexpr EFI_IPv4_ADDRESS kServerAddress = {{192, 0, 2, 80}};
constexpr std::string_view kEndOfHeader = "\r\n\r\n";

EFI_HANDLE gAdapter;
std::string gResponse;
std::map<std::string, std::string, std::less<>> gAnswers;
std::string gRequests;
// What is left to send of the answer to the last request.
std::string gUnsent;

EFI_STATUS Complete(EFI_TCP4_COMPLETION_TOKEN& token, EFI_STATUS status) {
  token.Status = status;
  gBS->SignalEvent(token.Event);
  return EFI_SUCCESS;
}

EFI_STATUS Transmit(EFI_TCP4_PROTOCOL*, EFI_TCP4_IO_TOKEN* token) {
  const EFI_TCP4_TRANSMIT_DATA& data = *token->Packet.TxData;
  for (uint32_t i = 0; i < data.FragmentCount; ++i) {
    const EFI_NETWORK_FRAGMENT_DATA& fragment = data.FragmentTable[i];
    gRequests.append(static_cast<const char*>(fragment.FragmentBuffer), fragment.FragmentLength);
  }
  if (!gRequests.ends_with(kEndOfHeader)) return Complete(token->CompletionToken, EFI_SUCCESS);
  const size_t line = gRequests.rfind("GET ");
  const std::string_view path = std::string_view(gRequests).substr(line + 4);
  const auto answer = gAnswers.find(path.substr(0, path.find(' ')));
  gUnsent = answer != gAnswers.end() ? answer->second : gResponse;
  return Complete(token->CompletionToken, EFI_SUCCESS);
}

// A connection with nothing more to send is closed by the server.
EFI_STATUS Receive(EFI_TCP4_PROTOCOL*, EFI_TCP4_IO_TOKEN* token) {
  if (gUnsent.empty()) return Complete(token->CompletionToken, EFI_CONNECTION_FIN);
  EFI_TCP4_RECEIVE_DATA& data = *token->Packet.RxData;
  EFI_NETWORK_FRAGMENT_DATA& fragment = data.FragmentTable[0];
  const size_t count = std::min<size_t>(fragment.FragmentLength, gUnsent.size());
  std::memcpy(fragment.FragmentBuffer, gUnsent.data(), count);
  fragment.FragmentLength = data.DataLength = static_cast<uint32_t>(count);
  gUnsent.erase(0, count);
  return Complete(token->CompletionToken, EFI_SUCCESS);
}

EFI_TCP4_PROTOCOL gTcp{
    .Configure = [](auto, auto) { return EFI_SUCCESS; },
    .Routes = [](auto, auto, auto, auto, auto) { return EFI_SUCCESS; },
    .Connect = [](auto, auto token) { return Complete(token->CompletionToken, EFI_SUCCESS); },
    .Transmit = Transmit,
    .Receive = Receive,
    .Close =
        [](auto, auto token) {
          gUnsent.clear();
          return Complete(token->CompletionToken, EFI_SUCCESS);
        },
    .Poll = [](auto) { return EFI_SUCCESS; },
};

EFI_SERVICE_BINDING_PROTOCOL gTcpBinding{
    .CreateChild = [](auto, EFI_HANDLE* child) { return InstallProtocol(*child, gTcp); },
    .DestroyChild = [](auto, EFI_HANDLE child) { return UninstallProtocol(child, gTcp); },
};

EFI_STATUS ListAdapter(size_t* count, EFI_HANDLE** handles) {
  *count = 1;
  *handles = static_cast<EFI_HANDLE*>(CopyToPool(ByteVector(sizeof(EFI_HANDLE))));
  **handles = gAdapter;
  return EFI_SUCCESS;
}

VEMO_CABLE_PROTOCOL gLeasedCable{
    .DeviceHandle = [](auto, auto count, auto handles) { return ListAdapter(count, handles); },
    .Start = [](auto, auto, auto) { return EFI_SUCCESS; },
    .Stop = [](auto) { return EFI_SUCCESS; },
};

VEMO_DNS_PROTOCOL gNamingDns{
    .DNSDeviceHandle = [](auto, auto count, auto handles) { return ListAdapter(count, handles); },
    .DNSInit =
        [](auto, auto dns, auto) {
          *dns = nullptr;
          return EFI_SUCCESS;
        },
    .DNSConnect = [](auto, auto, auto, auto) { return EFI_SUCCESS; },
    .GetIPbyName =
        [](auto, auto, auto) {
          gNetServerAddresses = {kServerAddress};
          gNetServerAddress = kServerAddress;
          return EFI_SUCCESS;
        },
};

}  // namespace

// A new server has had no requests, and the adapter that it sits behind is one of this machine's.
WebServer::WebServer() {
  gAdapter = nullptr;
  gResponse.clear();
  gAnswers.clear();
  gRequests.clear();
  gUnsent.clear();
  EXPECT_EQ(InstallProtocol(gAdapter, gTcpBinding, EFI_TCP4_PROTOCOL::kServiceBindingGuid), EFI_SUCCESS);
  gCableProtocol = &gLeasedCable;
  gDnsProtocol = &gNamingDns;
}

void WebServer::Publish(std::string_view body) {
  gResponse = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  gResponse += body;
}

void WebServer::Answer(std::string_view path, std::string_view response) {
  gAnswers.insert_or_assign(std::string(path), std::string(response));
}

const std::string& WebServer::Requests() const {
  return gRequests;
}
