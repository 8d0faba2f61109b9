// The setup data of the driver's own firmware file, read once at start-up.
#pragma once

#include "engine/data/setup_tables.h"

struct BuildTimePage {
  STORED_PAGE_INFO Record;
  std::vector<STORED_CONTROL_INFO> Controls;
};

struct BuildTimeFormset {
  FORMSET_GUID_ENTRY Identity;
  std::optional<uint32_t> PackageLength;
};

struct SetupData {
  EFI_GUID OwnFormsetGuid;
  std::vector<BuildTimePage> Pages;
  std::vector<STORED_VARIABLE_INFO> Variables;
  std::vector<BuildTimeFormset> Formsets;
  std::vector<SPECIAL_CONTROL_ENTRY> SpecialControls;
};

extern SetupData gSetupData;
extern SETUP_TITLE_INFO gSetupTitleInfo;

// Finds the section and passes it to IndexSetupData.
EFI_STATUS LoadSetupDataBlob(EFI_HANDLE image);

// Reads the records and starts the tables from them. EFI_VOLUME_CORRUPTED, and nothing changes, when a
// record lies outside it.
EFI_STATUS IndexSetupData(ByteSpan blob);

// The tables as they are before any forms have been gathered: no page is live or has controls.
void ResetTablesToSetupData();

// Whether the setup data has pages of that formset.
bool IsBuildTimeFormset(const EFI_GUID& guid);

void FreeSetupData();
