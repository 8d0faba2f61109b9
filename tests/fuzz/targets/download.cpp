// What the download client gets from the name server and the download server.
#include <zlib.h>

#include <filesystem>

#include "tests/fuzz/fuzz_target.h"
#include "tests/support/built_files.h"
#include "tools/common/files.h"
#include "update/net/dhcp_options.h"
#include "update/net/dns/dns_message.h"
#include "update/net/download/index.h"
#include "update/net/download/inflate.h"
#include "update/net/download/unzip.h"
#include "update/net/http/http_message.h"
#include "update/net/http/location.h"
#include "update/net/trace.h"

namespace {

// Bounds both decoders' output and the HTTP body at 65536 bytes, which keeps a small input from
// growing without end.
constexpr size_t kLargestOutput = 1 << 16;

constexpr std::string_view kIndex =
    "<version> 1203\r\n<release-date> 15/03/2019\r\n<path> \\pub\\VEMO\\mb\\Q200X-1203.zip\r\n\r\n"
    "<version> 1102\r\n<release-date> 01/12/2018\r\n<path> \\pub\\VEMO\\mb\\Q200X-1102.zip\r\n";

// Negative window bits select raw deflate, without zlib's header and checksum, as ZIP files hold
// it. A single call with Z_FINISH is enough because the output buffer is far larger than the
// packed seeds; total_out then gives the real length.
ByteVector Deflate(ByteSpan data, int level, int strategy) {
  ByteVector packed(kLargestOutput);
  z_stream stream{.next_in = const_cast<uint8_t*>(data.data()),
                  .avail_in = static_cast<uInt>(data.size()),
                  .next_out = packed.data(),
                  .avail_out = kLargestOutput};
  deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL, strategy);
  deflate(&stream, Z_FINISH);
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  return packed;
}

// A stored block, one with the fixed codes, and ones with codes of their own.
Inputs PrepareDeflate() {
  // The two similar entries give matches at a distance. The 300 z give overlapping ones, and more
  // than one, since a deflate match spans at most 258 bytes. The reversed index adds text with few
  // repeats.
  const std::string text =
      std::string(kIndex) + std::string(300, 'z') + std::string(kIndex.rbegin(), kIndex.rend());
  const ByteSpan data = BytesOfElements(text);
  return {Deflate(data, Z_NO_COMPRESSION, Z_DEFAULT_STRATEGY), Deflate(data, Z_BEST_COMPRESSION, Z_FIXED),
          Deflate(data, Z_BEST_COMPRESSION, Z_DEFAULT_STRATEGY),
          Deflate(data, Z_BEST_COMPRESSION, Z_HUFFMAN_ONLY)};
}

// Whatever zlib decodes, ours must decode to the same bytes.
void RunDeflate(ByteSpan packed) {
  ByteVector ours(kLargestOutput);
  MutableByteSpan output = ours;
  ByteSpan input = packed;
  const InflateResult result = puff(output, input);

  ByteVector theirs(kLargestOutput);
  z_stream stream{.next_in = const_cast<uint8_t*>(packed.data()),
                  .avail_in = static_cast<uInt>(packed.size()),
                  .next_out = theirs.data(),
                  .avail_out = kLargestOutput};
  inflateInit2(&stream, -MAX_WBITS);
  // Data that zlib refuses, or that unpack to more than the buffer holds, don't reach Z_STREAM_END
  // and count as not valid. Nothing is required of puff's result for them; it only has to stay
  // within its buffers.
  const bool is_valid = inflate(&stream, Z_FINISH) == Z_STREAM_END;
  theirs.resize(stream.total_out);
  inflateEnd(&stream);
  Require(!is_valid || (result == InflateResult::Done && SameBytes(output, theirs)),
          "valid data were decoded wrongly");
}

// What Info-ZIP and Python make: stored, deflated, streamed, zip64, folders, refused methods.
Inputs PrepareZip() {
  Inputs zips;
  // Unlike the folder of finds, this one must exist: without an error code the iterator throws.
  for (const auto& file : std::filesystem::directory_iterator(SourcePath("tests/update/net/zips")))
    zips.push_back(tools::ReadFile(file.path()));
  return zips;
}

void RunZip(ByteSpan zip) {
  UnzippedFile file;
  Unzip_ROM(zip, u"NEW.zip", file);
  // Whatever the outcome of unpacking, Content has to be empty or lie in live memory.
  Touch(file.Content);
}

// Its first byte is the size of the segments in which the rest arrives. Bodies of a length, in chunks, and
// up to the end of the connection.
Inputs PrepareHttp() {
  // Each literal ends at its first zero byte, so a size byte of 0 can't be written here.
  constexpr std::string_view kResponses[] = {
      "\7HTTP/1.1 200 OK\r\nServer: a\r\nContent-Length: 5\r\nConnection: keep-alive\r\n\r\nhello",
      "\3HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2;x=y\r\nhe\r\n3\r\nllo\r\n0\r\nA: b\r\n\r\n",
      "\x10HTTP/1.0 200 Script output follows\r\nContent-Type: text/plain\r\n\r\nhello",
  };
  Inputs inputs;
  for (const std::string_view response : kResponses) inputs.push_back(ToVector(BytesOfElements(response)));
  return inputs;
}

