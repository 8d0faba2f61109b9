// All that an access concentrator sends. An input is a run of frames or packets, each behind a byte with its
// length; length 0 is a tick of the clock.
#include "tests/fuzz/fuzz_target.h"
#include "update/net/pppoe/discovery_tags.h"
#include "update/net/pppoe/pppoe_link.h"

namespace {

// The 2 in the first byte marks both as locally administered addresses of single stations.
constexpr MacAddress kOurs = {2, 0, 0, 0, 0, 1};
constexpr MacAddress kTheirs = {2, 0, 0, 0, 0, 2};
constexpr uint16_t kSession = 7;
const PPPOE_CONFIG_DATA kConfig{{"user", "secret"}};

// Writes the form that Play reads. An item may have at most 255 bytes, as its length is a single
// byte; an empty item followed by {1, 2} becomes 0, 2, 1, 2, where the leading 0 is a tick.
ByteVector Sequence(const Inputs& items) {
  ByteWriter run;
  for (const ByteVector& item : items) run.Write<uint8_t>(item.size()).Bytes(item);
  return run.Take();
}

// The receiving method comes as a pointer to member, so one loop serves both the PPP link and the
// PPPoE link.
template <typename Link, typename Receive>
void Play(ByteSpan input, Link& link, Receive receive) {
  for (ByteReader reader(input); !reader.AtEnd();) {
    // A copy, so that the sanitizer knows where it ends.
    const ByteVector item = ToVector(reader.Bytes(reader.Read<uint8_t>()));
    item.empty() ? link.Tick() : (link.*receive)(item);
  }
}

// The length field counts code, identifier, itself and the data, but not the protocol in front:
// four bytes of data give 8.
template <typename Code>
ByteVector Packet(PppProtocol protocol, Code code, uint8_t identifier, const ByteVector& data = {}) {
  ByteWriter packet;
  packet.BigEndian(protocol).Write(static_cast<uint8_t>(code)).Write(identifier);
  return packet.BigEndian<uint16_t>(PppPacket::kHeaderSize + data.size()).Bytes(data).Take();
}

Inputs Negotiation(const ByteVector& authentication_option, const Inputs& authentication) {
  using enum PppCode;
  // An option of type 3 whose length 6 includes its own two leading bytes, then the four bytes of
  // the address.
  const ByteVector address = {3, 6, 10, 0, 0, 2};
  // In PPP an answer bears the identifier of the request it answers, so the Ack and Nak numbers
  // here follow the requests that the link sends itself.
  Inputs packets = {Packet(PppProtocol::Lcp, ConfigureRequest, 1, authentication_option),
                    Packet(PppProtocol::Lcp, ConfigureAck, 1)};
  packets.insert(packets.end(), authentication.begin(), authentication.end());
  // The address is first refused with a Nak, so that the link asks again, and then confirmed. The
  // empty item is a tick on the open link; the termination comes last because it ends what the
  // packets before it need.
  packets.insert(packets.end(), {Packet(PppProtocol::Ipcp, ConfigureRequest, 1, address),
                                 Packet(PppProtocol::Ipcp, ConfigureNak, 2, address),
                                 Packet(PppProtocol::Ipcp, ConfigureAck, 3, address), ByteVector(),
                                 Packet(PppProtocol::Lcp, EchoRequest, 2, {1, 2, 3, 4}),
                                 Packet(PppProtocol::Lcp, TerminateRequest, 3)});
  return packets;
}

Inputs PapNegotiation() {
  constexpr uint8_t kAuthenticateAck = 2;
  // Option 3 of length 4 asks for protocol 0xC023, which is PAP. The single 0 in the answer is the
  // length of an empty message.
  return Negotiation({3, 4, 0xC0, 0x23}, {Packet(PppProtocol::Pap, kAuthenticateAck, 2, {0})});
}

Inputs ChapNegotiation() {
  constexpr uint8_t kChallenge = 1;
  constexpr uint8_t kSuccess = 3;
  // Here the option names 0xC223, CHAP, followed by algorithm 5, MD5. The challenge holds a value
  // of two bytes and then the name; success repeats its identifier 9.
  return Negotiation({3, 5, 0xC2, 0x23, 5},
                     {Packet(PppProtocol::Chap, kChallenge, 9, {2, 0xAB, 0xCD, 'a', 'c'}),
                      Packet(PppProtocol::Chap, kSuccess, 9)});
}

void RunPpp(ByteSpan input) {
  PppLink link(
      [](ByteSpan payload) {
        // The payload begins with the protocol field, which the limit has to allow for.
        Require(payload.size() <= kPppoeMtu + sizeof(PppProtocol), "a packet is too long");
      },
      kConfig.Account, kConfig.Wanted);
  link.Start();
  Play(input, link, &PppLink::PPP_Interpret);
}

// Checks every frame that the link sends and keeps the last one, from which PreparePppoe takes the
// tags to echo.
class Wire final : public PppoeLink::Port {
 public:
  void Transmit(ByteVector frame) override {
    Require(ParsePppoeFrame(frame).has_value(), "a malformed frame was sent");
    LastSent = std::move(frame);
  }
  void OnSessionStarted() override {}

