#include "update/net/pppoe/pppoe_link.h"

#include <gmock/gmock.h>

#include "platform/support/strings.h"
#include "update/net/ppp/md5.h"
#include "update/net/trace.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

constexpr MacAddress kOwn = {2, 0, 0, 0, 0, 1};
constexpr MacAddress kServer = {2, 0, 0, 0, 0, 2};
constexpr MacAddress kStranger = {2, 0, 0, 0, 0, 3};
constexpr uint16_t kSession = 0x1234;

// Spaces are for the reader.
ByteVector FromHex(std::string text) {
  std::erase(text, ' ');
  ByteVector bytes;
  for (size_t i = 0; i < text.size(); i += 2)
    bytes.push_back(*HexDigitValue(text[i]) << 4 | *HexDigitValue(text[i + 1]));
  return bytes;
}

std::string Hex(ByteSpan bytes) {
  return UnicodeToAsciiString(ToUpper(FormatBytes(bytes, u"%02x")));
}

std::string Hex(const char* spaced) {
  return Hex(FromHex(spaced));
}

const std::string kService = "0101 0004 42494F53";
const std::string kName = "0102 0002 4143";
const std::string kFirstUniq = "0103 0004 01000000";
const std::string kSecondUniq = "0103 0004 02000000";

class Pppoe : public testing::Test, PppoeLink::Port {
 protected:
  using Payloads = std::vector<std::string>;

  Payloads Sent() { return std::exchange(sent_, {}); }
  std::vector<PppoeCode> SentCodes() { return std::exchange(codes_, {}); }

  Payloads Discover(PppoeCode code, const std::string& tags, uint16_t session = 0,
                    const MacAddress& from = kServer) {
    link_.Receive_PPPOE_Frame(
        BuildPppoeFrame({{kOwn, from, EtherType::PppoeDiscovery}, code, session, FromHex(tags)}));
    return Sent();
  }

  Payloads Receive(const std::string& payload) {
    link_.Receive_PPPOE_Frame(BuildPppoeFrame(
        {{kOwn, kServer, EtherType::PppoeSession}, PppoeCode::SessionData, kSession, FromHex(payload)}));
    return Sent();
  }

  void StartSession() {
    link_.StartDiscovery();
    Discover(PppoeCode::Pado, kService + kName + kFirstUniq);
    Discover(PppoeCode::Pads, kService + kSecondUniq, kSession);
    link_.Ppp().Start();
    ASSERT_THAT(Sent(), ElementsAre(StartsWith(Hex("C021 01 01 000E 0104 05D4 0506"))));
  }

  // What follows the Ack of our request.
  Payloads OpenLcp(const std::string& peer_request) {
    StartSession();
    Receive(peer_request);
    return Receive("C021 02 01 0004");
  }

  // Without authentication, and with the address that the peer assigns.
  void BringUp() {
    OpenLcp("C021 01 01 0004");
    Receive("8021 03 02 0016 03060A000007 81060A000035 83060A000036");
    Receive("8021 02 03 0016 03060A000007 81060A000035 83060A000036");
    Receive("8021 01 01 000A 03060A000001");
    ASSERT_TRUE(link_.IsUp());
    SentCodes();
  }

  void Wait(int seconds) {
    for (int tick = 0; tick < 2 * seconds; ++tick) link_.Tick();
  }

  PppoeLink link_{*this, kOwn, {.Account = {"me", "secret"}}};

 private:
  void Transmit(ByteVector frame) override {
    const auto parsed = ParsePppoeFrame(frame);
    sent_.push_back(Hex(parsed->Payload));
    codes_.push_back(parsed->Code);
  }
  void OnSessionStarted() override {}

  Payloads sent_;
  std::vector<PppoeCode> codes_;
};

TEST_F(Pppoe, DropsUnfitOffersAndGivesUpAfterSixRequests) {
  link_.StartDiscovery();
  Sent();
  for (const std::string& tags :
       {kService + kFirstUniq, kService + kName + kSecondUniq, kName + kFirstUniq,
        kService + kName + kFirstUniq + "0203 0000", kService + kName + kFirstUniq + "0104 0009 00"})
    EXPECT_THAT(Discover(PppoeCode::Pado, tags), IsEmpty()) << tags;
  Wait(10);
  EXPECT_EQ(Sent().size(), 5u);
  EXPECT_EQ(link_.Result(), PPPOE_RESULT::DiscoveryFailed);
}

