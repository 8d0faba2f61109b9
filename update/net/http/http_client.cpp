#include "update/net/http/http_client.h"

#include "update/net/http/http_message.h"

std::atomic<uint64_t> gDownloadTotal;
std::atomic<uint64_t> gDownloadReceived;

namespace {

constexpr size_t kLongestPath = 127;

// A server that trickles never falls silent, and would keep the user waiting for days.
class PaceWatch {
 public:
  PaceWatch() { Restart(0); }

  bool HasStalled(size_t received) {
    if (received - mark_ >= kLeastBytes) Restart(received);
    return period_.IsSignalled();
  }

 private:
  static constexpr size_t kLeastBytes = 4096;
  static constexpr uint64_t kPeriod = TimerMilliseconds(20'000);

  void Restart(size_t received) {
    mark_ = received;
    CreateTimerEvent(period_, nullptr, nullptr, TimerRelative, kPeriod);
  }

  size_t mark_ = 0;
  Event period_;
};

}  // namespace

EFI_STATUS HTTP_GET(TcpConnection& tcp, std::string_view host, std::string_view path) {
  if (path.size() > kLongestPath || !IsRequestText(path) || !IsRequestText(host))
    return EFI_INVALID_PARAMETER;
  return Traced(tcp.Send(BuildGetRequest(host, path)), "GET Fail\n");
}

EFI_STATUS HTTP_RecieveFile(TcpConnection& tcp, size_t largest_body, Buffer& body) {
  NET_Debug_Print("HTTP ReceiveFile1\n");
  HttpResponse response(largest_body);
  EFI_STATUS status = EFI_SUCCESS;
  PaceWatch pace;
  while (!EFI_ERROR(status) && !response.IsComplete()) {
    ByteSpan segment;
    status = pace.HasStalled(response.Received()) ? EFI_TIMEOUT : tcp.Receive(segment);
    Traced(status, "HTTP Receive Fail: %r\n");
    if (!EFI_ERROR(status)) status = response.Append(segment);
    gDownloadTotal = response.Total();
    gDownloadReceived = response.Received();
  }
  if (!EFI_ERROR(status)) body = response.TakeBody();
  NET_Debug_Print("ReceiveFile fin, Status = %r\n", status);
  gDownloadTotal = 0;
  gDownloadReceived = 0;
  return status;
}
