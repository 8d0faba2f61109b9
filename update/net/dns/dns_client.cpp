#include "update/net/dns/dns_client.h"

#include "update/net/dns/dns_message.h"
#include "update/net/random.h"
#include "update/net/tcp_connection.h"

namespace {

constexpr uint16_t kDnsPort = 53;
constexpr uint8_t kTimeToLive = 64;
constexpr uint32_t kWaitSeconds = 10;
// Over all the answers of one lookup, as one answer may hold them: more than any provider chains, and a loop
// of aliases ends here.
constexpr size_t kMostAliases = 8;
constexpr uint16_t kFirstEphemeralPort = 49152;
constexpr uint16_t kEphemeralPorts = 16384;

constexpr OpenFailureLines kOpenFailures{.NoBinding = "Locate Udp4 Binding Protocol Fail\n",
                                         .NoChild = "Create Udp Instance Fail\n",
                                         .NoProtocol = "Open Udp Protocol Fail Status = %r\n"};

ByteVector TakeDatagram(const EFI_UDP4_RECEIVE_DATA& data) {
  ByteWriter datagram;
  for (const auto& fragment : std::span(data.FragmentTable, data.FragmentCount))
    datagram.Bytes({static_cast<const uint8_t*>(fragment.FragmentBuffer), fragment.FragmentLength});
  gBS->SignalEvent(data.RecycleSignal);
  return datagram.Take();
}

// What a server that answers with an error code means for the lookup: only a name error is its last word.
EFI_STATUS RcodeStatus(DnsRcode rcode) {
  if (rcode == DnsRcode::NoError) return EFI_SUCCESS;
  return rcode == DnsRcode::NameError ? EFI_NOT_FOUND : EFI_PROTOCOL_ERROR;
}

// Left to it, the stack takes the port after the last one, which tells a forger of answers where to aim.
uint16_t EphemeralPort() {
  return static_cast<uint16_t>(kFirstEphemeralPort + NET_Random() % kEphemeralPorts);
}

}  // namespace

DNS_CLIENT_DATA::DNS_CLIENT_DATA(EFI_HANDLE image, const EFI_IPv4_ADDRESS& station,
                                 const EFI_IPv4_ADDRESS& mask, const EFI_IPv4_ADDRESS& server)
    : image_(image),
      config_{.AcceptBroadcast = true,
              .AllowDuplicatePort = true,
              .TimeToLive = kTimeToLive,
              .StationAddress = station,
              .SubnetMask = mask,
              .StationPort = EphemeralPort(),
              .RemoteAddress = server,
              .RemotePort = kDnsPort} {}

EFI_STATUS DNS_CLIENT_DATA::Connect(EFI_HANDLE nic, const EFI_IP4_IPCONFIG_DATA* routes) {
  if (nic == nullptr) return EFI_ABORTED;
  nic_ = nic;
  routes_ = routes;
  NET_Debug_Print("DNS Connect start\n");
  NET_Debug_Print("Open UDP4 Protocol\n");
  NET_Debug_Print("DeviceHandle=%x\n", reinterpret_cast<uintptr_t>(nic));
  EFI_STATUS status = Traced(udp_.Open(nic, image_, kOpenFailures), "Open Udp4 Protocol Fail\n");
  if (!EFI_ERROR(status)) status = Traced(CreateEvents(), "Initialize UDP4 Instance Data Fail\n");
  if (EFI_ERROR(status)) return status;

  NET_Debug_Print("Configure UDP4 Instance\n");
  NET_Debug_Print("SubnetMask = %s \n", DottedAddress(config_.SubnetMask));
  status = Traced(udp_->Configure(udp_.Get(), &config_), "UDP Configure Fail\n");
  if (EFI_ERROR(status)) return Traced(status, "Configure UDP4 Instance Fail\n");

  if (routes != nullptr) {
    NET_Debug_Print("DNS Route\n");
    status = Traced(udp_.AddRoutes(*routes), "Udp Add Route Fail, Status = %r\n");
    if (EFI_ERROR(status)) return Traced(status, "DNS add route table fail\n");
  }

  // As the stack has taken it.
  status = udp_->GetModeData(udp_.Get(), &config_, nullptr, nullptr, nullptr);
  NET_Debug_Print("DNSptr->Udp4CfgData->StationPort=%d\n", config_.StationPort);
  return status;
}

