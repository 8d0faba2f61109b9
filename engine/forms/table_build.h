// Making the tables match the forms that are in the HII database now.
#pragma once

#include "engine/data/setup_tables.h"

// A form that the board singles out. A null handle matches any package list.
struct ROOT_PAGE_ENTRY {
  EFI_GUID FormsetGuid;
  EFI_FORM_ID FormId;
  EFI_HII_HANDLE HiiHandle = nullptr;

  bool Matches(const PAGE_INFO& page) const;
};

// The main pages, which become the root page's tabs.
extern const std::span<const ROOT_PAGE_ENTRY> gRootPageTable;

// Takes over the build-time pages whose forms are unchanged and parses all other formsets. Every earlier
// pointer to a page or control is void afterwards.
EFI_STATUS BuildSetupTables();

// Back to the setup data alone; also ends the refresh events and the package notifications.
void FreeSetupTables();

// Tables, defaults and cache anew, and the engine's own variable made whole when it is stored too short.
EFI_STATUS ReloadSetupData();
