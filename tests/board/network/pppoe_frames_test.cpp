#include <gmock/gmock.h>

#include "board/network/pppoe_frames.h"

namespace {

constexpr MacAddress kClient = {2, 0, 0, 0, 0, 1};
constexpr MacAddress kServer = {2, 0, 0, 0, 0, 0xAC};
constexpr uint16_t kSessionId = 0x1234;
constexpr uint16_t kEthernetMss = 1460;
constexpr uint16_t kSessionMss = 1452;
constexpr size_t kIpHeaderSize = 20;
constexpr size_t kTcpChecksumOffset = kIpHeaderSize + 16;
constexpr std::array<uint8_t, 4> kClientIp = {10, 0, 0, 2};
constexpr std::array<uint8_t, 4> kServerIp = {192, 0, 2, 80};

const VemoPppoeData kSession{.Valid = 1,
                             .ClientAddress = kClient,
                             .ServerAddress = kServer,
                             .Type = EtherType::PppoeSession,
                             .VersionAndType = kPppoeVersionAndType,
                             .Code = PppoeCode::SessionData,
                             .SessionId = {0x12, 0x34},
                             .Protocol = PppProtocol::Ip};

uint16_t OnesComplementSum(ByteSpan bytes, uint32_t sum = 0) {
  for (size_t i = 0; i < bytes.size(); i += 2)
    sum += bytes[i] << 8 | (i + 1 < bytes.size() ? bytes[i + 1] : 0);
  while (sum > 0xFFFF) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<uint16_t>(sum);
}

// Over the pseudo header and the segment; 0xFFFF when the checksum in it is right.
uint16_t TcpSum(ByteSpan packet) {
  const ByteSpan segment = packet.subspan(kIpHeaderSize);
  const ByteVector pseudo = ByteWriter()
                                .Bytes(packet.subspan(12, 8))
                                .Write<uint8_t>(0)
                                .Write<uint8_t>(6)
                                .BigEndian(static_cast<uint16_t>(segment.size()))
                                .Take();
  return OnesComplementSum(segment, OnesComplementSum(pseudo));
}

// An IPv4 packet of TCP with these flags and options, its checksum right.
ByteVector TcpPacket(uint8_t flags, ByteSpan options, size_t payload = 0) {
  const size_t tcp_size = 20 + options.size();
  ByteWriter packet;
  packet.Write<uint8_t>(0x45).Write<uint8_t>(0).BigEndian(
      static_cast<uint16_t>(kIpHeaderSize + tcp_size + payload));
  packet.BigEndian(uint16_t{1})
      .BigEndian(uint16_t{0x4000})
      .Write<uint8_t>(64)
      .Write<uint8_t>(6)
      .BigEndian(uint16_t{0});
  packet.Bytes(kClientIp).Bytes(kServerIp);
  packet.BigEndian(uint16_t{49152}).BigEndian(uint16_t{80}).BigEndian(uint32_t{7}).BigEndian(uint32_t{0});
  packet.Write<uint8_t>(static_cast<uint8_t>(tcp_size / 4 << 4)).Write(flags).BigEndian(uint16_t{8192});
  packet.BigEndian(uint16_t{0}).BigEndian(uint16_t{0}).Bytes(options).Bytes(ByteVector(payload, 0x5A));
  ByteVector bytes = packet.Take();
  const auto checksum = static_cast<uint16_t>(~TcpSum(bytes));
  bytes[kTcpChecksumOffset] = checksum >> 8;
  bytes[kTcpChecksumOffset + 1] = checksum & 0xFF;
  return bytes;
}

ByteVector EthernetFrame(const MacAddress& to, const MacAddress& from, EtherType type, ByteSpan payload) {
  return StartEthernetFrame({to, from, type}).Bytes(payload).Take();
}

uint16_t SegmentSizeAt(ByteSpan packet, size_t option_offset) {
  return ByteReader(packet.subspan(kIpHeaderSize + 20 + option_offset)).BigEndian<uint16_t>();
}

constexpr uint8_t kSyn = 0x02;
constexpr uint8_t kSynAck = 0x12;
constexpr uint8_t kAck = 0x10;

TEST(PppoeFrames, IpTravelsInSessionFramesAndBothEndsAreToldTheSmallerSegmentSize) {
  const ByteVector aligned = {2, 4, kEthernetMss >> 8, kEthernetMss & 0xFF};
  const ByteVector unaligned = {1, 2, 4, kEthernetMss >> 8, kEthernetMss & 0xFF, 1, 1, 0};
  const struct {
    ByteVector Packet;
    size_t MssValueOffset;
    uint16_t Expected;
  } cases[] = {
      {TcpPacket(kSyn, aligned), 2, kSessionMss},
      {TcpPacket(kSynAck, unaligned), 3, kSessionMss},
      // Only a packet that opens a connection carries the option that counts.
      {TcpPacket(kAck, aligned), 2, kEthernetMss},
  };
  for (const auto& [packet, mss_offset, expected] : cases) {
    const auto wrapped =
        board::WrapIp4Frame(kSession, EthernetFrame(kServer, kClient, EtherType::Ip4, packet));
    ASSERT_TRUE(wrapped);
    const auto frame = ParsePppoeFrame(*wrapped);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->Ethernet.Destination, kServer);
    EXPECT_EQ(frame->Ethernet.Type, EtherType::PppoeSession);
    EXPECT_EQ(frame->SessionId, kSessionId);
    ByteReader payload(frame->Payload);
    EXPECT_EQ(payload.BigEndian<PppProtocol>(), PppProtocol::Ip);
    const ByteSpan sent = payload.Rest();
    EXPECT_EQ(SegmentSizeAt(sent, mss_offset), expected);
    EXPECT_EQ(TcpSum(sent), 0xFFFF);

    // What the concentrator sends back is plain Ethernet again, from the concentrator.
    const ByteVector back = BuildPppoeFrame({{kClient, kServer, EtherType::PppoeSession},
                                             PppoeCode::SessionData,
                                             kSessionId,
                                             ByteWriter().BigEndian(PppProtocol::Ip).Bytes(packet).View()});
    const auto plain = board::UnwrapIp4Frame(kSession, back);
    ASSERT_TRUE(plain);
    ByteReader reader(*plain);
    const EthernetHeader header = ReadEthernetHeader(reader);
    EXPECT_EQ(header.Source, kServer);
    EXPECT_EQ(header.Type, EtherType::Ip4);
    EXPECT_EQ(SegmentSizeAt(reader.Rest(), mss_offset), expected);
    EXPECT_EQ(TcpSum(ByteSpan(*plain).subspan(EthernetHeader::kSize)), 0xFFFF);
  }
}

