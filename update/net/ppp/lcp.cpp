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

constexpr uint8_t kChapMd5 = 5;

template <typename Number>
void WriteNumberOption(ByteWriter& writer, LcpOption type, Number value) {
  WritePppOption(writer, {type, ByteWriter().BigEndian(value).View()});
}

// The methods that we can do, as a Configure-Nak proposes them: the one that keeps the password off the
// line first.
void ProposeMethod(ByteWriter& naks, size_t refused_before) {
  ByteWriter method;
  if (refused_before == 0) {
    method.BigEndian(PppProtocol::Chap).Write(kChapMd5);
  } else {
    method.BigEndian(PppProtocol::Pap);
  }
  WritePppOption(naks, {kAuthenticationProtocol, method.View()});
}

// A number that is neither of those that the negotiation has seen.
uint32_t FreshMagic(uint32_t old, uint32_t proposed) {
  uint32_t magic = NET_Random();
  while (magic == 0 || magic == old || magic == proposed) magic = NET_Random();
  return magic;
}

}  // namespace

Lcp::Lcp(PppSender& sender)
    : PppAutomaton(sender, PppProtocol::Lcp), magic_(NET_Random()), request_magic_(magic_ != 0) {}

ByteVector Lcp::RequestOptions() {
  NET_Debug_Print("LCP Send Config Req\n");
  ByteWriter options;
  if (request_mru_) WriteNumberOption(options, kMaximumReceiveUnit, kPppoeMtu);
  if (request_magic_) WriteNumberOption(options, kMagicNumber, magic_);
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

// CHAP names its algorithm; we can do only MD5. PAP has nothing after its protocol number.
void Lcp::CheckAuthentication(const PppOption& option, ByteWriter& naks) {
  ByteReader reader(option.Value);
  const auto protocol = reader.BigEndian<PppProtocol>();
  const ByteSpan rest = reader.Rest();
  if (protocol == PppProtocol::Chap && rest.size() == 1 && rest.front() == kChapMd5) {
    NET_Debug_Print("PPP_CHAP_PROTOCOL\n");
    auth_kind_ = PppAuthKind::Chap;
  } else if (protocol == PppProtocol::Pap && rest.empty()) {
    NET_Debug_Print("PPP_PAP_PROTOCOL\n");
    auth_kind_ = PppAuthKind::Pap;
  } else {
    NET_Debug_Print("Authentication protocol %x not supported\n", protocol);
    ProposeMethod(naks, refused_methods_++);
  }
}

// Our own number coming back suggests a looped line.
void Lcp::CheckMagic(const PppOption& option, ByteWriter& naks) const {
  if (ByteReader(option.Value).BigEndian<uint32_t>() == magic_)
    WriteNumberOption(naks, kMagicNumber, NET_Random());
}

// A Nak of our magic number may mean a looped line, or a peer that drew the same: either way a new one.
bool Lcp::TakeNak(const PppPacket&, const PppOptions& options) {
  for (const PppOption& option : options) {
    if (option.Type == kMagicNumber)
      magic_ = FreshMagic(magic_, ByteReader(option.Value).BigEndian<uint32_t>());
  }
  return true;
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
      if (State() != STOPPING && State() != CLOSING) SendEchoReply(packet);
      return;
    case PppCode::EchoReply:
      if (State() != OPENED) return RejectCode(packet);
      unanswered_echoes_ = 0;
      return;
    case PppCode::DiscardRequest:
      return;
    default:
      return RejectCode(packet);
  }
}

void Lcp::SendEchoRequest() {
  ++unanswered_echoes_;
  Request(PppCode::EchoRequest, ByteWriter().BigEndian(request_magic_ ? magic_ : 0).View());
}

// Without a negotiated magic number the field is zero.
void Lcp::SendEchoReply(const PppPacket& request) {
  NET_Debug_Print("LCP Send Echo Reply\n");
  ByteVector data = ToVector(request.Data);
  CopyBytes(data, ByteWriter().BigEndian(request_magic_ ? magic_ : 0).View());
  Answer(PppCode::EchoReply, request, data);
}
