// The GET request, and the reading of its response from segments cut anywhere.
#pragma once

#include "platform/support/pool.h"

// Only visible ASCII characters, which cannot end the request line or add one.
bool IsRequestText(std::string_view text);

std::string BuildGetRequest(std::string_view host, std::string_view path);

// Accepts only status 200 with a plain body of an announced length.
class HttpResponse {
 public:
  explicit HttpResponse(size_t largest_body) : largest_body_(largest_body) {}

  // Bytes beyond the announced length are dropped. After an error the response is of no further use.
  EFI_STATUS Append(ByteSpan segment);

  bool HasStarted() const { return !header_.empty(); }
  bool IsComplete() const { return body_ && received_ == body_->size(); }
  size_t Total() const { return body_ ? body_->size() : 0; }
  size_t Received() const { return received_; }
  Buffer TakeBody() { return std::move(*body_); }

 private:
  EFI_STATUS AcceptHeader();

  size_t largest_body_;
  std::string header_;
  std::optional<Buffer> body_;
  size_t received_ = 0;
};
