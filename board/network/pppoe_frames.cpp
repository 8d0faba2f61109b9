#include "board/network/pppoe_frames.h"

#include <bit>

#include "platform/uefi/network.h"

namespace board {
namespace {

constexpr size_t kIpFragmentField = 6;
constexpr uint16_t kIpFragmentOffsetMask = 0x1FFF;
constexpr uint8_t kIpProtocolTcp = 6;
constexpr size_t kTcpHeaderLengthField = 12;
constexpr size_t kTcpChecksumField = 16;
constexpr size_t kPlainHeaderSize = 20;
constexpr uint8_t kTcpFlagSyn = 0x02;
enum TcpOption : uint8_t { kEndOfOptions, kNoOperation, kMaximumSegmentSize };
constexpr uint16_t kLargestSegment = kPppoeMtu - 2 * kPlainHeaderSize;

// Hardware type, protocol type and the sizes of their addresses.
constexpr std::array<uint8_t, 6> kArpForIp4OnEthernet = {0, 1, 8, 0, 6, 4};
enum class ArpOperation : uint16_t { Request = 1, Reply };

uint16_t SessionIdOf(const VemoPppoeData& session) {
  return ByteReader(session.SessionId).BigEndian<uint16_t>();
}

uint16_t WordAt(ByteSpan bytes, size_t offset) {
  return ByteReader(bytes.subspan(offset)).BigEndian<uint16_t>();
}

void SetWordAt(MutableByteSpan bytes, size_t offset, uint16_t value) {
  CopyBytes(bytes.subspan(offset), ByteWriter().BigEndian(value).View());
}

// The TCP header of a packet that opens a connection; empty for any other.
MutableByteSpan SynHeaderOf(MutableByteSpan packet) {
  ByteReader reader(packet);
  const size_t tcp_start = (reader.Read<uint8_t>() & 0x0F) * sizeof(uint32_t);
  reader.Seek(kIpFragmentField);
  const bool first_fragment = (reader.BigEndian<uint16_t>() & kIpFragmentOffsetMask) == 0;
  reader.Skip(1);  // time to live
  const bool tcp = reader.Read<uint8_t>() == kIpProtocolTcp;
  reader.Seek(tcp_start + kTcpHeaderLengthField);
  const size_t tcp_size = (reader.Read<uint8_t>() >> 4) * sizeof(uint32_t);
  const bool syn = (reader.Read<uint8_t>() & kTcpFlagSyn) != 0;
  reader.Seek(tcp_start + tcp_size);
  return reader.Ok() && first_fragment && tcp && syn ? packet.subspan(tcp_start, tcp_size)
                                                     : MutableByteSpan();
}

// Where the value of the header's segment-size option lies.
std::optional<size_t> FindSegmentSize(ByteSpan tcp_header) {
  ByteReader reader(tcp_header);
  reader.Skip(kPlainHeaderSize);
  for (uint8_t kind; (kind = reader.Read<uint8_t>()) != kEndOfOptions;) {
    if (kind == kNoOperation) continue;
    const ByteSpan value = reader.Bytes(reader.Read<uint8_t>() - size_t{2});
    if (kind == kMaximumSegmentSize && value.size() == sizeof(uint16_t))
      return value.data() - tcp_header.data();
  }
  return std::nullopt;
}

// The stack believes in Ethernet's MTU, so both ends of a connection are told to send less.
void ClampSegmentSize(MutableByteSpan packet) {
  const MutableByteSpan tcp = SynHeaderOf(packet);
  const auto offset = FindSegmentSize(tcp);
  if (!offset || WordAt(tcp, *offset) <= kLargestSegment) return;

  // The checksum is a ones' complement sum of aligned words (RFC 1624).
  uint16_t reduction = WordAt(tcp, *offset) - kLargestSegment;
  if (*offset % 2 != 0) reduction = std::rotl(reduction, 8);
  const uint32_t sum = WordAt(tcp, kTcpChecksumField) + reduction;
  SetWordAt(tcp, kTcpChecksumField, static_cast<uint16_t>(sum + (sum >> 16)));
  SetWordAt(tcp, *offset, kLargestSegment);
}

}  // namespace

std::optional<ByteVector> WrapIp4Frame(const VemoPppoeData& session, ByteSpan frame) {
  ByteReader reader(frame);
  reader.Skip(EthernetHeader::kSize);
  if (reader.Remaining() > kPppoeMtu) return std::nullopt;
  ByteVector payload = ByteWriter().BigEndian(session.Protocol).Bytes(reader.Rest()).Take();
  ClampSegmentSize(MutableByteSpan(payload).subspan(sizeof(PppProtocol)));
  return BuildPppoeFrame({{session.ServerAddress, session.ClientAddress, session.Type},
                          session.Code,
                          SessionIdOf(session),
                          payload});
}

std::optional<ByteVector> UnwrapIp4Frame(const VemoPppoeData& session, ByteSpan frame) {
  const auto wrapped = ParsePppoeFrame(frame);
  if (!wrapped || wrapped->Ethernet.Type != session.Type ||
      wrapped->Ethernet.Source != session.ServerAddress || wrapped->Code != session.Code ||
      wrapped->SessionId != SessionIdOf(session))
    return std::nullopt;
  ByteReader payload(wrapped->Payload);
  if (payload.BigEndian<PppProtocol>() != session.Protocol) return std::nullopt;
  ByteVector plain =
      StartEthernetFrame({wrapped->Ethernet.Destination, session.ServerAddress, EtherType::Ip4})
          .Bytes(payload.Rest())
          .Take();
  ClampSegmentSize(MutableByteSpan(plain).subspan(EthernetHeader::kSize));
  return plain;
}

std::optional<ByteVector> AnswerArpRequest(const VemoPppoeData& session, ByteSpan frame) {
  ByteReader reader(frame);
  reader.Skip(EthernetHeader::kSize);
  const bool request = SameBytes(reader.Bytes(kArpForIp4OnEthernet.size()), kArpForIp4OnEthernet) &&
                       reader.BigEndian<ArpOperation>() == ArpOperation::Request;
  const auto asker_mac = reader.Read<MacAddress>();
  const auto asker = reader.Read<EFI_IPv4_ADDRESS>();
  reader.Skip(sizeof(MacAddress));
  const auto wanted = reader.Read<EFI_IPv4_ADDRESS>();
  if (!reader.Ok() || !request || wanted == asker) return std::nullopt;

  ByteWriter reply = StartEthernetFrame({asker_mac, session.ServerAddress, EtherType::Arp});
  reply.Write(kArpForIp4OnEthernet).BigEndian(ArpOperation::Reply);
  return reply.Write(session.ServerAddress).Write(wanted).Write(asker_mac).Write(asker).Take();
}

}  // namespace board
