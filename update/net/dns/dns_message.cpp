#include "update/net/dns/dns_message.h"

#include "update/net/trace.h"

namespace {

constexpr size_t kLongestLabel = 31;
constexpr size_t kLongestQuery = 128;

constexpr uint16_t kFlagResponse = 0x8000;
constexpr uint16_t kFlagRecursionDesired = 0x0100;
constexpr uint16_t kFlagRecursionAvailable = 0x0080;
constexpr uint16_t kTypeAddress = 1;
constexpr uint16_t kClassInternet = 1;
constexpr uint8_t kPointerMark = 0xC0;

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

// A name ends with an empty label or with a pointer, which need not be followed.
void SkipName(ByteReader& reader) {
  while (const auto length = reader.Read<uint8_t>()) {
    if ((length & kPointerMark) == kPointerMark) return reader.Skip(1);
    reader.Skip(length);
  }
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

std::optional<EFI_IPv4_ADDRESS> FindAddress(ByteReader& records, uint16_t count) {
  for (; count > 0 && records.Ok(); --count) {
    SkipName(records);
    const bool is_address = ReadIsInternetAddress(records);
    records.Skip(sizeof(uint32_t));  // time to live
    const ByteSpan data = records.Bytes(records.BigEndian<uint16_t>());
    NET_Debug_Print("AnswerLen = %d\n", data.size());
    if (!is_address || data.size() != sizeof(EFI_IPv4_ADDRESS)) continue;
    const auto address = ByteReader(data).Read<EFI_IPv4_ADDRESS>();
    NET_Debug_Print("RemoteIP = %s\n", DottedAddress(address));
    return address;
  }
  return Refuse("no IP answer!\n");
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

std::optional<EFI_IPv4_ADDRESS> DNS_Check_Answer(ByteSpan query, ByteSpan answer) {
  ByteReader question(query);
  const Header asked = ReadHeader(question);
  const ByteSpan name = question.Bytes(question.Remaining() - sizeof(kTypeAddress) - sizeof(kClassInternet));

  ByteReader reader(answer);
  const Header header = ReadHeader(reader);
  if (header.Id != asked.Id) return Refuse("Transaction ID wrong!\n");
  if ((header.Flags & (kFlagResponse | kFlagRecursionDesired)) == 0 ||
      (header.Flags & kFlagRecursionAvailable) == 0)
    return Refuse("Query error: not standard query!\n");
  if (header.Questions != asked.Questions) return Refuse("question count wrong!\n");
  if (!SameBytes(reader.Bytes(name.size()), name)) return Refuse("question query wrong!\n");
  if (!ReadIsInternetAddress(reader)) return Refuse("Not Type A,Class IN!\n");
  return FindAddress(reader, header.Answers);
}
