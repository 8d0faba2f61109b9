// The formsets gathered from the HII database: the first forms package of each package list.
#pragma once

#include "engine/data/setup_tables.h"
#include "platform/support/pool.h"

inline constexpr EFI_GUID kDriverHealthFormsetGuid = "F22FC20C-8CF4-45EB-8E06-AD4E50B95DD3"_guid;
inline constexpr EFI_GUID kUserCredentialFormsetGuid = "337F4407-5AEE-4B83-B2A7-4EADCA3088CD"_guid;

struct FORMSET_INFO {
  EFI_HII_HANDLE HiiHandle = nullptr;
  // Header included, and well formed. Null while the formset is withdrawn.
  std::shared_ptr<const Buffer> Package;
  FORMSET_GUID_ENTRY Identity{};
  // Its pages are in the tables.
  bool Parsed = false;
  // It is one of those that "DynamicPageCount" counts.
  bool Counted = false;
  // The variable for its questions without storage, and each one's offset there by question id and width.
  // Both outlast a replacement of the forms.
  std::optional<VariableIndex> PrivateVariable;
  std::map<std::pair<EFI_QUESTION_ID, size_t>, size_t> PrivateOffsets;

  // The opcode at that distance from the start of the package; null when there is none.
  IfrOp OpAt(size_t offset) const;
  IfrOp FormsetOp() const { return OpAt(sizeof(EFI_HII_PACKAGE_HEADER)); }
};

extern std::deque<FORMSET_INFO> gFormsetList;

// While another driver's SendForm runs, only its package lists are gathered.
struct SendFormRequest {
  std::vector<EFI_HII_HANDLE> Handles;
  std::optional<EFI_GUID> FormsetGuid;
};

extern std::optional<SendFormRequest> gSendFormRequest;

// Package lists that another driver sends while setup runs. They are shown whatever their class, and are not
// listed among the other drivers' forms.
extern std::vector<EFI_HII_HANDLE> gSentFormsets;

// Nothing when the list has no forms, or they are malformed or do not begin with a formset.
std::optional<FORMSET_INFO> ExportFormsPackage(EFI_HII_HANDLE handle);

// Fills gFormsetList.
EFI_STATUS GatherFormsets();

// Null when the package list was never gathered.
FORMSET_INFO* FindFormset(EFI_HII_HANDLE handle);

struct FormsetTitle {
  EFI_STRING_ID TitleId;
  EFI_STRING_ID HelpId;
};

std::optional<FormsetTitle> GetFormsetTitleByHandle(EFI_HII_HANDLE handle);

struct FormsetClass {
  EFI_GUID ClassGuid;  // the first class GUID that the formset names; zero when it names none
  EFI_STRING_ID HelpId;
};

// Nothing when the package list was never gathered.
std::optional<FormsetClass> GetFormsetClassByHandle(EFI_HII_HANDLE handle);

// Whether the driver's device path, as text, is `path`.
bool PackageListHasDevicePath(EFI_HII_HANDLE handle, std::u16string_view path);

// Stores the number of counted formsets and refreshes its cache entry.
void PublishDynamicPageCount();