EFI_STATUS DNS_CLIENT_DATA::Resolve(std::string_view host, std::string_view first_line,
                                    std::vector<EFI_IPv4_ADDRESS>& addresses) {
  if (!udp_) return EFI_NOT_STARTED;
  std::string name(host);
  for (size_t aliases = 0;;) {
    DnsAnswer answer;
    const EFI_STATUS status = Ask(name, first_line, answer);
    if (EFI_ERROR(status)) return status;
    aliases += answer.AliasesFollowed;
    if (aliases > kMostAliases) return Traced(EFI_NOT_FOUND, "Too many aliases\n");
    if (!answer.Addresses.empty()) {
      addresses = std::move(answer.Addresses);
      return EFI_SUCCESS;
    }
    if (answer.Alias.empty()) return EFI_NOT_FOUND;
    NET_Debug_Print("The answer ends at the alias %a\n", answer.Alias);
    name = std::move(answer.Alias);
  }
}

EFI_STATUS DNS_CLIENT_DATA::Ask(std::string_view name, std::string_view first_line, DnsAnswer& answer) {
  const auto transaction_id = static_cast<uint16_t>(NET_Random());
  NET_Debug_Print(first_line, transaction_id);
  auto query = BuildDnsQuery(transaction_id, name);
  if (!query) return EFI_INVALID_PARAMETER;

  ByteVector reply;
  EFI_STATUS status = Traced(Transmit(*query), "DNSTransmit Fail\n");
  if (!EFI_ERROR(status)) status = Traced(Receive(*query, reply), "DNS Receive Fail: %r\n");
  if (EFI_ERROR(status)) return status;
  auto found = DNS_Check_Answer(*query, reply);
  if (found && found->Truncated && found->Addresses.empty()) {
    NET_Debug_Print("The answer is truncated; asking over TCP\n");
    status = Traced(AskOverTcp(*query, reply), "DNS over TCP Fail: %r\n");
    if (EFI_ERROR(status)) return status;
    found = DNS_Check_Answer(*query, reply);
  }
  // A server that will not resolve for us, or says that it cannot: another may.
  if (!found) return EFI_PROTOCOL_ERROR;
  answer = std::move(*found);
  return RcodeStatus(answer.Rcode);
}

// Over TCP each message goes behind its length (RFC 1035, section 4.2.2).
EFI_STATUS DNS_CLIENT_DATA::AskOverTcp(ByteSpan query, ByteVector& answer) {
  TcpConnection tcp(image_, config_.StationAddress, config_.SubnetMask);
  EFI_STATUS status = tcp.Connect(nic_, routes_, config_.RemoteAddress, kDnsPort);
  const ByteVector message = ByteWriter().BigEndian<uint16_t>(query.size()).Bytes(query).Take();
  if (!EFI_ERROR(status)) status = tcp.Send(std::string(AsText(message)));

  ByteWriter received;
  const auto expected = [&] { return sizeof(uint16_t) + ByteReader(received.View()).BigEndian<uint16_t>(); };
  while (!EFI_ERROR(status) && (received.Size() < sizeof(uint16_t) || received.Size() < expected())) {
    ByteSpan segment;
    status = tcp.Receive(segment);
    if (!EFI_ERROR(status)) received.Bytes(segment);
  }
  tcp.Disconnect();
  if (EFI_ERROR(status)) return status;
  answer = ToVector(received.View().subspan(sizeof(uint16_t), expected() - sizeof(uint16_t)));
  if (!AnswersQuery(query, answer)) return EFI_PROTOCOL_ERROR;
  NET_Debug_Print("RxData size = %d\n", answer.size());
  return EFI_SUCCESS;
}