void RunHttp(ByteSpan input) {
  ByteReader reader(input);
  // Adding one maps the byte to 1 to 256, so a segment is never empty and the loop always moves
  // on. The first seed's 7 gives segments of 8 bytes, the first being "HTTP/1.1".
  const size_t segment_size = reader.Read<uint8_t>() + size_t{1};
  HttpResponse response(kLargestOutput);
  while (!reader.AtEnd() && !response.IsComplete()) {
    // A refused response is a proper outcome and ends the run. The limits are checked after every
    // segment, not just at the end, so that a body that is too large for a while is noticed too.
    if (EFI_ERROR(response.Append(reader.Bytes(std::min(segment_size, reader.Remaining()))))) return;
    Require(response.Received() <= kLargestOutput, "a body outgrew its limit");
    Require(response.Total() == 0 || response.Received() <= response.Total(), "a body outgrew its length");
  }
  // A body without a length or chunks, as in the third seed, is complete only when the connection
  // closes.
  if (!response.IsComplete() && EFI_ERROR(response.Close())) return;
  Require(response.TakeBody().size() == response.Received(), "the body is not what was received");
}

// The seeds and each run use the same id and name. With others, an answer would not match its
// query and the code that reads records would hardly be reached.
ByteVector DnsQuery() {
  return *BuildDnsQuery(0x1234, "dl.cdn.test");
}

// An alias and then an address, both with compressed names; and unbound's truncated and whole answers.
Inputs PrepareDns() {
  // A byte 0xC0 starts a pointer to an offset in the message. 12 is the name in the question,
  // right behind the header, and 15 skips its label "dl", so the alias is a.cdn.test. The question
  // ends at 29 and the first record's data start 12 bytes later, at 41, where the second record
  // finds its name. Another host name in DnsQuery would move these offsets.
  constexpr uint8_t kRecords[] = {0xC0, 12, 0, 5, 0, 1, 0, 0, 0, 60, 0, 4, 1,  'a', 0xC0, 15,
                                  0xC0, 41, 0, 1, 0, 1, 0, 0, 0, 60, 0, 4, 10, 0,   2,    2};
  constexpr uint8_t kResponseWithTwoAnswers[] = {0x81, 0x80, 0, 1, 0, 2};
  ByteVector answer = ByteWriter().Bytes(DnsQuery()).Bytes(kRecords).Take();
  // Leaves the two bytes of the id and replaces the flags and the first two counts: a response
  // with one question and two answers.
  CopyBytes(MutableByteSpan(answer).subspan(sizeof(uint16_t)), kResponseWithTwoAnswers);
  const auto found = DNS_Check_Answer(DnsQuery(), answer);
  // Notices a seed that no longer fits the query, which would otherwise just make the fuzzing
  // shallow.
  Require(found && !found->Addresses.empty(), "the seed is no answer");
  Inputs answers{answer};
  for (const char* name : {"unbound_truncated", "unbound_over_tcp"})
    answers.push_back(
        tools::ReadFile(SourcePath("tests/update/net/dns_answers/" + std::string(name) + ".bin")));
  return answers;
}

// The name also selects the folder below tests/fuzz/finds, so renaming a target means moving its
// finds.
const FuzzTargetRegistration kDeflate("deflate", PrepareDeflate, RunDeflate);
const FuzzTargetRegistration kZip("zip", PrepareZip, RunZip);
const FuzzTargetRegistration kHttp("http", PrepareHttp, RunHttp);
const FuzzTargetRegistration kDns("dns", PrepareDns,
                                  [](ByteSpan answer) { DNS_Check_Answer(DnsQuery(), answer); });
// A lease as dnsmasq acknowledges it, naming two name servers.
const FuzzTargetRegistration kDhcp(
    "dhcp", [] { return Inputs{tools::ReadFile(SourcePath("tests/update/net/dhcp_acknowledgement.bin"))}; },
    [](ByteSpan message) { LeaseNameServers(message); });
// A redirect's Location, against the path of the request that it answers.
void RunLocation(ByteSpan location) {
  const HttpTarget from{.Host = "ftm.vemo.test", .Path = "/pub/bios/NEW.zip?v=1"};
  // Has no value yet, so FollowLocation must set it on success as well: the last check reads it
  // either way.
  LocationRefusal refusal;
  const auto target = FollowLocation(from, AsText(location), refusal);
  Require(!target || (target->Path.starts_with('/') && !target->Host.empty()),
          "a target without path or host");
  // Fails both for a target that comes with a reason and for a refusal that gives none.
  Require(target.has_value() == (refusal == LocationRefusal::None), "a refusal without its reason");
}

const FuzzTargetRegistration kLocation(
    "location",
    [] {
      // A full URL with port, dot segments, query and fragment; a path relative to the request's;
      // and a reference that names a host but no scheme.
      Inputs inputs;
      for (const std::string_view seed :
           {"http://dl.cdn.test:8080/a/../b.zip?x#y", "../old/./OLD.zip", "//h/p"})
        inputs.push_back(ToVector(BytesOfElements(seed)));
      return inputs;
    },
    RunLocation);
// The parsed result is dropped, so only the sanitizers and the host's own checks judge this
// target.
const FuzzTargetRegistration kReleaseIndex(
    "release_index", [] { return Inputs{ToVector(BytesOfElements(kIndex))}; },
    [](ByteSpan text) { AnalyzeIdx(AsText(text)); });

}  // namespace