TEST_F(Pppoe, EchoesTheCookieAndHearsOnlyTheChosenConcentrator) {
  link_.StartDiscovery();
  Sent();
  EXPECT_THAT(Discover(PppoeCode::Pado, kService + kName + kFirstUniq + "0104 0002 C00C 0000 0000"),
              ElementsAre(Hex(FromHex(kService + kSecondUniq + "0104 0002 C00C"))));
  Discover(PppoeCode::Pads, kService + kSecondUniq, kSession, kStranger);
  EXPECT_EQ(link_.State(), PPPOE_STATE::PADR_SENT);
  Discover(PppoeCode::Pads, kService + kSecondUniq, kSession);
  Discover(PppoeCode::Padt, "", kSession, kStranger);
  EXPECT_EQ(link_.State(), PPPOE_STATE::SESSION);
  Discover(PppoeCode::Padt, "", kSession);
  EXPECT_EQ(link_.State(), PPPOE_STATE::PADT_RECEIVED);
}

TEST_F(Pppoe, AnswersLinkPackets) {
  StartSession();
  const std::pair<const char*, const char*> cases[] = {
      {"C021 01 05 000B 0304C227 0D0306", "C021 03 05 0009 0305C22305"},
      {"C021 01 06 000B 010405D4 0D0306", "C021 04 06 0007 0D0306"},
      {"C021 01 07 0009 0305C22305 0000", "C021 02 07 0009 0305C22305"},
      {"C021 04 01 000E 010405D4 050600000000", "C021 01 02 0004"},
      {"C021 03 02 0008 01040578", "C021 01 03 0004"},
      {"C021 0C 08 0005 AA", "C021 07 08 0009 0C080005AA"},
      {"0057 60 09 FFFF AA", "C021 08 09 000B 0057 6009FFFFAA"},
  };
  for (const auto& [received, answer] : cases)
    EXPECT_THAT(Receive(received), ElementsAre(Hex(answer))) << received;
  for (const char* malformed :
       {"C0", "C021 01 01 0003", "C021 01 01 0009 0104", "C021 01 01 0006 0100", "C021 01 01 0006 0109"})
    EXPECT_THAT(Receive(malformed), IsEmpty()) << malformed;
}

TEST_F(Pppoe, KeepsTheAssignedAddressWhenThePeersRequestIsLateAndDnsIsRejected) {
  EXPECT_THAT(OpenLcp("C021 01 01 0004"),
              ElementsAre(Hex("8021 01 02 0016 030600000000 810600000000 830600000000")));
  EXPECT_THAT(Receive("8021 04 02 000A 830600000000"),
              ElementsAre(Hex("8021 01 03 0010 030600000000 810600000000")));
  EXPECT_THAT(Receive("8021 03 03 0010 03060A000007 81060A000035"),
              ElementsAre(Hex("8021 01 04 0010 03060A000007 81060A000035")));
  Receive("8021 02 04 0004");
  Receive("8021 01 01 000A 03060A000001");
  EXPECT_TRUE(link_.Ppp().IsUp());
  EXPECT_EQ(DottedAddress(link_.Ppp().Addresses().Local), u"10.0.0.7");
  EXPECT_EQ(DottedAddress(link_.Ppp().Addresses().PrimaryDns), u"10.0.0.53");
}

TEST_F(Pppoe, ARefusedPasswordFails) {
  EXPECT_THAT(OpenLcp("C021 01 01 0008 0304C023"), ElementsAre(Hex("C023 01 02 000E 026D65 06736563726574")));
  Receive("C023 03 02 0005 00");
  EXPECT_EQ(link_.Result(), PPPOE_RESULT::PapRefused);
}

TEST_F(Pppoe, AnOverlongChallengeIsDroppedAndSilenceEndsTheWait) {
  OpenLcp("C021 01 01 0009 0305C22305");
  EXPECT_THAT(Receive("C223 01 01 0007 10 AABB"), IsEmpty());
  Wait(16);
  EXPECT_EQ(link_.Result(), PPPOE_RESULT::ChapRefused);
}

TEST_F(Pppoe, ARejectedAddressOptionFails) {
  OpenLcp("C021 01 01 0004");
  Receive("8021 04 02 000A 030600000000");
  EXPECT_EQ(link_.Result(), PPPOE_RESULT::IpcpFailed);
}

TEST_F(Pppoe, AsksForAnyServiceAndTakesTheOneOffered) {
  link_.StartDiscovery();
  EXPECT_THAT(Sent(), ElementsAre(Hex(FromHex("0101 0000" + kFirstUniq))));
  const std::string offered = "0101 0003 495350";
  EXPECT_THAT(Discover(PppoeCode::Pado, kName + "0101 0000" + offered + kFirstUniq),
              ElementsAre(Hex(FromHex("0101 0000" + kSecondUniq))));

  link_.StartDiscovery();
  Sent();
  EXPECT_THAT(Discover(PppoeCode::Pado, kName + offered + "0103 0004 03000000"),
              ElementsAre(Hex(FromHex(offered + "0103 0004 04000000"))));
  Discover(PppoeCode::Pads, "0101 0004 4F544852 0103 0004 04000000", kSession);
  EXPECT_EQ(link_.State(), PPPOE_STATE::SESSION);
}

