// One outgoing TCP connection, read a segment at a time.
#pragma once

#include "platform/uefi/tcp4.h"
#include "update/net/completion.h"
#include "update/net/service_child.h"

class TcpConnection {
 public:
  TcpConnection(EFI_HANDLE image, const EFI_IPv4_ADDRESS& station, const EFI_IPv4_ADDRESS& mask)
      : image_(image), station_(station), mask_(mask) {}

  // `routes` may be null; else it must last as long as the connection, which may be made again.
  EFI_STATUS Connect(EFI_HANDLE nic, const EFI_IP4_IPCONFIG_DATA* routes, const EFI_IPv4_ADDRESS& server,
                     uint16_t port);
  // A new connection to the same server, in place of one that the server has closed.
  EFI_STATUS Reconnect();
  // From now on the connections go to this server; one that stands to another is closed.
  void Retarget(const EFI_IPv4_ADDRESS& server, uint16_t port);
  const EFI_IPv4_ADDRESS& Server() const { return server_; }
  uint16_t Port() const { return port_; }
  // False once disconnected, or after a request that ran out of time.
  bool IsConnected() const { return static_cast<bool>(tcp_); }
  EFI_STATUS Send(std::string text);

  // The segment is valid until the next call. EFI_CONNECTION_FIN once the server has closed.
  EFI_STATUS Receive(ByteSpan& segment);

  // The instance is gone afterwards, however the server takes it. Aborting sends a reset and waits for
  // nothing, for a link that has gone.
  EFI_STATUS Disconnect(bool abort = false);

 private:
  static constexpr uint32_t kSegmentSize = 4096;

  EFI_STATUS Configure(const EFI_IPv4_ADDRESS& server, uint16_t port);
  EFI_STATUS Await(const EFI_TCP4_COMPLETION_TOKEN& token, uint32_t seconds);

  EFI_HANDLE image_;
  EFI_IPv4_ADDRESS station_;
  EFI_IPv4_ADDRESS mask_;
  EFI_HANDLE nic_ = nullptr;
  const EFI_IP4_IPCONFIG_DATA* routes_ = nullptr;
  EFI_IPv4_ADDRESS server_{};
  uint16_t port_ = 0;
  std::array<uint8_t, kSegmentSize> segment_{};
  // One request is pending at a time.
  Completion completion_;
  ServiceChild<EFI_TCP4_PROTOCOL> tcp_;
};
