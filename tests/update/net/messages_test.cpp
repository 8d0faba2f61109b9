// What the name server and the web server send.
#include <gtest/gtest.h>

#include "tests/support/built_files.h"
#include "tools/common/files.h"
#include "update/net/addresses.h"
#include "update/net/dhcp_options.h"
#include "update/net/dns/dns_message.h"
#include "update/net/download/index.h"
#include "update/net/http/http_message.h"
#include "update/net/http/location.h"
#include "update/net/trace.h"

namespace {

using namespace std::literals;

TEST(Dns, FindsTheAddressBehindALongAliasAndRefusesAnythingLess) {
  const ByteVector query = *BuildDnsQuery(0x1234, "ftm.vemo.test");
  ASSERT_EQ(AsText(query), "\x12\x34\1\0\0\1\0\0\0\0\0\0\3ftm\4vemo\4test\0\0\1\0\1"sv);

  // An alias whose target cannot be read is passed over by its full length.
  ByteWriter writer;
  writer.Bytes(query).Bytes(BytesOfElements("\xC0\x0C\0\5\0\1\0\0\0\0\0\x90"sv)).Fill(0x90);
  ByteVector answer = writer.Bytes(BytesOfElements("\xC0\x0C\0\1\0\1\0\0\0\0\0\4\x0A\0\0\x50"sv)).Take();
  constexpr size_t kFlagsHigh = 2, kFlagsLow = 3, kAnswerCountLow = 7, kFirstLetter = 13;
  answer[kFlagsHigh] = 0x81;
  answer[kFlagsLow] = 0x80;
  answer[kAnswerCountLow] = 2;
  const auto found = DNS_Check_Answer(query, answer);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->Addresses, (std::vector{EFI_IPv4_ADDRESS{{10, 0, 0, 80}}}));

  for (size_t size = 0; size < answer.size(); ++size) {
    const auto cut = DNS_Check_Answer(query, ByteSpan(answer).first(size));
    EXPECT_TRUE(!cut || cut->Addresses.empty()) << size;
  }
  for (const size_t field : {size_t{0}, kFlagsLow, kAnswerCountLow, kFirstLetter}) {
    ByteVector changed = answer;
    changed[field] = 0;
    const auto refused = DNS_Check_Answer(query, changed);
    EXPECT_TRUE(!refused || refused->Addresses.empty()) << field;
  }
  for (const std::string& host : {""s, "a..b"s, std::string(32, 'a')})
    EXPECT_FALSE(BuildDnsQuery(1, host)) << host;
}

ByteVector CapturedAnswer(std::string_view name) {
  return tools::ReadFile(SourcePath("tests/update/net/dns_answers/" + std::string(name) + ".bin"));
}

TEST(Dns, FollowsAliasesAndNoticesTruncationAsRealServersAnswer) {
  struct Case {
    std::string_view File;
    std::string_view Host;
    size_t Addresses;
    std::string_view Alias;
    bool Truncated;
  };
  const Case cases[] = {
      // dnsmasq with an alias of a local name, and with more addresses than a datagram holds.
      {"dnsmasq_alias_and_address", "ftm.vemo.test", 1, "", false},
      {"dnsmasq_truncated", "many.vemo.test", 30, "", true},
      // unbound with an alias into another zone, which it leaves to the client to ask for.
      {"unbound_alias_only", "ftm.vemo.test", 0, "dl.cdn.test", false},
      {"unbound_truncated", "dl.cdn.test", 0, "", true},
      {"unbound_over_tcp", "dl.cdn.test", 60, "", false},
  };
  for (const Case& test : cases) {
    const auto answer = DNS_Check_Answer(*BuildDnsQuery(0x1234, test.Host), CapturedAnswer(test.File));
    ASSERT_TRUE(answer) << test.File;
    EXPECT_EQ(answer->Addresses.size(), test.Addresses) << test.File;
    EXPECT_EQ(answer->Alias, test.Alias) << test.File;
    EXPECT_EQ(answer->Truncated, test.Truncated) << test.File;
  }
  const auto in_order =
      DNS_Check_Answer(*BuildDnsQuery(0x1234, "dl.cdn.test"), CapturedAnswer("unbound_over_tcp"));
  EXPECT_EQ(in_order->Addresses[0], (EFI_IPv4_ADDRESS{{192, 0, 2, 81}}));
  EXPECT_EQ(in_order->Addresses[1], (EFI_IPv4_ADDRESS{{192, 0, 2, 80}}));
}