EFI_STATUS DNS_CLIENT_DATA::CreateEvents() {
  NET_Debug_Print("Initialize UDP4 Instance Data\n");
  const EFI_STATUS status =
      Traced(transmitted_.Create(), "CreateEvent TransmitCallback error, Status = %r\n");
  if (EFI_ERROR(status)) return status;
  return Traced(received_.Create(), "CreateEvent ReceiveCallback error, Status = %r\n");
}

EFI_STATUS DNS_CLIENT_DATA::Transmit(ByteVector& query) {
  NET_Debug_Print("DNS TransferData = %s\n", FormatBytes(query, u"%x "));
  const auto length = static_cast<uint32_t>(query.size());
  NET_Debug_Print("Udp4Pack->TxData.DataLength = %d\n", length);
  EFI_UDP4_SESSION_DATA session{config_.StationAddress, config_.StationPort, config_.RemoteAddress, kDnsPort};
  EFI_UDP4_TRANSMIT_DATA data{.UdpSessionData = &session,
                              .DataLength = length,
                              .FragmentCount = 1,
                              .FragmentTable = {{length, query.data()}}};
  EFI_UDP4_COMPLETION_TOKEN token{transmitted_.Arm(), EFI_NOT_READY, {.TxData = &data}};

  EFI_STATUS status = udp_->Transmit(udp_.Get(), &token);
  if (EFI_ERROR(status)) return status;
  Deadline deadline;
  status = deadline.Start(kWaitSeconds);
  if (!EFI_ERROR(status)) status = Await(token, transmitted_, deadline);
  NET_Debug_Print("Udp4Pack->TransmitToken.Status = %r\n", status);
  // The stack gives up on an address that nobody answers for sooner than we do: a silent server too.
  return status == EFI_NO_MAPPING ? EFI_TIMEOUT : status;
}

// Until the answer to the query comes, or the time is up: whatever else arrives, from anyone, is dropped.
EFI_STATUS DNS_CLIENT_DATA::Receive(ByteSpan query, ByteVector& answer) {
  NET_Debug_Print("DNS Receive\n");
  Deadline deadline;
  EFI_STATUS status = deadline.Start(kWaitSeconds);
  while (!EFI_ERROR(status)) {
    EFI_UDP4_COMPLETION_TOKEN token{received_.Arm(), EFI_NOT_READY};
    status = Traced(udp_->Receive(udp_.Get(), &token), "DNSReceive failed: %r\n");
    if (!EFI_ERROR(status)) status = Await(token, received_, deadline);
    NET_Debug_Print("Udp4pack->ReceiveToken.Status = %r\n", status);
    // A host without a name server answers with an ICMP error, which says no more than silence does.
    if (status == EFI_ICMP_ERROR) return EFI_TIMEOUT;
    if (EFI_ERROR(status)) return status;
    if (token.Packet.RxData == nullptr) continue;

    const EFI_UDP4_SESSION_DATA session = token.Packet.RxData->UdpSession;
    answer = TakeDatagram(*token.Packet.RxData);
    NET_Debug_Print("RxData size = %d\n", answer.size());
    NET_Debug_Print("RxData = %s\n", FormatBytes(answer, u"%x "));
    if (session.SourceAddress == config_.RemoteAddress && session.SourcePort == kDnsPort &&
        session.DestinationPort == config_.StationPort && AnswersQuery(query, answer))
      return EFI_SUCCESS;
    NET_Debug_Print("Dropped a datagram from %s:%d that does not answer the query\n",
                    DottedAddress(session.SourceAddress), session.SourcePort);
  }
  return status;
}

// The stack no longer holds the token afterwards.
EFI_STATUS DNS_CLIENT_DATA::Await(EFI_UDP4_COMPLETION_TOKEN& token, const Completion& completion,
                                  Deadline& deadline) {
  const EFI_STATUS status = completion.Wait(deadline, udp_.Get());
  if (!EFI_ERROR(status)) return token.Status;
  udp_->Cancel(udp_.Get(), &token);
  return status;
}
