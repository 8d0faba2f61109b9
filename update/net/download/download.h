// Fetching the release index and a release.
#pragma once

#include "update/net/download/index.h"
#include "update/net/download/unzip.h"
#include "update/net/failure_cause.h"
#include "update/net/http/http_client.h"
#include "update/net/protocols.h"

// The connection to the download server, and what was last fetched over it.
struct HTTP_CLIENT_DATA {
  using NameResolver = std::function<EFI_STATUS(std::string_view host, std::vector<EFI_IPv4_ADDRESS>&)>;

  TcpConnection Tcp;
  // The download host's, to which every fetch goes first. Set once connected.
  EFI_IPv4_ADDRESS Origin{};
  // For the hosts that redirects lead to; without it, only the download host is followed to.
  NameResolver ResolveName;
  std::vector<DOWNLOAD_IDX_ENTRY> Index;
  UnzippedFile Rom;
  // Why the last fetch or download failed.
  FailureCause Failure;
};

// Success means that the index was fetched. It may list no release that can be downloaded. Both follow up
// to five redirects to plain HTTP addresses, and leave the cause of a failure in the record.
EFI_STATUS GET_Idx(HTTP_CLIENT_DATA& http, std::string_view host, std::string_view path);

EFI_STATUS Download_File(VEMO_DOWNLOAD_PROTOCOL* download, const char* host, const char* path, BOOLEAN unzip,
                         BOOLEAN copy_to_usb, void** rom, uint64_t* rom_size);
