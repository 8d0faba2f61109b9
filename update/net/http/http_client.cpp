#include "update/net/http/http_client.h"

#include "update/net/http/http_message.h"

std::atomic<uint64_t> gDownloadTotal;
std::atomic<uint64_t> gDownloadReceived;

namespace {

constexpr size_t kLongestPath = 127;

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
  while (!EFI_ERROR(status) && !response.IsComplete()) {
    ByteSpan segment;
    status = Traced(tcp.Receive(segment), "HTTP Receive Fail: %r\n");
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
