// Fetches files, one after the other, over a connection that is kept alive.
#pragma once

#include <atomic>

#include "platform/support/pool.h"
#include "update/net/http/tcp_connection.h"

inline constexpr uint16_t kHttpPort = 80;

// The announced length and the bytes gathered, for a timer to read. Both are 0 between responses.
extern std::atomic<uint64_t> gDownloadTotal;
extern std::atomic<uint64_t> gDownloadReceived;

EFI_STATUS HTTP_GET(TcpConnection& tcp, std::string_view host, std::string_view path);
EFI_STATUS HTTP_RecieveFile(TcpConnection& tcp, size_t largest_body, Buffer& body);
