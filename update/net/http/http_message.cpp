#include "update/net/http/http_message.h"

#include <charconv>

#include "platform/support/strings.h"
#include "update/net/trace.h"

namespace {

constexpr size_t kLongestHeader = 16 * 1024;
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kHeaderEnd = "\r\n\r\n";
constexpr uint32_t kStatusOk = 200;

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](uint8_t x, uint8_t y) { return ToUpper(x) == ToUpper(y); });
}

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t";
  text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
  return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

std::optional<uint64_t> WholeNumber(std::string_view text) {
  uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return result.ec == std::errc{} && result.ptr == end ? std::optional(value) : std::nullopt;
}

uint64_t GetResponseCode(std::string_view header) {
  constexpr size_t kCodeOffset = std::string_view("HTTP/1.1 ").size();
  constexpr size_t kCodeLength = 3;
  const size_t start = header.find("HTTP/");
  if (start == header.npos || header.size() - start < kCodeOffset) return 0;
  const uint64_t code = WholeNumber(header.substr(start + kCodeOffset, kCodeLength)).value_or(0);
  NET_Debug_Print("GetResponseCode 2 code = %d\n", code);
  return code;
}

std::optional<std::string_view> FindField(std::string_view header, std::string_view name) {
  for (size_t end; (end = header.find(kLineEnd)) != header.npos;
       header.remove_prefix(end + kLineEnd.size())) {
    const std::string_view line = header.substr(0, end);
    const size_t colon = line.find(':');
    if (colon != line.npos && SameIgnoringCase(line.substr(0, colon), name))
      return Trimmed(line.substr(colon + 1));
  }
  return std::nullopt;
}

bool IsEncoded(std::string_view header, std::string_view field) {
  return !SameIgnoringCase(FindField(header, field).value_or("identity"), "identity");
}

}  // namespace

bool IsRequestText(std::string_view text) {
  return std::ranges::all_of(text, [](char character) { return character > ' ' && character <= '~'; });
}

std::string BuildGetRequest(std::string_view host, std::string_view path) {
  return UnicodeToAsciiString(
      FormatText(u"GET %a HTTP/1.1\r\n"
                 u"Accept: */*\r\n"
                 u"Accept-Encoding: gzip, deflate\r\n"
                 u"Host: %a\r\n"
                 u"Connection: Keep-Alive\r\n"
                 u"\r\n",
                 path, host));
}

EFI_STATUS HttpResponse::Append(ByteSpan segment) {
  if (!body_) {
    const size_t earlier = header_.size();
    header_ += AsText(segment);
    const size_t end = header_.find(kHeaderEnd, earlier - std::min(earlier, kHeaderEnd.size()));
    if (end == header_.npos) return header_.size() > kLongestHeader ? EFI_PROTOCOL_ERROR : EFI_SUCCESS;
    header_.resize(end + kHeaderEnd.size());
    segment = segment.subspan(header_.size() - earlier);
    const EFI_STATUS status = AcceptHeader();
    if (EFI_ERROR(status)) return status;
  }
  received_ += CopyBytes(MutableByteSpan(*body_).subspan(received_), segment);
  return EFI_SUCCESS;
}

EFI_STATUS HttpResponse::AcceptHeader() {
  NET_Debug_Print("%a\n", header_);
  if (GetResponseCode(header_) != kStatusOk) return EFI_NOT_FOUND;
  if (IsEncoded(header_, "Content-Encoding") || IsEncoded(header_, "Transfer-Encoding"))
    return EFI_UNSUPPORTED;
  const auto length = WholeNumber(FindField(header_, "Content-Length").value_or(""));
  NET_Debug_Print("MediaDataSize = %d\n", length.value_or(-1));
  if (!length) return EFI_PROTOCOL_ERROR;
  if (*length > largest_body_) return EFI_BAD_BUFFER_SIZE;
  body_ = Buffer::Allocate(*length);
  return body_ ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}