TEST(Dns, CompressionPointersOnlyLeadBack) {
  const ByteVector query = *BuildDnsQuery(0x1234, "ftm.vemo.test");
  constexpr uint8_t kResponse[] = {0x81, 0x80, 0, 1, 0, 2};
  // The alias of the asked name points at itself, then ahead into the record that follows.
  for (const uint8_t target : {uint8_t{43}, uint8_t{47}}) {
    ByteWriter writer;
    writer.Bytes(query).Bytes(BytesOfElements("\xC0\x0C\0\5\0\1\0\0\0\0\0\2\xC0"sv)).Write(target);
    writer.Bytes(BytesOfElements("\3www\xC0\x10\0\1\0\1\0\0\0\0\0\4\x0A\0\0\x50"sv));
    ByteVector answer = writer.Take();
    CopyBytes(MutableByteSpan(answer).subspan(2), kResponse);
    const auto found = DNS_Check_Answer(query, answer);
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->Addresses.empty() && found->Alias.empty()) << int{target};
  }
}

TEST(Dhcp, TheLeaseNamesItsNameServersInOrder) {
  // dnsmasq's acknowledgement, as the board received it, of a lease that names two servers.
  const ByteVector acknowledgement = tools::ReadFile(SourcePath("tests/update/net/dhcp_acknowledgement.bin"));
  const std::vector<EFI_IPv4_ADDRESS> named = {{{203, 0, 113, 53}}, {{192, 0, 2, 54}}};
  EXPECT_EQ(LeaseNameServers(acknowledgement), named);
  for (size_t size = 0; size < acknowledgement.size(); ++size)
    EXPECT_LE(LeaseNameServers(ByteSpan(acknowledgement).first(size)).size(), named.size()) << size;
  ByteVector damaged = acknowledgement;
  damaged[236] ^= 1;
  EXPECT_TRUE(LeaseNameServers(damaged).empty());

  // A long option may come in parts, which split an address.
  ByteWriter split;
  split.Fill(236).BigEndian<uint32_t>(0x63825363);
  split.Bytes(std::array<uint8_t, 11>{0, 6, 3, 10, 0, 0, 6, 5, 1, 10, 0})
      .Bytes(std::array<uint8_t, 4>{0, 2, 255, 6});
  EXPECT_EQ(LeaseNameServers(split.View()),
            (std::vector<EFI_IPv4_ADDRESS>{{{10, 0, 0, 1}}, {{10, 0, 0, 2}}}));
}

TEST(Http, AsksForThePlainBodyOnly) {
  const std::string request = BuildGetRequest("ftm.vemo.test", "/a.idx");
  EXPECT_NE(request.find("\r\nAccept-Encoding: identity\r\n"), request.npos);
}

// Each ends its body in its own way; a server that closes after the body closes after the surplus too.
struct Framed {
  std::string_view Text;
  bool EndsConnection = false;
};
constexpr Framed kFramings[] = {
    {"HTTP/1.1 200 OK\r\nX-Content-Length: 1\r\ncontent-length:10 \r\n\r\n0123456789surplus"},
    {"HTTP/1.1 200 OK\r\nServer: nginx\r\nTransfer-Encoding: chunked\r\nConnection: keep-alive\r\n\r\n"
     "4\r\n0123\r\n1; name=\"value\"\r\n4\r\n05 \r\n56789\r\n0\r\nExpires: never\r\n\r\nsurplus"},
    {"HTTP/1.1 200 OK\r\nTransfer-Encoding: CHUNKED\r\nConnection: close\r\n\r\na\n0123456789\n0\n\n", true},
    {"HTTP/1.0 200 Script output follows\r\nServer: SimpleHTTP/0.6 Python/3.11.2\r\n\r\n0123456789", true},
    {"HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n\r\n0123456789", true},
    {"HTTP/1.0 200 OK\r\nContent-Length: 10\r\nConnection: keep-alive\r\n\r\n0123456789"},
};