TEST(PppoeFrames, WhatIsNotThisSessionsIpIsLeftAlone) {
  const ByteVector packet = TcpPacket(kAck, {});
  EXPECT_FALSE(board::WrapIp4Frame(
      kSession,
      EthernetFrame(kServer, kClient, EtherType::Ip4, TcpPacket(kAck, {}, kPppoeMtu - packet.size() + 1))));
  EXPECT_TRUE(board::WrapIp4Frame(kSession, EthernetFrame(kServer, kClient, EtherType::Ip4,
                                                          TcpPacket(kAck, {}, kPppoeMtu - packet.size()))));

  const auto frame = [&](const MacAddress& from, uint16_t session, PppProtocol protocol) {
    return BuildPppoeFrame({{kClient, from, EtherType::PppoeSession},
                            PppoeCode::SessionData,
                            session,
                            ByteWriter().BigEndian(protocol).Bytes(packet).View()});
  };
  EXPECT_TRUE(board::UnwrapIp4Frame(kSession, frame(kServer, kSessionId, PppProtocol::Ip)));
  EXPECT_FALSE(board::UnwrapIp4Frame(kSession, frame({2, 0, 0, 0, 0, 0xBD}, kSessionId, PppProtocol::Ip)));
  EXPECT_FALSE(board::UnwrapIp4Frame(kSession, frame(kServer, kSessionId + 1, PppProtocol::Ip)));
  EXPECT_FALSE(board::UnwrapIp4Frame(kSession, frame(kServer, kSessionId, PppProtocol::Lcp)));
}

TEST(PppoeFrames, EveryOtherAddressIsAnsweredForByTheConcentrator) {
  const auto request = [](const std::array<uint8_t, 4>& wanted) {
    const ByteVector arp = ByteWriter()
                               .Bytes(std::array<uint8_t, 8>{0, 1, 8, 0, 6, 4, 0, 1})
                               .Bytes(kClient)
                               .Bytes(kClientIp)
                               .Bytes(MacAddress{})
                               .Bytes(wanted)
                               .Take();
    return EthernetFrame(kBroadcastMac, kClient, EtherType::Arp, arp);
  };
  const auto answer = board::AnswerArpRequest(kSession, request(kServerIp));
  ASSERT_TRUE(answer);
  const ByteVector expected = EthernetFrame(kClient, kServer, EtherType::Arp,
                                            ByteWriter()
                                                .Bytes(std::array<uint8_t, 8>{0, 1, 8, 0, 6, 4, 0, 2})
                                                .Bytes(kServer)
                                                .Bytes(kServerIp)
                                                .Bytes(kClient)
                                                .Bytes(kClientIp)
                                                .View());
  EXPECT_EQ(*answer, expected);
  // Asking for one's own address finds that nobody else has it.
  EXPECT_FALSE(board::AnswerArpRequest(kSession, request(kClientIp)));
}

}  // namespace
