#include "update/net/dns/dns_message.h"

#include "update/net/trace.h"

namespace {

constexpr size_t kLongestLabel = 31;
constexpr size_t kLongestQuery = 128;

constexpr uint16_t kFlagResponse = 0x8000;
constexpr uint16_t kFlagRecursionDesired = 0x0100;
constexpr uint16_t kFlagRecursionAvailable = 0x0080;
constexpr uint16_t kFlagTruncated = 0x0200;
constexpr uint16_t kRcodeMask = 0x000F;
constexpr uint16_t kTypeAddress = 1;
constexpr uint16_t kTypeAlias = 5;
constexpr uint16_t kClassInternet = 1;
constexpr uint8_t kPointerMark = 0xC0;
constexpr size_t kLongestName = 255;
// More than any provider chains; a loop of aliases ends here.
constexpr size_t kMostAliases = 8;

struct Header {
  uint16_t Id;
  uint16_t Flags;
  uint16_t Questions;
  uint16_t Answers;
  uint16_t Authorities;
  uint16_t Additionals;
};

Header ReadHeader(ByteReader& reader) {
  const auto word = [&] { return reader.BigEndian<uint16_t>(); };
  return {word(), word(), word(), word(), word(), word()};
}

struct Record {
  std::string Owner;
  uint16_t Type;
  uint16_t Class;
  ByteSpan Data;
  size_t DataOffset;
};

char ToLower(uint8_t character) {
  return static_cast<char>(character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character);
}

// The name at the reader's place, dotted and in lower case. A compression pointer may only lead back to an
// earlier name, so that a chain of them ends.
std::optional<std::string> ReadName(ByteSpan message, ByteReader& reader) {
  std::string name;
  ByteReader labels = reader;
  size_t earliest = reader.Position();
  bool followed = false;
  for (;;) {
    const auto length = labels.Read<uint8_t>();
    if ((length & kPointerMark) == kPointerMark) {
      const size_t target = (length & ~kPointerMark) << 8 | labels.Read<uint8_t>();
      if (!labels.Ok() || target >= earliest) return std::nullopt;
      if (!followed) reader.Seek(labels.Position());
      followed = true;
      earliest = target;
      labels = ByteReader(message);
      labels.Seek(target);
      continue;
    }
    if (!labels.Ok() || (length & kPointerMark) != 0) return std::nullopt;
    if (length == 0) break;
    if (!name.empty()) name += '.';
    std::ranges::transform(labels.Bytes(length), std::back_inserter(name), ToLower);
    if (!labels.Ok() || name.size() > kLongestName) return std::nullopt;
  }
  if (!followed) reader.Seek(labels.Position());
  return name;
}

bool ReadIsInternetAddress(ByteReader& reader) {
  const auto type = reader.BigEndian<uint16_t>();
  const auto record_class = reader.BigEndian<uint16_t>();
  return type == kTypeAddress && record_class == kClassInternet;
}

std::nullopt_t Refuse(std::string_view reason) {
  NET_Debug_Print(reason);
  return std::nullopt;
}

bool Mismatch(std::string_view reason) {
  NET_Debug_Print(reason);
  return false;
}

// The records that arrived whole: a truncated answer may end in the middle of one.
std::vector<Record> ReadRecords(ByteSpan message, ByteReader& reader, uint16_t count) {
  std::vector<Record> records;
  for (; count > 0; --count) {
    const auto owner = ReadName(message, reader);
    const auto type = reader.BigEndian<uint16_t>();
    const auto record_class = reader.BigEndian<uint16_t>();
    reader.Skip(sizeof(uint32_t));  // time to live
    const auto length = reader.BigEndian<uint16_t>();
    const size_t offset = reader.Position();
    const ByteSpan data = reader.Bytes(length);
    if (!owner || !reader.Ok()) break;
    NET_Debug_Print("AnswerLen = %d\n", data.size());
    records.push_back({*owner, type, record_class, data, offset});
  }
  return records;
}

std::vector<EFI_IPv4_ADDRESS> AddressesOf(const std::vector<Record>& records, std::string_view name) {
  std::vector<EFI_IPv4_ADDRESS> addresses;
  for (const Record& record : records) {
    if (record.Owner != name || record.Type != kTypeAddress || record.Class != kClassInternet ||
        record.Data.size() != sizeof(EFI_IPv4_ADDRESS))
      continue;
    addresses.push_back(ByteReader(record.Data).Read<EFI_IPv4_ADDRESS>());
    NET_Debug_Print("RemoteIP = %s\n", DottedAddress(addresses.back()));
  }
  return addresses;
}

std::optional<std::string> AliasOf(ByteSpan message, const std::vector<Record>& records,
                                   std::string_view name) {
  for (const Record& record : records) {
    if (record.Owner != name || record.Type != kTypeAlias || record.Class != kClassInternet) continue;
    ByteReader reader(message);
    reader.Seek(record.DataOffset);
    return ReadName(message, reader);
  }
  return std::nullopt;
}

// Follows the aliases from the name asked for, in whatever order the records come.
DnsAnswer FollowAliases(ByteSpan message, const std::vector<Record>& records, const std::string& asked) {
  DnsAnswer answer;
  std::string name = asked;
  for (; answer.AliasesFollowed <= kMostAliases; ++answer.AliasesFollowed) {
    answer.Addresses = AddressesOf(records, name);
    if (!answer.Addresses.empty()) return answer;
    const auto target = AliasOf(message, records, name);
    if (!target) break;
    name = *target;
  }
  if (name != asked)
    answer.Alias = name;
  else
    NET_Debug_Print("no IP answer!\n");
  return answer;
}

}  // namespace

