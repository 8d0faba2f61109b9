// Fetches files, one after the other, over a connection that is kept alive.
#pragma once

#include <atomic>

#include "platform/support/pool.h"
#include "update/net/tcp_connection.h"

inline constexpr uint16_t kHttpPort = 80;
inline constexpr uint32_t kHttpOk = 200;

// The announced length and the bytes gathered, for a timer to read. Both are 0 between responses.
extern std::atomic<uint64_t> gDownloadTotal;
extern std::atomic<uint64_t> gDownloadReceived;

// What the server said of a request, besides the body.
struct HttpVerdict {
  // 0 while no header has come.
  uint32_t Status = 0;
  // Where a redirect leads, as the server wrote it.
  std::string Location;
};

// Both give EFI_NO_RESPONSE when they find the connection closed before the first byte of the response. An
// answer other than 200 is EFI_NOT_FOUND, and ends the connection: its body is not read.
EFI_STATUS HTTP_GET(TcpConnection& tcp, std::string_view host, std::string_view path);
EFI_STATUS HTTP_RecieveFile(TcpConnection& tcp, size_t largest_body, Buffer& body, HttpVerdict& verdict);

// The request and its response. A server closes a kept-alive connection that has been idle for a while,
// which shows only when the next request goes unanswered: that one is asked again over a new connection.
EFI_STATUS HTTP_Fetch(TcpConnection& tcp, std::string_view host, std::string_view path, size_t largest_body,
                      Buffer& body, HttpVerdict& verdict);