  ByteVector LastSent;
};

ByteVector Frame(PppoeCode code, uint16_t session, ByteSpan payload) {
  // Only session data travels under the session type; a termination counts as discovery although
  // it names a session.
  const EtherType type = code == PppoeCode::SessionData ? EtherType::PppoeSession : EtherType::PppoeDiscovery;
  return BuildPppoeFrame({{kOurs, kTheirs, type}, code, session, payload});
}

// The offer and the confirmation echo the tags of a real link's requests.
Inputs PreparePppoe() {
  Wire wire;
  PppoeLink link(wire, kOurs, kConfig);
  link.StartDiscovery();
  Inputs frames;
  for (const PppoeCode code : {PppoeCode::Pado, PppoeCode::Pads}) {
    ByteWriter tags;
    // The first round answers the link's opening request, the second the request that the offer
    // provoked. The frame is known to parse, since Transmit required it.
    tags.Bytes(ParsePppoeFrame(wire.LastSent)->Payload);
    PPPOE_Add_Tag(tags, PppoeTagType::AcName, BytesOf("ac"));
    PPPOE_Add_Tag(tags, PppoeTagType::AcCookie, BytesOf("cookie"));
    // The offer still has session 0; only the confirmation assigns one.
    frames.push_back(Frame(code, code == PppoeCode::Pads ? kSession : 0, tags.View()));
    // Must happen within the loop, because the next round reads what the link sends in reply.
    link.Receive_PPPOE_Frame(frames.back());
  }
  // Without an open session the packets that follow would exercise little, so a seed that fails to
  // open one stops the preparation.
  Require(link.State() == PPPOE_STATE::SESSION, "the seed opens no session");
  for (const ByteVector& packet : PapNegotiation())
    frames.push_back(Frame(PppoeCode::SessionData, kSession, packet));
  frames.push_back(Frame(PppoeCode::Padt, kSession, {}));
  return {Sequence(frames)};
}

void RunPppoe(ByteSpan input) {
  Wire wire;
  PppoeLink link(wire, kOurs, kConfig);
  link.StartDiscovery();
  Play(input, link, &PppoeLink::Receive_PPPOE_Frame);
  // Ends in whatever state the input left, so that a closing frame passes the check in Transmit
  // too.
  link.PPPOETerminate();
}

const FuzzTargetRegistration kPpp(
    "ppp", [] { return Inputs{Sequence(PapNegotiation()), Sequence(ChapNegotiation())}; }, RunPpp);
const FuzzTargetRegistration kPppoe("pppoe", PreparePppoe, RunPppoe);

}  // namespace
