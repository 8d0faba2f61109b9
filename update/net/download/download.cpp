#include "update/net/download/download.h"

#include "platform/support/print.h"
#include "platform/support/strings.h"
#include "update/net/addresses.h"
#include "update/net/download/usb_copy.h"
#include "update/net/http/http_message.h"
#include "update/net/http/location.h"

namespace {

constexpr size_t kLargestIndex = 1 << 20;
constexpr size_t kLargestDownload = 32 << 20;
constexpr char16_t kZipCopyName[] = u"Download.zip";
constexpr size_t kMostRedirects = 5;

bool SameHost(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](uint8_t x, uint8_t y) { return ToUpper(x) == ToUpper(y); });
}

// Points the connection at the target's server: the download host's own address, or the first of another
// host's that takes a connection.
EFI_STATUS Aim(HTTP_CLIENT_DATA& http, std::string_view origin_host, const HttpTarget& target) {
  if (SameHost(target.Host, origin_host) && target.Port == kHttpPort) {
    http.Tcp.Retarget(http.Origin, kHttpPort);
    return EFI_SUCCESS;
  }
  std::vector<EFI_IPv4_ADDRESS> addresses;
  EFI_STATUS status = EFI_SUCCESS;
  if (const auto literal = ParseDottedAddress(AsciiToUnicodeString(target.Host))) {
    addresses = {*literal};
  } else {
    status = http.ResolveName ? http.ResolveName(target.Host, addresses) : EFI_UNSUPPORTED;
  }
  if (EFI_ERROR(status)) return status;
  for (const EFI_IPv4_ADDRESS& address : addresses) {
    http.Tcp.Retarget(address, target.Port);
    status = http.Tcp.Reconnect();
    if (!EFI_ERROR(status)) break;
  }
  return status;
}

// What the user is told of a fetch that failed.
FailureCause CauseOf(EFI_STATUS status, const HttpVerdict& verdict) {
  if (verdict.Status != 0 && verdict.Status != kHttpOk)
    return {.Kind = FailureKind::HttpStatus, .HttpStatus = verdict.Status};
  if (status == EFI_BAD_BUFFER_SIZE) return {.Kind = FailureKind::TooLarge};
  if (verdict.Status == kHttpOk) return {.Kind = FailureKind::BrokeOff};
  return {};
}

EFI_STATUS Fetch(HTTP_CLIENT_DATA& http, std::string_view host, std::string_view path, size_t largest_body,
                 Buffer& body) {
  http.Failure = {};
  HttpTarget target{.Host = std::string(host), .Path = std::string(path)};
  for (size_t redirects = 0;; ++redirects) {
    HttpVerdict verdict;
    EFI_STATUS status = Traced(Aim(http, host, target), "No connection to %r\n");
    // The Host field names the port where it is not the usual one.
    const std::string host_field = target.Port == kHttpPort
                                       ? target.Host
                                       : UnicodeToAsciiString(FormatText(u"%a:%d", target.Host, target.Port));
    if (!EFI_ERROR(status))
      status = HTTP_Fetch(http.Tcp, host_field, target.Path, largest_body, body, verdict);
    if (!EFI_ERROR(status)) return status;
    if (!IsRedirect(verdict.Status) || redirects == kMostRedirects) {
      http.Failure = CauseOf(status, verdict);
      return status;
    }
    LocationRefusal refusal;
    const auto next = FollowLocation(target, verdict.Location, refusal);
    if (!next) {
      NET_Debug_Print("Cannot follow the redirect to %a\n", verdict.Location);
      http.Failure = refusal == LocationRefusal::Secure ? FailureCause{.Kind = FailureKind::SecureRedirect}
                                                        : CauseOf(status, verdict);
      return status;
    }
    target = *next;
    NET_Debug_Print("Redirected to http://%a:%d%a\n", target.Host, target.Port, target.Path);
  }
}

}  // namespace

EFI_STATUS GET_Idx(HTTP_CLIENT_DATA& http, std::string_view host, std::string_view path) {
  Buffer text;
  EFI_STATUS status = Fetch(http, host, path, kLargestIndex, text);
  NET_Debug_Print("HTTP_RecieveFile end, Status = %r\n", status);
  NET_Debug_Print("contentBufferSize = %d\n", text.size());
  if (EFI_ERROR(status)) return status;

  http.Index = AnalyzeIdx(AsText(text));
  if (http.Index.empty()) {
    NET_Debug_Print("The index lists no release that can be downloaded\n");
    return EFI_SUCCESS;
  }
  const DOWNLOAD_IDX_ENTRY& newest = http.Index.front();
  NET_Debug_Print("Final (HTTPptr->IdexDataptr)->Version = %04d\n", newest.Version);
  NET_Debug_Print("Final (HTTPptr->IdexDataptr)->ROMPath = %s\n", newest.ROMPath);
  NET_Debug_Print("Final (HTTPptr->IdexDataptr)->Name = %s\n", newest.Name);
  return EFI_SUCCESS;
}

EFI_STATUS Download_File(VEMO_DOWNLOAD_PROTOCOL* download, const char* host, const char* path, BOOLEAN unzip,
                         BOOLEAN copy_to_usb, void** rom, uint64_t* rom_size) {
  NET_Debug_Print("Download_File\n");
  if (path == nullptr) return EFI_INVALID_PARAMETER;
  if (download->HttpData == nullptr) return EFI_NOT_STARTED;
  HTTP_CLIENT_DATA& http = *download->HttpData;
  http.Rom = {};

  Buffer zip;
  EFI_STATUS status = Traced(Fetch(http, host, path, kLargestDownload, zip), "HTTP_RecieveFile Fail\n");
  if (EFI_ERROR(status)) return status;
  NET_Debug_Print("HTTPptr->zipRomSize = %d\n", zip.size());

  if (!unzip) {
    if (copy_to_usb) CopyFileToUSB(kZipCopyName, zip);
    return EFI_SUCCESS;
  }
  // The release's own name, which its image shares.
  const std::string_view release = std::string_view(path).substr(std::string_view(path).rfind('/') + 1);
  status = Traced(Unzip_ROM(zip, AsciiToUnicodeString(release), http.Rom, &http.Failure.Refusal),
                  "File Unzip fail, Status = %r\n");
  if (EFI_ERROR(status)) {
    http.Failure.Kind = status == EFI_UNSUPPORTED     ? FailureKind::Unpackable
                        : status == EFI_ACCESS_DENIED ? FailureKind::Encrypted
                                                      : FailureKind::Damaged;
    return status;
  }
  *rom = http.Rom.Content.data();
  *rom_size = http.Rom.Content.size();
  NET_Debug_Print("*RomSize = %d\n", *rom_size);
  if (copy_to_usb) CopyFileToUSB(http.Rom.Name, http.Rom.Content);
  return EFI_SUCCESS;
}