// A concentrator that offers MS-CHAP first (0x81 version 2, 0x80 version 1) and allows the others.
TEST_F(Pppoe, NaksWhatItCannotDoProposingMd5AndThenPap) {
  StartSession();
  EXPECT_THAT(Receive("C021 01 01 0009 0305C22381"), ElementsAre(Hex("C021 03 01 0009 0305C22305")));
  EXPECT_THAT(Receive("C021 01 02 0009 0305C22380"), ElementsAre(Hex("C021 03 02 0008 0304C023")));
  EXPECT_THAT(Receive("C021 01 03 0008 0304C223"), ElementsAre(Hex("C021 03 03 0008 0304C023")));
  EXPECT_THAT(Receive("C021 01 04 0008 0304C023"), ElementsAre(Hex("C021 02 04 0008 0304C023")));
  EXPECT_THAT(Receive("C021 02 01 0004"), ElementsAre(StartsWith(Hex("C023 01"))));
}

TEST_F(Pppoe, EchoesWithTheMagicNumberThatWasAcknowledged) {
  link_.StartDiscovery();
  Discover(PppoeCode::Pado, kService + kName + kFirstUniq);
  Discover(PppoeCode::Pads, kService + kSecondUniq, kSession);
  link_.Ppp().Start();
  const auto magic_of = [](const std::string& request) { return request.substr(request.size() - 8); };
  const std::string first = magic_of(Sent().at(0));

  // A resend keeps it; a Nak of it changes it.
  Wait(3);
  EXPECT_EQ(magic_of(Sent().at(0)), first);
  const auto resent = Receive("C021 03 01 000A 0506" + first);
  ASSERT_EQ(resent.size(), 1u);
  const std::string second = magic_of(resent[0]);
  EXPECT_NE(second, first);

  Receive("C021 01 01 0004");
  Receive("C021 02 03 000E 010405D4 0506" + second);
  EXPECT_THAT(Receive("C021 09 07 0008 00000000"), ElementsAre(Hex(FromHex("C021 0A 07 0008 " + second))));
}

TEST_F(Pppoe, SaysGoodbyeBeforeThePadt) {
  BringUp();
  link_.Ppp().Terminate();
  EXPECT_THAT(Sent(), ElementsAre(StartsWith(Hex("C021 05"))));
  EXPECT_TRUE(link_.Ppp().IsTerminating());
  EXPECT_FALSE(link_.IsUp());
  // What still comes is not answered, apart from the peer's own goodbye.
  EXPECT_THAT(Receive("C021 09 08 0008 00000000"), IsEmpty());
  EXPECT_THAT(Receive("C021 01 09 0004"), IsEmpty());
  Receive("C021 06 05 0004");
  EXPECT_FALSE(link_.Ppp().IsTerminating());
  link_.PPPOETerminate();
  EXPECT_THAT(SentCodes(), ElementsAre(PppoeCode::SessionData, PppoeCode::Padt));
}

TEST_F(Pppoe, ThePeersGoodbyeEndsTheLink) {
  BringUp();
  EXPECT_THAT(Receive("C021 05 20 0004"), ElementsAre(Hex("C021 06 20 0004")));
  EXPECT_FALSE(link_.IsUp());
}

TEST_F(Pppoe, APadtEndsTheLink) {
  BringUp();
  Discover(PppoeCode::Padt, "", kSession);
  EXPECT_FALSE(link_.IsUp());
}

// A concentrator that vanishes without a PADT or a goodbye stops answering our echoes.
TEST_F(Pppoe, EchoesLeftUnansweredEndTheLink) {
  BringUp();
  Wait(1);
  const auto asked = Sent();
  ASSERT_THAT(asked, ElementsAre(StartsWith(Hex("C021 09"))));
  Receive("C021 0A " + asked[0].substr(6, 2) + " 0008 00000000");
  Wait(2);
  EXPECT_TRUE(link_.IsUp());
  EXPECT_EQ(Sent().size(), 2u);
  Wait(2);
  EXPECT_FALSE(link_.IsUp());
  EXPECT_EQ(link_.Result(), PPPOE_RESULT::LcpFailed);
  EXPECT_FALSE(link_.Ppp().IsPeerListening());
}

TEST(Md5, MatchesKnownDigestsAroundTheBlockSize) {
  const std::pair<size_t, const char*> cases[] = {{0, "D41D8CD98F00B204E9800998ECF8427E"},
                                                  {55, "EF1772B6DFF9A122358552954AD0DF65"},
                                                  {56, "3B0C8AC703F828B04C6C197006D17218"},
                                                  {64, "014842D480B571495A4A0363793F7367"},
                                                  {200, "887F30B43B2867F4A9ACCCEEE7D16E6C"}};
  for (const auto& [length, digest] : cases)
    EXPECT_EQ(Hex(MD5_Hash(ByteVector(length, 'a'))), digest) << length;
}

}  // namespace
