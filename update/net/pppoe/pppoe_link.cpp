#include "update/net/pppoe/pppoe_link.h"

#include "update/net/trace.h"

namespace {

using enum PPPOE_STATE;

constexpr uint32_t kMostResends = 5;
constexpr size_t kTracedBytes = 30;

// A PAP request holds the password, and a rejection may quote one.
bool MayHoldSecret(const PppoeFrame& frame) {
  if (frame.Code != PppoeCode::SessionData) return false;
  ByteReader reader(frame.Payload);
  const auto protocol = reader.BigEndian<PppProtocol>();
  const auto code = reader.Read<PppCode>();
  return protocol == PppProtocol::Pap || code == PppCode::ProtocolReject || code == PppCode::CodeReject;
}

void TraceFrame(std::string_view direction, const PppoeFrame& frame) {
  NET_Debug_Print("%a: Protocol Type=%x, VersionType=%x, code=%02x, Session ID=%04x, Length=%04x\n",
                  direction, frame.Ethernet.Type, kPppoeVersionAndType, frame.Code, frame.SessionId,
                  frame.Payload.size());
  if (MayHoldSecret(frame)) return;
  const ByteSpan start = frame.Payload.first(std::min(frame.Payload.size(), kTracedBytes));
  NET_Debug_Print("data(first 30 bytes)=%s\n", FormatBytes(start, u" %02x"));
}

// Traces why a frame is dropped, unless the condition holds.
template <typename... Arguments>
bool Require(bool condition, std::string_view reason, const Arguments&... arguments) {
  if (!condition) NET_Debug_Print(reason, arguments...);
  return condition;
}

}  // namespace

PppoeLink::PppoeLink(Port& port, const MacAddress& own_address, const PPPOE_CONFIG_DATA& config)
    : port_(port),
      address_{.ClientMac = own_address},
      ppp_(
          [this](ByteSpan payload) {
            PPPOE_Send_Frame(address_.ServerMac, PppoeCode::SessionData, address_.SessionId, payload);
          },
          config.Account, config.Wanted) {}

void PppoeLink::StartDiscovery() {
  service_name_.clear();
  Enter(PADI_SENT);
  PPPOE_Send_PADI();
}

void PppoeLink::Receive_PPPOE_Frame(ByteSpan bytes) {
  const auto frame = ParsePppoeFrame(bytes);
  if (!Require(frame.has_value(), "Packet is Invalid\n")) return;
  TraceFrame("Receive_PPPOE_Frame", *frame);
  if (frame->Ethernet.Type == EtherType::PppoeDiscovery) {
    PPPOE_Receive_Discovery(*frame);
  } else {
    PPPOE_Receive_Session(*frame);
  }
}

void PppoeLink::Tick() {
  if (state_ == SESSION) return ppp_.Tick();
  if (!Require(state_ == PADI_SENT || state_ == PADR_SENT, "PPPOE Debug Message:strange state %d\n", state_))
    return;
  const char* request = state_ == PADI_SENT ? "PADI" : "PADR";
  NET_Debug_Print("PPPOE Debug Message:Timing State %a\n", request);
  if (!Require(resend_count_++ < kMostResends, "PPPOE Debug Message:%a retries exceeded\n", request))
    return FailDiscovery();
  NET_Debug_Print("PPPOE Debug Message:sending %a\n", request);
  state_ == PADI_SENT ? PPPOE_Send_PADI() : PPPOE_Send_PADR();
}

void PppoeLink::PPPOETerminate() {
  NET_Debug_Print("PPPOETerminate\n");
  if (!Require(state_ != IDLE, "PPPOE Current State is IDLE\n")) return;
  if (state_ == SESSION) PPPOE_Send_PADT(address_.SessionId);
  Enter(IDLE);
  NET_Debug_Print("PPPOEState set to IDLE\n");
}

// An empty Service-Name asks for any service; the PADR asks for the one offered.
ByteWriter PppoeLink::StartRequestTags() {
  ByteWriter tags;
  PPPOE_Add_Tag(tags, PppoeTagType::ServiceName, service_name_);
  PPPOE_Add_Tag(tags, PppoeTagType::HostUniq, BytesOf(++host_uniq_));
  return tags;
}

void PppoeLink::PPPOE_Send_PADI() {
  NET_Debug_Print("PPPOE PADI\n");
  PPPOE_Send_Frame(kBroadcastMac, PppoeCode::Padi, 0, StartRequestTags().View());
}

void PppoeLink::PPPOE_Send_PADR() {
  NET_Debug_Print("PPPOE PADR\n");
  ByteWriter tags = StartRequestTags();
  if (ac_cookie_) PPPOE_Add_Tag(tags, PppoeTagType::AcCookie, *ac_cookie_);
  PPPOE_Send_Frame(address_.ServerMac, PppoeCode::Padr, 0, tags.View());
}

void PppoeLink::PPPOE_Send_PADT(uint16_t session_id) {
  NET_Debug_Print("PPPOE PADT\n");
  PPPOE_Send_Frame(address_.ServerMac, PppoeCode::Padt, session_id, {});
}

