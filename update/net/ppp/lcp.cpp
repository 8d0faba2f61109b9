#include "update/net/ppp/lcp.h"

#include "update/net/random.h"
#include "update/net/trace.h"

namespace {

enum LcpOption : uint8_t {
  kMaximumReceiveUnit = 1,
  kAsyncControlMap = 2,
  kAuthenticationProtocol = 3,
  kMagicNumber = 5,
  kProtocolCompression = 7,
  kAddressCompression = 8,
  kFcsAlternatives = 9,
};

template <typename Number>
void WriteNumberOption(ByteWriter& writer, LcpOption type, Number value) {
  WritePppOption(writer, {type, ByteWriter().BigEndian(value).View()});
}

}  // namespace

Lcp::Lcp(PppSender& sender)
    : PppAutomaton(sender, PppProtocol::Lcp), magic_(NET_Random()), request_magic_(magic_ != 0) {}

ByteVector Lcp::RequestOptions() {
  NET_Debug_Print("LCP Send Config Req\n");
  ByteWriter options;
  if (request_mru_) WriteNumberOption(options, kMaximumReceiveUnit, kPppoeMtu);
  if (request_magic_) WritePppOption(options, {kMagicNumber, BytesOf(NET_Random())});
  return options.Take();
}

void Lcp::CheckRequest(const PppOptions& options, ByteWriter& naks, ByteWriter& rejects) {
  NET_Debug_Print("LCP_Configure_Req_Check\n");
  auth_kind_ = PppAuthKind::None;
  for (const PppOption& option : options) {
    switch (option.Type) {
      case kAuthenticationProtocol:
        CheckAuthentication(option, naks);
        break;
      case kMagicNumber:
        CheckMagic(option, naks);
        break;
      case kMaximumReceiveUnit:
      case kAsyncControlMap:
      case kProtocolCompression:
      case kAddressCompression:
      case kFcsAlternatives:
        break;
      default:
        WritePppOption(rejects, option);
    }
  }
}

void Lcp::CheckAuthentication(const PppOption& option, ByteWriter& naks) {
  const auto protocol = ByteReader(option.Value).BigEndian<PppProtocol>();
  if (protocol == PppProtocol::Chap) {
    NET_Debug_Print("PPP_CHAP_PROTOCOL\n");
    auth_kind_ = PppAuthKind::Chap;
  } else if (protocol == PppProtocol::Pap) {
    NET_Debug_Print("PPP_PAP_PROTOCOL\n");
    auth_kind_ = PppAuthKind::Pap;
  } else {
    WriteNumberOption(naks, kAuthenticationProtocol, PppProtocol::Pap);
  }
}

// Our own number coming back suggests a looped line.
void Lcp::CheckMagic(const PppOption& option, ByteWriter& naks) const {
  if (ByteReader(option.Value).BigEndian<uint32_t>() == magic_)
    WriteNumberOption(naks, kMagicNumber, NET_Random());
}

bool Lcp::TakeNak(const PppPacket& packet, const PppOptions& options) {
  ByteWriter naks;
  for (const PppOption& option : options) {
    if (option.Type == kMagicNumber) CheckMagic(option, naks);
  }
  if (naks.Size() == 0) return true;
  Answer(PppCode::ConfigureNak, packet, naks.View());
  return State() == REQ_SENT;
}

void Lcp::OnConfigureReject(const PppOptions& options) {
  for (const PppOption& option : options) {
    if (option.Type == kMaximumReceiveUnit) request_mru_ = false;
    if (option.Type == kMagicNumber) request_magic_ = false;
  }
  Renegotiate();
}

void Lcp::OnOtherCode(const PppPacket& packet) {
  switch (PppCode{packet.Code}) {
    case PppCode::CodeReject:
      return GiveUp();
    case PppCode::EchoRequest:
      if (State() != STOPPING) SendEchoReply(packet);
      return;
    case PppCode::EchoReply:
      if (State() != OPENED) RejectCode(packet);
      return;
    case PppCode::DiscardRequest:
      return;
    default:
      return RejectCode(packet);
  }
}

void Lcp::SendEchoReply(const PppPacket& request) {
  NET_Debug_Print("LCP Send Echo Reply\n");
  ByteVector data = ToVector(request.Data);
  CopyBytes(data, BytesOf(magic_));
  Answer(PppCode::EchoReply, request, data);
}
