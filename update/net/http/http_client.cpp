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

// The stack refuses a request on a connection that the server has reset.
bool IsClosed(EFI_STATUS status) {
  return status == EFI_CONNECTION_FIN || status == EFI_CONNECTION_RESET || status == EFI_ACCESS_DENIED;
}

}  // namespace

EFI_STATUS HTTP_GET(TcpConnection& tcp, std::string_view host, std::string_view path) {
  if (path.size() > kLongestPath || !IsRequestText(path) || !IsRequestText(host))
    return EFI_INVALID_PARAMETER;
  const EFI_STATUS status = Traced(tcp.Send(BuildGetRequest(host, path)), "GET Fail\n");
  return IsClosed(status) ? EFI_NO_RESPONSE : status;
}

EFI_STATUS HTTP_RecieveFile(TcpConnection& tcp, size_t largest_body, Buffer& body, HttpVerdict& verdict) {
  NET_Debug_Print("HTTP ReceiveFile1\n");
  HttpResponse response(largest_body);
  EFI_STATUS status = EFI_SUCCESS;
  PaceWatch pace;
  while (!EFI_ERROR(status) && !response.IsComplete()) {
    ByteSpan segment;
    status = pace.HasStalled(response.Received()) ? EFI_TIMEOUT : tcp.Receive(segment);
    Traced(status, "HTTP Receive Fail: %r\n");
    if (IsClosed(status) && !response.HasStarted()) status = EFI_NO_RESPONSE;
    if (status == EFI_CONNECTION_FIN) status = response.Close();
    if (!EFI_ERROR(status) && !response.IsComplete()) status = response.Append(segment);
    gDownloadTotal = response.Total();
    gDownloadReceived = response.Received();
  }
  verdict = {response.StatusCode(), response.Location()};
  if (!EFI_ERROR(status)) body = response.TakeBody();
  // The next request needs a connection of its own, also where the rest of this response is not read.
  if ((EFI_ERROR(status) || response.EndsConnection()) && tcp.IsConnected()) tcp.Disconnect();
  NET_Debug_Print("ReceiveFile fin, Status = %r\n", status);
  gDownloadTotal = 0;
  gDownloadReceived = 0;
  return status;
}

EFI_STATUS HTTP_Fetch(TcpConnection& tcp, std::string_view host, std::string_view path, size_t largest_body,
                      Buffer& body, HttpVerdict& verdict) {
  const auto exchange = [&] {
    verdict = {};
    EFI_STATUS status = tcp.IsConnected() ? EFI_SUCCESS : tcp.Reconnect();
    if (!EFI_ERROR(status)) status = HTTP_GET(tcp, host, path);
    return EFI_ERROR(status) ? status : HTTP_RecieveFile(tcp, largest_body, body, verdict);
  };
  const EFI_STATUS status = exchange();
  if (status != EFI_NO_RESPONSE) return status;
  NET_Debug_Print("The server has closed the connection; connecting again\n");
  return EFI_ERROR(tcp.Reconnect()) ? status : exchange();
}
