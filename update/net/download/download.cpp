#include "update/net/download/download.h"

#include "platform/support/strings.h"
#include "update/net/download/usb_copy.h"

namespace {

constexpr size_t kLargestIndex = 1 << 20;
constexpr size_t kLargestDownload = 32 << 20;
constexpr char16_t kZipCopyName[] = u"Download.zip";

}  // namespace

EFI_STATUS GET_Idx(HTTP_CLIENT_DATA& http, std::string_view host, std::string_view path) {
  Buffer text;
  EFI_STATUS status = HTTP_Fetch(http.Tcp, host, path, kLargestIndex, text);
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
  EFI_STATUS status =
      Traced(HTTP_Fetch(http.Tcp, host, path, kLargestDownload, zip), "HTTP_RecieveFile Fail\n");
  if (EFI_ERROR(status)) return status;
  NET_Debug_Print("HTTPptr->zipRomSize = %d\n", zip.size());

  if (!unzip) {
    if (copy_to_usb) CopyFileToUSB(kZipCopyName, zip);
    return EFI_SUCCESS;
  }
  // The release's own name, which its image shares.
  const std::string_view release = std::string_view(path).substr(std::string_view(path).rfind('/') + 1);
  http.Refusal = {};
  status = Traced(Unzip_ROM(zip, AsciiToUnicodeString(release), http.Rom, &http.Refusal),
                  "File Unzip fail, Status = %r\n");
  if (EFI_ERROR(status)) return status;
  *rom = http.Rom.Content.data();
  *rom_size = http.Rom.Content.size();
  NET_Debug_Print("*RomSize = %d\n", *rom_size);
  if (copy_to_usb) CopyFileToUSB(http.Rom.Name, http.Rom.Content);
  return EFI_SUCCESS;
}
