// The text in which the download server lists a board's firmware releases:
//
//   <version> 1203
//   <release-date> 15/03/2019
//   <path> \pub\VEMO\mb\Q200X-1203.zip
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DOWNLOAD_IDX_ENTRY {
  std::u16string Name;
  uint64_t Version = 0;
  // Since 2000.
  uint8_t Year = 0;
  uint8_t Month = 0;
  uint8_t Day = 0;
  // The folder, without its last separator.
  std::u16string ROMPath;
};

// The entries with a usable path. The first is also the summary: its version, folder and name are those of
// the newest release.
std::vector<DOWNLOAD_IDX_ENTRY> AnalyzeIdx(std::string_view text);
