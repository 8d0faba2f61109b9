#include "update/net/ppp/ppp_link.h"

#include "update/net/trace.h"

namespace {

using enum PPP_STATE;

constexpr uint32_t kTicksPerStep = 15'000 / PppLink::kTickMilliseconds;
constexpr uint32_t kTicksPerLcpResend = 3'000 / PppLink::kTickMilliseconds;
// A concentrator that vanishes without a word, or a cable pulled out, is noticed within some seconds.
constexpr uint32_t kTicksPerEcho = 1'000 / PppLink::kTickMilliseconds;
constexpr size_t kMostUnansweredEchoes = 3;
// IP with a compressed protocol field.
constexpr uint8_t kShortIpProtocol = 0x21;

}  // namespace

PppLink::PppLink(PppSender::Transmit transmit, const PppAccount& account, const IpcpAddresses& wanted)
    : sender_(std::move(transmit)), authentication_(sender_, account), ipcp_(sender_, wanted) {
  NET_Debug_Print("PPP Environment Init\n");
  lcp_.Listen();
}

void PppLink::Start() {
  NET_Debug_Print("!!PPP LCP Configure Request!!\n");
  Enter(Step::OpeningLink);
  lcp_.SendConfigureRequest();
  Advance();
}

void PppLink::Terminate() {
  NET_Debug_Print("LCP Send Terminate Req\n");
  lcp_.Close();
  Enter(Step::Closing);
}

void PppLink::PPP_Interpret(ByteSpan payload) {
  ByteReader reader(payload);
  const auto protocol = reader.BigEndian<PppProtocol>();
  if (!reader.Ok() || payload.front() == kShortIpProtocol) return;
  switch (protocol) {
    case PppProtocol::Ip:
      return;
    case PppProtocol::Lcp:
    case PppProtocol::Pap:
    case PppProtocol::Chap:
    case PppProtocol::Ipcp:
      if (const auto packet = ParsePppPacket(reader.Rest())) Dispatch(protocol, *packet);
      return Advance();
  }
  RejectProtocol(payload);
}

void PppLink::Tick() {
  if (step_ == Step::Up) return WatchPeer();
  if (step_ == Step::NotStarted || step_ == Step::Failed || step_ == Step::Closing) return;
  if (++ticks_in_step_ > kTicksPerStep) return FailStep();
  const bool unanswered =
      step_ == Step::OpeningLink && (lcp_.State() == REQ_SENT || lcp_.State() == ACK_SENT);
  if (unanswered && ticks_in_step_ % kTicksPerLcpResend == 0) lcp_.SendConfigureRequest();
}

void PppLink::WatchPeer() {
  if (++ticks_in_step_ % kTicksPerEcho != 0 || !IsUp()) return;
  if (lcp_.UnansweredEchoes() >= kMostUnansweredEchoes) {
    peer_gone_ = true;
    return Fail(PPPOE_RESULT::LcpFailed, "LCP echo fail\n");
  }
  lcp_.SendEchoRequest();
}

void PppLink::Dispatch(PppProtocol protocol, const PppPacket& packet) {
  if (protocol == PppProtocol::Lcp) {
    NET_Debug_Print("LCPCurrentState = %x\n", lcp_.State());
    NET_Debug_Print("PPP_LCP_Interpret\n");
    NET_Debug_Print("received LCP code is %d\n", packet.Code);
    lcp_.Receive(packet);
  } else if (protocol == PppProtocol::Ipcp) {
    NET_Debug_Print("PPP NCP IP Interpret\n");
    ipcp_.Receive(packet);
  } else if (lcp_.State() == OPENED) {
    protocol == PppProtocol::Pap ? authentication_.PPP_PAP_Interpret(packet)
                                 : authentication_.PPP_CHAP_Interpret(packet);
  }
}

// The rejected packet is taken to have LCP's header, as far as its bytes go.
void PppLink::RejectProtocol(ByteSpan payload) {
  ByteReader reader(payload);
  reader.Skip(sizeof(PppProtocol) + sizeof(PppCode));
  const auto identifier = reader.Read<uint8_t>();
  const size_t length = sizeof(PppProtocol) + reader.BigEndian<uint16_t>();
  sender_.Send(PppProtocol::Lcp, static_cast<uint8_t>(PppCode::ProtocolReject), identifier,
               payload.first(std::min(length, payload.size())));
}

void PppLink::Advance() {
  if (step_ == Step::NotStarted || step_ == Step::Failed || step_ == Step::Closing) return;
  if (ipcp_.HasFailed()) return Fail(PPPOE_RESULT::IpcpFailed, "IPCP_FAIL\n");
  if (step_ == Step::Authenticating && authentication_.Verdict() == PppAuthentication::Outcome::Refused)
    return FailStep();
  if (lcp_.HasFailed()) return Fail(PPPOE_RESULT::LcpFailed, "LCP_FAIL\n");

  if (step_ == Step::OpeningLink && lcp_.State() == OPENED) BeginAuthentication();
  if (step_ == Step::Authenticating && authentication_.Verdict() == PppAuthentication::Outcome::Accepted) {
    NET_Debug_Print("IPCP CurrentState set to REQ_SENT\n");
    ipcp_.Listen();
    Enter(Step::AwaitingPeerIpcp);
  }
  if (step_ == Step::AwaitingPeerIpcp && ipcp_.State() == ACK_SENT) RequestAddress();
  if (step_ == Step::OpeningIp && ipcp_.State() == OPENED) {
    NET_Debug_Print("IPCP Current State = OPENED\n");
    Enter(Step::Up);
  }
}

void PppLink::BeginAuthentication() {
  NET_Debug_Print("Set LCPCurrentState to OPEND\n");
  Enter(Step::Authenticating);
  switch (lcp_.AuthKind()) {
    case PppAuthKind::Chap:
      // The peer's challenge drives it.
      NET_Debug_Print("!!PPP CHAP Configure Request!!\n");
      return;
    case PppAuthKind::Pap:
      NET_Debug_Print("!!PPP PAP Configure Request!!\n");
      return authentication_.PAP_Send_Authentication();
    case PppAuthKind::None:
      ipcp_.Listen();
      return RequestAddress();
  }
}

void PppLink::RequestAddress() {
  NET_Debug_Print("!!PPP IPCP Configure Request!!\n");
  Enter(Step::OpeningIp);
  ipcp_.SendConfigureRequest();
}

void PppLink::Enter(Step step) {
  step_ = step;
  ticks_in_step_ = 0;
}

void PppLink::FailStep() {
  if (step_ == Step::OpeningLink) return Fail(PPPOE_RESULT::LcpFailed, "LCP_FAIL\n");
  if (step_ != Step::Authenticating) return Fail(PPPOE_RESULT::IpcpFailed, "IPCP_FAIL\n");
  if (lcp_.AuthKind() == PppAuthKind::Pap) return Fail(PPPOE_RESULT::PapRefused, "PAP_FAIL\n");
  Fail(PPPOE_RESULT::ChapRefused, "CHAP_FAIL\n");
}

void PppLink::Fail(PPPOE_RESULT result, std::string_view line) {
  NET_Debug_Print(line);
  result_ = result;
  Enter(Step::Failed);
}