std::optional<ByteVector> BuildDnsQuery(uint16_t transaction_id, std::string_view host) {
  ByteWriter query;
  query.BigEndian(transaction_id).BigEndian(kFlagRecursionDesired).BigEndian<uint16_t>(1);
  query.Fill(sizeof(Header) - query.Size());
  for (size_t start = 0; start <= host.size();) {
    const std::string_view label = host.substr(start, host.find('.', start) - start);
    if (label.empty() || label.size() > kLongestLabel) return std::nullopt;
    query.Write(static_cast<uint8_t>(label.size())).Bytes(BytesOfElements(label));
    start += label.size() + 1;
  }
  query.Write<uint8_t>(0).BigEndian(kTypeAddress).BigEndian(kClassInternet);
  if (query.Size() > kLongestQuery) return std::nullopt;
  return query.Take();
}

bool AnswersQuery(ByteSpan query, ByteSpan answer) {
  ByteReader question(query);
  const Header asked = ReadHeader(question);
  const ByteSpan name = question.Bytes(question.Remaining() - sizeof(kTypeAddress) - sizeof(kClassInternet));

  ByteReader reader(answer);
  const Header header = ReadHeader(reader);
  if (!reader.Ok() || header.Id != asked.Id) return Mismatch("Transaction ID wrong!\n");
  if (header.Questions != asked.Questions) return Mismatch("question count wrong!\n");
  if (!SameBytes(reader.Bytes(name.size()), name)) return Mismatch("question query wrong!\n");
  if (!ReadIsInternetAddress(reader)) return Mismatch("Not Type A,Class IN!\n");
  return true;
}

std::optional<DnsAnswer> DNS_Check_Answer(ByteSpan query, ByteSpan answer) {
  ByteReader asked_name(query);
  asked_name.Seek(sizeof(Header));
  const auto asked_for = ReadName(query, asked_name);
  if (!asked_for || !AnswersQuery(query, answer)) return std::nullopt;

  ByteReader reader(answer);
  const Header header = ReadHeader(reader);
  // A server that fails or refuses may leave the other flags as they come.
  if (const auto rcode = static_cast<uint8_t>(header.Flags & kRcodeMask); rcode != 0) {
    NET_Debug_Print("The server answers with code %d\n", rcode);
    return DnsAnswer{.Rcode = DnsRcode{rcode}};
  }
  if ((header.Flags & (kFlagResponse | kFlagRecursionDesired)) == 0 ||
      (header.Flags & kFlagRecursionAvailable) == 0)
    return Refuse("Query error: not standard query!\n");
  reader.Seek(query.size());

  DnsAnswer result = FollowAliases(answer, ReadRecords(answer, reader, header.Answers), *asked_for);
  result.Truncated = (header.Flags & kFlagTruncated) != 0;
  return result;
}
