#include "update/net/tcp_connection.h"

namespace {

constexpr uint8_t kTimeToLive = 128;
constexpr uint32_t kSilenceSeconds = 20;
constexpr uint32_t kCloseSeconds = 3;

constexpr EFI_TCP4_OPTION kOptions{.ReceiveBufferSize = 0xFFFF,
                                   .SendBufferSize = 0xFFFF,
                                   .MaxSynBackLog = 5,
                                   .ConnectionTimeout = 15,
                                   .DataRetries = 12,
                                   .FinTimeout = 2,
                                   .TimeWaitTimeout = 1,
                                   .KeepAliveProbes = 6,
                                   .KeepAliveTime = 7200,
                                   .KeepAliveInterval = 30,
                                   .EnableNagle = true};

constexpr OpenFailureLines kOpenFailures{.NoBinding = "Locate Tcp4 Binding Protocol Fail\n",
                                         .NoChild = "Create Tcp Instance Fail\n",
                                         .NoProtocol = "Open Tcp Protocol Fail\n"};

}  // namespace

EFI_STATUS TcpConnection::Connect(EFI_HANDLE nic, const EFI_IP4_IPCONFIG_DATA* routes,
                                  const EFI_IPv4_ADDRESS& server, uint16_t port) {
  if (nic == nullptr) return EFI_ABORTED;
  nic_ = nic;
  routes_ = routes;
  server_ = server;
  port_ = port;
  NET_Debug_Print("HTTP Connect\n");
  NET_Debug_Print("DeviceHandle=%x\n", reinterpret_cast<uintptr_t>(nic));
  EFI_STATUS status = Traced(tcp_.Open(nic, image_, kOpenFailures), "Open Tcp4 Protocol Fail\n");
  if (!EFI_ERROR(status)) status = Traced(completion_.Create(), "Initialize Instance Data Fail\n");
  if (!EFI_ERROR(status)) status = Traced(Configure(server, port), "Configure Instance Fail\n");
  if (EFI_ERROR(status)) return status;

  if (routes != nullptr) {
    NET_Debug_Print("HTTP Route\n");
    status = Traced(tcp_.AddRoutes(*routes), "TCP Add Route Fail, Status = %r\n");
    if (EFI_ERROR(status)) return Traced(status, "HTTP add route table fail\n");
  }

  NET_Debug_Print("TCP Connect\n");
  EFI_TCP4_CONNECTION_TOKEN token{{completion_.Arm(), EFI_NOT_READY}};
  status = Traced(tcp_->Connect(tcp_.Get(), &token), "Connect to Server Fail\n");
  if (EFI_ERROR(status)) return status;
  NET_Debug_Print("Tcp4->Connect success\n");
  status = Traced(Await(token.CompletionToken, kSilenceSeconds), "Connect to Flag Fail=%r\n");
  if (!EFI_ERROR(status)) NET_Debug_Print("HTTP Start\n");
  return status;
}

EFI_STATUS TcpConnection::Reconnect() {
  if (nic_ == nullptr) return EFI_NOT_STARTED;
  return Connect(nic_, routes_, server_, port_);
}

void TcpConnection::Retarget(const EFI_IPv4_ADDRESS& server, uint16_t port) {
  if (server == server_ && port == port_) return;
  if (IsConnected()) Disconnect();
  server_ = server;
  port_ = port;
}

EFI_STATUS TcpConnection::Send(std::string text) {
  if (!tcp_) return EFI_NOT_STARTED;
  const auto length = static_cast<uint32_t>(text.size());
  NET_Debug_Print("TransferData = %a\n", text);
  NET_Debug_Print("Tcp4pack->TxData.DataLength = %d\n", length);
  EFI_TCP4_TRANSMIT_DATA data{
      .Push = true, .DataLength = length, .FragmentCount = 1, .FragmentTable = {{length, text.data()}}};
  EFI_TCP4_IO_TOKEN token{{completion_.Arm(), EFI_NOT_READY}, {.TxData = &data}};
  const EFI_STATUS status = tcp_->Transmit(tcp_.Get(), &token);
  NET_Debug_Print("HttpTransmit Status = %r\n", status);
  return EFI_ERROR(status) ? status : Await(token.CompletionToken, kSilenceSeconds);
}

EFI_STATUS TcpConnection::Receive(ByteSpan& segment) {
  if (!tcp_) return EFI_NOT_STARTED;
  EFI_TCP4_RECEIVE_DATA data{
      .DataLength = kSegmentSize, .FragmentCount = 1, .FragmentTable = {{kSegmentSize, segment_.data()}}};
  EFI_TCP4_IO_TOKEN token{{completion_.Arm(), EFI_NOT_READY}, {.RxData = &data}};
  EFI_STATUS status = tcp_->Receive(tcp_.Get(), &token);
  if (!EFI_ERROR(status)) status = Await(token.CompletionToken, kSilenceSeconds);
  if (!EFI_ERROR(status)) segment = ByteSpan(segment_).first(std::min(data.DataLength, kSegmentSize));
  return status;
}

EFI_STATUS TcpConnection::Disconnect(bool abort) {
  NET_Debug_Print("Tarvel: HTTP Disconnect\n");
  if (!tcp_) return EFI_NOT_STARTED;
  EFI_TCP4_CLOSE_TOKEN token{{completion_.Arm(), EFI_NOT_READY}, abort};
  EFI_STATUS status = Traced(tcp_->Close(tcp_.Get(), &token), "Tarvel: close Cmd Tcp4 fail1\n");
  if (!EFI_ERROR(status))
    status = Traced(Await(token.CompletionToken, kCloseSeconds), "Tarvel: close Cmd Tcp4 fail2\n");

  NET_Debug_Print("Debug: Close TCP4 Protocol\n");
  const EFI_STATUS destroyed = Traced(tcp_.Close(), "TcpSb->DestroyChild() = %r\n");
  if (!EFI_ERROR(destroyed)) NET_Debug_Print("Debug: Destroy child success\n");
  return EFI_ERROR(status) ? status : destroyed;
}

EFI_STATUS TcpConnection::Configure(const EFI_IPv4_ADDRESS& server, uint16_t port) {
  NET_Debug_Print("Configure Instance\n");
  NET_Debug_Print("RemoteAddr = %s \n", DottedAddress(server));
  NET_Debug_Print("RemotePort = %d\n", port);
  const EFI_TCP4_CONFIG_DATA config{.TimeToLive = kTimeToLive,
                                    .AccessPoint = {.StationAddress = station_,
                                                    .SubnetMask = mask_,
                                                    .RemoteAddress = server,
                                                    .RemotePort = port,
                                                    .ActiveFlag = true},
                                    .ControlOption = &kOptions};
  return Traced(tcp_->Configure(tcp_.Get(), &config), "TCP Configure Fail\n");
}

// A request that runs out of time ends the connection: not every stack can give one token back.
EFI_STATUS TcpConnection::Await(const EFI_TCP4_COMPLETION_TOKEN& token, uint32_t seconds) {
  const EFI_STATUS status = completion_.Wait(seconds, tcp_.Get());
  if (!EFI_ERROR(status)) return token.Status;
  tcp_.Close();
  return status;
}
