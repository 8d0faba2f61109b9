// Fetching the release index and a release.
#pragma once

#include "update/net/download/index.h"
#include "update/net/download/unzip.h"
#include "update/net/http/http_client.h"
#include "update/net/protocols.h"

// The connection to the download server, and what was last fetched over it.
struct HTTP_CLIENT_DATA {
  TcpConnection Tcp;
  std::vector<DOWNLOAD_IDX_ENTRY> Index;
  UnzippedFile Rom;
  // Why the last download gave no image, when its archive was refused.
  UnzipRefusal Refusal;
};

// Success means that the index was fetched. It may list no release that can be downloaded.
EFI_STATUS GET_Idx(HTTP_CLIENT_DATA& http, std::string_view host, std::string_view path);

EFI_STATUS Download_File(VEMO_DOWNLOAD_PROTOCOL* download, const char* host, const char* path, BOOLEAN unzip,
                         BOOLEAN copy_to_usb, void** rom, uint64_t* rom_size);
