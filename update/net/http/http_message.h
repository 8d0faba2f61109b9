// The GET request, and the reading of its response from segments cut anywhere.
#pragma once

#include "platform/support/pool.h"
#include "update/net/http/chunked_body.h"

// 301, 302, 303, 307 and 308: the file is elsewhere, and a GET may follow it there.
bool IsRedirect(uint32_t status_code);

// Only visible ASCII characters, which cannot end the request line or add one.
bool IsRequestText(std::string_view text);

std::string BuildGetRequest(std::string_view host, std::string_view path);

// Accepts only status 200, with a plain body: of an announced length, in chunks, or, lacking both, up to the
// end of the connection (RFC 9112, section 6.3). A body that is not announced grows up to the largest size
// allowed.
class HttpResponse {
 public:
  explicit HttpResponse(size_t largest_body) : largest_body_(largest_body) {}

  // Bytes beyond the end of the body are dropped. After an error the response is of no further use.
  EFI_STATUS Append(ByteSpan segment);
  // The server has closed the connection: the end of a body that runs to it, else EFI_CONNECTION_FIN.
  EFI_STATUS Close();

  bool HasStarted() const { return !header_.empty(); }
  // 0 until the header has come.
  uint32_t StatusCode() const { return status_code_; }
  // Where a redirect leads, as the server wrote it; empty for other answers.
  const std::string& Location() const { return location_; }
  bool IsComplete() const { return complete_; }
  // The server closes the connection after this response.
  bool EndsConnection() const { return ends_connection_; }
  // 0 while the length is not known.
  size_t Total() const { return framing_ == Framing::Length ? body_.size() : 0; }
  size_t Received() const { return received_; }
  Buffer TakeBody();

 private:
  enum class Framing { None, Length, Chunked, UntilClose };

  EFI_STATUS AcceptHeader();
  EFI_STATUS ChooseFraming();
  EFI_STATUS AppendBody(ByteSpan bytes);
  EFI_STATUS Grow(size_t needed);

  size_t largest_body_;
  std::string header_;
  uint32_t status_code_ = 0;
  std::string location_;
  Framing framing_ = Framing::None;
  ChunkedBody chunks_;
  Buffer body_;
  size_t received_ = 0;
  bool complete_ = false;
  bool ends_connection_ = false;
};
