// What the name server and the web server send.
#include <gtest/gtest.h>

#include "update/net/addresses.h"
#include "update/net/dns/dns_message.h"
#include "update/net/download/index.h"
#include "update/net/http/http_message.h"
#include "update/net/trace.h"

namespace {

using namespace std::literals;

TEST(Dns, FindsTheAddressBehindALongAliasAndRefusesAnythingLess) {
  const ByteVector query = *BuildDnsQuery(0x1234, "ftm.vemo.test");
  ASSERT_EQ(AsText(query), "\x12\x34\1\0\0\1\0\0\0\0\0\0\3ftm\4vemo\4test\0\0\1\0\1"sv);

  ByteWriter writer;
  writer.Bytes(query).Bytes(BytesOfElements("\xC0\x0C\0\5\0\1\0\0\0\0\0\x90"sv)).Fill(0x90);
  ByteVector answer = writer.Bytes(BytesOfElements("\3www\0\0\1\0\1\0\0\0\0\0\4\x0A\0\0\x50"sv)).Take();
  constexpr size_t kFlagsHigh = 2, kFlagsLow = 3, kAnswerCountLow = 7, kFirstLetter = 13;
  answer[kFlagsHigh] = 0x81;
  answer[kFlagsLow] = 0x80;
  answer[kAnswerCountLow] = 2;
  EXPECT_EQ(DNS_Check_Answer(query, answer), (EFI_IPv4_ADDRESS{{10, 0, 0, 80}}));

  for (size_t size = 0; size < answer.size(); ++size)
    EXPECT_FALSE(DNS_Check_Answer(query, ByteSpan(answer).first(size)));
  for (const size_t field : {size_t{0}, kFlagsLow, kAnswerCountLow, kFirstLetter}) {
    ByteVector changed = answer;
    changed[field] = 0;
    EXPECT_FALSE(DNS_Check_Answer(query, changed)) << field;
  }
  for (const std::string& host : {""s, "a..b"s, std::string(32, 'a')})
    EXPECT_FALSE(BuildDnsQuery(1, host)) << host;
}

TEST(Http, GathersAResponseCutAnywhereAndDropsTheSurplus) {
  constexpr std::string_view kText =
      "HTTP/1.1 200 OK\r\nX-Content-Length: 1\r\ncontent-length:10 \r\n\r\n0123456789surplus";
  for (size_t cut = 0; cut <= kText.size(); ++cut) {
    HttpResponse response(100);
    ASSERT_EQ(response.Append(BytesOfElements(kText.substr(0, cut))), EFI_SUCCESS);
    ASSERT_EQ(response.Append(BytesOfElements(kText.substr(cut))), EFI_SUCCESS);
    ASSERT_TRUE(response.IsComplete());
    EXPECT_EQ(AsText(response.TakeBody()), "0123456789");
  }
}

TEST(Http, RefusesWhatIsNotAPlainBodyOfKnownSize) {
  const std::string ok = "HTTP/1.1 200 OK\r\n";
  for (const std::string& text :
       {"HTTP/1.1 404 Not Found\r\nContent-Length: 1\r\n\r\n"s, "HTTP/\r\n\r\n"s, ok + "\r\n",
        ok + "Content-Length: 101\r\n\r\n", ok + "Content-Length: -1\r\n\r\n",
        ok + "Content-Length: 1\r\nContent-Encoding: gzip\r\n\r\n",
        ok + "Content-Length: 1\r\nTransfer-Encoding: chunked\r\n\r\n", ok + std::string(20'000, 'x')})
    EXPECT_TRUE(EFI_ERROR(HttpResponse(100).Append(BytesOfElements(text)))) << text.substr(0, 80);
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