TEST(Http, GathersABodyCutAnywhereAndDropsTheSurplus) {
  for (const auto& [text, ends_connection] : kFramings) {
    for (size_t cut = 0; cut <= text.size(); ++cut) {
      HttpResponse response(100);
      ASSERT_EQ(response.Append(BytesOfElements(text.substr(0, cut))), EFI_SUCCESS) << text;
      ASSERT_EQ(response.Append(BytesOfElements(text.substr(cut))), EFI_SUCCESS) << text;
      if (!response.IsComplete()) ASSERT_EQ(response.Close(), EFI_SUCCESS) << text;
      ASSERT_TRUE(response.IsComplete());
      EXPECT_EQ(response.EndsConnection(), ends_connection) << text;
      EXPECT_EQ(AsText(response.TakeBody()), "0123456789") << text;
    }
  }
}

TEST(Http, RefusesWhatItDidNotAskForOrCannotEnd) {
  const std::string ok = "HTTP/1.1 200 OK\r\n", chunked = ok + "Transfer-Encoding: chunked\r\n\r\n";
  const std::pair<std::string, EFI_STATUS> cases[] = {
      {"HTTP/1.1 404 Not Found\r\nContent-Length: 1\r\n\r\n", EFI_NOT_FOUND},
      {"HTTP/\r\n\r\n", EFI_NOT_FOUND},
      {ok + "Content-Length: 101\r\n\r\n", EFI_BAD_BUFFER_SIZE},
      {ok + "Content-Length: -1\r\n\r\n", EFI_PROTOCOL_ERROR},
      {ok + "Content-Length: 1\r\nContent-Encoding: gzip\r\n\r\n", EFI_UNSUPPORTED},
      {ok + "Transfer-Encoding: gzip, chunked\r\n\r\n", EFI_UNSUPPORTED},
      {chunked + "zz\r\n", EFI_PROTOCOL_ERROR},
      {chunked + "\r\n", EFI_PROTOCOL_ERROR},
      {chunked + "1000000000000000\r\n", EFI_PROTOCOL_ERROR},
      {chunked + "3\r\nabcX\r\n", EFI_PROTOCOL_ERROR},
      {chunked + "60\r\n" + std::string(96, 'a') + "\r\n10\r\n" + std::string(16, 'a'), EFI_BAD_BUFFER_SIZE},
      {chunked + std::string(5000, '0'), EFI_PROTOCOL_ERROR},
      {chunked + "0\r\n" + std::string(20'000, 'x'), EFI_PROTOCOL_ERROR},
      {ok + std::string(20'000, 'x'), EFI_PROTOCOL_ERROR},
  };
  for (const auto& [text, status] : cases)
    EXPECT_EQ(HttpResponse(100).Append(BytesOfElements(text)), status) << text.substr(0, 80);
}

TEST(Http, AClosedConnectionEndsOnlyABodyThatRunsToIt) {
  for (const std::string_view text :
       {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n012345678"sv,
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n01234\r\n"sv, "HTTP/1.0 200 OK\r\n"sv}) {
    HttpResponse response(100);
    ASSERT_EQ(response.Append(BytesOfElements(text)), EFI_SUCCESS);
    EXPECT_EQ(response.Close(), EFI_CONNECTION_FIN) << text;
  }
}

TEST(Http, FollowsALocationOnlyToPlainHttp) {
  const HttpTarget from{.Host = "ftm.vemo.test", .Path = "/pub/bios/NEW.zip?v=1"};
  struct Case {
    std::string_view Location;
    std::string_view Host;
    uint16_t Port;
    std::string_view Path;
  };
  const Case followed[] = {
      {"http://DL.cdn.test/a/b.zip#part", "dl.cdn.test", 80, "/a/b.zip"},
      {"HTTP://dl.cdn.test:8080", "dl.cdn.test", 8080, "/"},
      {"//dl.cdn.test/x?y=/z", "dl.cdn.test", 80, "/x?y=/z"},
      {"/moved/NEW.zip", "ftm.vemo.test", 80, "/moved/NEW.zip"},
      {"NEW2.zip", "ftm.vemo.test", 80, "/pub/bios/NEW2.zip"},
      {"../old/./OLD.zip", "ftm.vemo.test", 80, "/pub/old/OLD.zip"},
      {"../../../../top.zip", "ftm.vemo.test", 80, "/top.zip"},
      {"?v=2", "ftm.vemo.test", 80, "/pub/bios/NEW.zip?v=2"},
      {"./", "ftm.vemo.test", 80, "/pub/bios/"},
  };
  for (const Case& test : followed) {
    LocationRefusal refusal;
    const auto target = FollowLocation(from, test.Location, refusal);
    ASSERT_TRUE(target) << test.Location;
    EXPECT_EQ(std::tuple(target->Host, target->Port, target->Path),
              std::tuple(test.Host, test.Port, test.Path))
        << test.Location;
  }
  const std::pair<std::string_view, LocationRefusal> refused[] = {
      {"https://dl.cdn.test/a.zip", LocationRefusal::Secure},
      {"HTTPS://dl.cdn.test/a.zip", LocationRefusal::Secure},
      {"ftp://dl.cdn.test/a.zip", LocationRefusal::Unusable},
      {"http://user:pw@dl.cdn.test/a.zip", LocationRefusal::Unusable},
      {"http://dl.cdn.test:0/", LocationRefusal::Unusable},
      {"http://dl.cdn.test:99999/", LocationRefusal::Unusable},
      {"http:/a.zip", LocationRefusal::Unusable},
      {"", LocationRefusal::Unusable},
  };
  for (const auto& [location, reason] : refused) {
    LocationRefusal refusal;
    EXPECT_FALSE(FollowLocation(from, location, refusal)) << location;
    EXPECT_EQ(refusal, reason) << location;
  }
}

TEST(Http, ARedirectSaysWhereAndIsNotTakenForTheFile) {
  HttpResponse response(100);
  EXPECT_EQ(response.Append(BytesOfElements("HTTP/1.1 302 Found\r\nlocation:  /b.zip \r\n\r\nmoved"sv)),
            EFI_NOT_FOUND);
  EXPECT_EQ(response.StatusCode(), 302u);
  EXPECT_EQ(response.Location(), "/b.zip");
}

std::string Entry(const std::string& version, const std::string& path, const std::string& end = "\r\n") {
  return "<version> " + version + end + "<release-date>\t15/03/2019" + end + "<path> " + path + end;
}

TEST(Index, TheFirstEntrySummarisesTheNewestUsableRelease) {
  const auto entries = AnalyzeIdx(Entry("1101", "\\a\\old.zip") + Entry("1203", "\\a\\first.zip") +
                                  Entry("1400", "none") + Entry("1203", "/b/c/new.zip", "\n") +
                                  Entry("1102", "\\a\\older.zip") + "<version> 1500\r\n");
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].Version, 1203u);
  EXPECT_EQ(entries[0].ROMPath, u"/b/c");
  EXPECT_EQ(entries[0].Name, u"new.zip");
  EXPECT_EQ(std::tuple(entries[0].Day, entries[0].Month, entries[0].Year), std::tuple(15, 3, 19));

  for (const std::string& path : {"/a b.zip"s, "/a\rHost:x"s, "/folder/"s, '/' + std::string(99, 'a')})
    EXPECT_TRUE(AnalyzeIdx(Entry("1203", path)).empty()) << path;
}

TEST(Index, AnIncompleteEntryDoesNotLendItsVersionToTheNextFile) {
  for (const std::string& incomplete :
       {"<version> 1400\r\n<release-date> 1/2/2020\r\n"s, "<version> 1400\r\n<path> /a/undated.zip\r\n"s}) {
    const auto entries = AnalyzeIdx(incomplete + Entry("1101", "/a/old.zip"));
    ASSERT_EQ(entries.size(), 1u) << incomplete;
    EXPECT_EQ(entries[0].Version, 1101u) << incomplete;
    EXPECT_EQ(entries[0].Name, u"old.zip");
  }
}

TEST(Addresses, AreFourOctetsBetweenWhiteSpace) {
  EXPECT_EQ(ParseDottedAddress(u" 10.0.0.255\r\n"), (EFI_IPv4_ADDRESS{{10, 0, 0, 255}}));
  for (const auto* text : {u"", u"10.0.0.300", u"10.0.0", u"10..0.1", u"10.0.0.1.", u"10.0.0.1x"})
    EXPECT_FALSE(ParseDottedAddress(text));
}

}  // namespace