void PppoeLink::PPPOE_Send_Frame(const MacAddress& destination, PppoeCode code, uint16_t session_id,
                                 ByteSpan payload) {
  const EtherType type = code == PppoeCode::SessionData ? EtherType::PppoeSession : EtherType::PppoeDiscovery;
  const PppoeFrame frame{{destination, address_.ClientMac, type}, code, session_id, payload};
  TraceFrame("PPPOE_Send_Frame", frame);
  port_.Transmit(BuildPppoeFrame(frame));
}

void PppoeLink::PPPOE_Receive_Discovery(const PppoeFrame& frame) {
  NET_Debug_Print("Receive Discovery Session\n");
  const auto tags = ParseDiscoveryTags(frame.Payload);
  if (!Require(tags.has_value(), "Tags is Invalid\n")) return;
  switch (frame.Code) {
    case PppoeCode::Pado:
      return PPPOE_Receive_PADO(frame, *tags);
    case PppoeCode::Pads:
      return PPPOE_Receive_PADS(frame, *tags);
    case PppoeCode::Padt:
      return PPPOE_Receive_PADT(frame);
    default:
      NET_Debug_Print("PPPOE Debug Message: unkown packet code 0x%x\n", frame.Code);
  }
}

// Only an accepted answer restarts the count of resends, or a concentrator that keeps refusing would keep
// the discovery going for ever.
void PppoeLink::PPPOE_Receive_PADO(const PppoeFrame& frame, const DiscoveryTags& tags) {
  NET_Debug_Print("PPPOE Receive PADO\n");
  const bool acceptable =
      Require(frame.SessionId == 0, "PADO with nonzero session id\n") && IsExpected(frame, PADI_SENT) &&
      Require(tags.AcName.has_value(), "ACName == NULL\n") && Require(!tags.Error, "ERROR Type\n") &&
      AnswersLastRequest(tags) && Require(!tags.ServiceNames.empty(), "CheckPassFlag = 0\n");
  if (!acceptable) return;
  service_name_ = ToVector(tags.ServiceNames.front());
  if (tags.AcCookie) ac_cookie_ = ToVector(*tags.AcCookie);
  address_.ServerMac = frame.Ethernet.Source;
  Enter(PADR_SENT);
  PPPOE_Send_PADR();
}

void PppoeLink::PPPOE_Receive_PADS(const PppoeFrame& frame, const DiscoveryTags& tags) {
  NET_Debug_Print("PPPOE Receive PADS\n");
  if (!IsExpected(frame, PADR_SENT) || tags.ServiceNames.empty() || !AnswersLastRequest(tags)) return;
  if (!Require(!tags.Error, "ErrorType: %a\n", AsText(tags.Error.value_or(ByteSpan())))) return;
  // The concentrator may name the service otherwise than its offer did; the session is what it names.
  NET_Debug_Print("ServiceName = %a\n", AsText(tags.ServiceNames.back()));
  address_.SessionId = frame.SessionId;
  Enter(SESSION);
  port_.OnSessionStarted();
}

void PppoeLink::PPPOE_Receive_PADT(const PppoeFrame& frame) {
  if (!Require(frame.SessionId != 0, "PADT with 0 session id\n") || !IsExpected(frame, SESSION)) return;
  NET_Debug_Print("PPPOEReceivePADT");
  if (frame.SessionId != address_.SessionId) return;
  Enter(PADT_RECEIVED);
  failed_ = true;
}

void PppoeLink::PPPOE_Receive_Session(const PppoeFrame& frame) {
  NET_Debug_Print("Receive Session Phase\n");
  const bool ours =
      Require(frame.Code == PppoeCode::SessionData, "Session stage packet with non-0 code\n") &&
      Require(frame.SessionId == address_.SessionId, "Session id is no match\n") &&
      IsExpected(frame, SESSION) &&
      Require(frame.Ethernet.Destination == address_.ClientMac, "Packet is not directly for us\n");
  if (ours) ppp_.PPP_Interpret(frame.Payload);
}

// Anyone may make an offer; after that only the concentrator chosen is heard.
bool PppoeLink::IsExpected(const PppoeFrame& frame, PPPOE_STATE state) const {
  return Require(frame.Ethernet.Destination != kBroadcastMac, "%a Destion is broadcast address\n",
                 frame.Code == PppoeCode::Padt ? "PADT" : "PADO") &&
         Require(state_ == state, "State Error: %d\n", state_) &&
         Require(state == PADI_SENT || frame.Ethernet.Source == address_.ServerMac,
                 "Packet not from expected server\n");
}

bool PppoeLink::AnswersLastRequest(const DiscoveryTags& tags) const {
  if (!Require(tags.HostUniq.has_value(), "HaveHostUniq = 0\n")) return false;
  const auto value = ByteReader(*tags.HostUniq).Read<uint32_t>();
  return Require(tags.HostUniq->size() == sizeof(value), "Host-Uniq tag has wrong length: %x\n",
                 tags.HostUniq->size()) &&
         Require(value == host_uniq_, "HostUniq = %x PPPOEService->PPPOEHostUniq = %x\n", value, host_uniq_);
}

void PppoeLink::Enter(PPPOE_STATE state) {
  state_ = state;
  resend_count_ = 0;
}

void PppoeLink::FailDiscovery() {
  failed_ = true;
  PPPOETerminate();
}
