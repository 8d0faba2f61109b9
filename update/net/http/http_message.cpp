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
  if (start == header.npos || header.size() - start < kCodeOffset + kCodeLength) return 0;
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

bool IsFromOldServer(std::string_view header) {
  return header.starts_with("HTTP/1.0");
}

bool Names(std::optional<std::string_view> value, std::string_view token) {
  return value && SameIgnoringCase(*value, token);
}

// Growing by half again keeps the copies few without holding much more than the body.
constexpr size_t kFirstBodySize = 64 * 1024;

}  // namespace

bool IsRedirect(uint32_t status_code) {
  constexpr uint32_t kRedirects[] = {301, 302, 303, 307, 308};
  return std::ranges::find(kRedirects, status_code) != std::end(kRedirects);
}

bool IsRequestText(std::string_view text) {
  return std::ranges::all_of(text, [](char character) { return character > ' ' && character <= '~'; });
}

std::string BuildGetRequest(std::string_view host, std::string_view path) {
  return UnicodeToAsciiString(
      FormatText(u"GET %a HTTP/1.1\r\n"
                 u"Accept: */*\r\n"
                 u"Accept-Encoding: identity\r\n"
                 u"Host: %a\r\n"
                 u"Connection: Keep-Alive\r\n"
                 u"\r\n",
                 path, host));
}

EFI_STATUS HttpResponse::Append(ByteSpan segment) {
  if (framing_ == Framing::None) {
    const size_t earlier = header_.size();
    header_ += AsText(segment);
    const size_t end = header_.find(kHeaderEnd, earlier - std::min(earlier, kHeaderEnd.size()));
    if (end == header_.npos) return header_.size() > kLongestHeader ? EFI_PROTOCOL_ERROR : EFI_SUCCESS;
    header_.resize(end + kHeaderEnd.size());
    segment = segment.subspan(header_.size() - earlier);
    const EFI_STATUS status = AcceptHeader();
    if (EFI_ERROR(status)) return status;
  }
  if (complete_) return EFI_SUCCESS;
  if (framing_ != Framing::Chunked) return AppendBody(segment);
  const EFI_STATUS status = chunks_.Decode(segment, [&](ByteSpan data) { return AppendBody(data); });
  complete_ = chunks_.IsDone();
  return status;
}

EFI_STATUS HttpResponse::Close() {
  ends_connection_ = true;
  if (framing_ != Framing::UntilClose) return complete_ ? EFI_SUCCESS : EFI_CONNECTION_FIN;
  complete_ = true;
  return EFI_SUCCESS;
}

Buffer HttpResponse::TakeBody() {
  // Shrinking keeps the memory.
  (void)body_.Resize(received_);
  return std::move(body_);
}

EFI_STATUS HttpResponse::AcceptHeader() {
  NET_Debug_Print("%a\n", header_);
  status_code_ = static_cast<uint32_t>(GetResponseCode(header_));
  if (status_code_ != kStatusOk) {
    if (IsRedirect(status_code_)) location_ = FindField(header_, "Location").value_or("");
    return EFI_NOT_FOUND;
  }
  // We asked for the identity encoding; a server that sends another has not listened.
  const auto content_encoding = FindField(header_, "Content-Encoding");
  if (content_encoding && !Names(content_encoding, "identity")) return EFI_UNSUPPORTED;
  const auto connection = FindField(header_, "Connection");
  ends_connection_ =
      Names(connection, "close") || (IsFromOldServer(header_) && !Names(connection, "keep-alive"));
  const EFI_STATUS status = ChooseFraming();
  NET_Debug_Print("MediaDataSize = %d\n",
                  framing_ == Framing::Length ? static_cast<int64_t>(body_.size()) : -1);
  return status;
}

EFI_STATUS HttpResponse::ChooseFraming() {
  const auto transfer_encoding = FindField(header_, "Transfer-Encoding");
  if (Names(transfer_encoding, "chunked")) {
    framing_ = Framing::Chunked;
    return EFI_SUCCESS;
  }
  if (transfer_encoding && !Names(transfer_encoding, "identity")) return EFI_UNSUPPORTED;

  const auto length_field = FindField(header_, "Content-Length");
  if (!length_field) {
    // An HTTP/1.0 server, or a script behind a newer one, ends the body by closing.
    framing_ = Framing::UntilClose;
    ends_connection_ = true;
    return EFI_SUCCESS;
  }
  const auto length = WholeNumber(*length_field);
  if (!length) return EFI_PROTOCOL_ERROR;
  if (*length > largest_body_) return EFI_BAD_BUFFER_SIZE;
  auto body = Buffer::Allocate(*length);
  if (!body) return EFI_OUT_OF_RESOURCES;
  body_ = std::move(*body);
  framing_ = Framing::Length;
  complete_ = *length == 0;
  return EFI_SUCCESS;
}

EFI_STATUS HttpResponse::AppendBody(ByteSpan bytes) {
  if (framing_ == Framing::Length) {
    received_ += CopyBytes(MutableByteSpan(body_).subspan(received_), bytes);
    complete_ = received_ == body_.size();
    return EFI_SUCCESS;
  }
  if (bytes.size() > largest_body_ - received_) return EFI_BAD_BUFFER_SIZE;
  const EFI_STATUS status = Grow(received_ + bytes.size());
  if (EFI_ERROR(status)) return status;
  received_ += CopyBytes(MutableByteSpan(body_).subspan(received_), bytes);
  return EFI_SUCCESS;
}

EFI_STATUS HttpResponse::Grow(size_t needed) {
  if (needed <= body_.size()) return EFI_SUCCESS;
  const size_t size = std::min(largest_body_, std::max({needed, kFirstBodySize, body_.size() / 2 * 3}));
  return body_.Resize(size) ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}
