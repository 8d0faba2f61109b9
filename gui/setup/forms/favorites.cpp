#include "gui/setup/forms/favorites.h"

#include <algorithm>

#include "engine/forms/notices.h"
#include "engine/forms/special_controls.h"
#include "generated/board_strings.h"
#include "generated/form_ids.h"
#include "gui/setup/forms/form_lookup.h"
#include "platform/protocols/vemo_variables.h"
#include "platform/support/variables.h"

namespace {

constexpr char16_t kListName[] = u"MyFav";
// 1 after the user has deleted all favourites, so that the default ones do not come back.
constexpr char16_t kDeletedAllName[] = u"CheckFavDelAll";
constexpr size_t kRoomBeyondStored = 100;

struct DEFAULT_FAVORITE {
  EFI_STRING_ID Prompt;
  EFI_FORM_ID FormId;
};

constexpr DEFAULT_FAVORITE kDefaultFavorites[] = {
    {board::STR_MEMORY_FREQUENCY, kFormTuning},
    {board::STR_CPU_CORE_RATIO, kFormTuning},
    {board::STR_CPU_CORE_VOLTAGE, kFormTuning},
    {board::STR_CORE_VOLTAGE_OVERRIDE, kFormTuning},
    {board::STR_OFFSET_SIGN, kFormTuning},
    {board::STR_CORE_VOLTAGE_OFFSET, kFormTuning},
    {board::STR_LOAD_LINE_CALIBRATION, kFormTuning},
    {board::STR_DRAM_VOLTAGE, kFormTuning},
    {board::STR_VIRTUALIZATION, kFormProcessor},
    {board::STR_SATA_CONFIGURATION, kFormAdvanced},
    {board::STR_ONBOARD_DEVICES, kFormAdvanced},
    {board::STR_FAST_BOOT, kFormBoot},
    {board::STR_CSM, kFormBoot},
    {board::STR_BOOT_LOGO_DISPLAY, kFormBootConfiguration},
    {board::STR_SETUP_MODE, kFormBootConfiguration},
    {board::STR_SECURE_BOOT, kFormBoot},
};

std::optional<std::vector<SETUP_ITEM_REF>> gMyFavList;
size_t gCapacity = 0;

SETUP_ITEM_REF ReferTo(const CONTROL_INFO& control) {
  return {control.Key, control.SecondKey, GetPageInfo(control.PageId)->FormId};
}

bool IsTemplate(const CONTROL_INFO& control) {
  return GetConditionCompareValue(control) == kRepeatedRowTemplate;
}

// Stored at once. Without it an empty list would bring the default favourites back at the next start.
void NoteDeletedAll(bool deleted) {
  const EFI_STATUS status =
      WriteVariable(kDeletedAllName, gVemoVariableGuid, kVariableStoredBootTime, BytesOf(uint8_t{deleted}));
  if (EFI_ERROR(status)) ReportSaveFailure(status);
}

bool Append(const CONTROL_INFO& control) {
  const SETUP_ITEM_REF item = ReferTo(control);
  if (gMyFavList->size() >= gCapacity || std::ranges::count(*gMyFavList, item) != 0) return false;
  gMyFavList->push_back(item);
  return true;
}

void BuildDefaultFavorites() {
  ForEachControl([](const CONTROL_INFO& control) {
    for (const DEFAULT_FAVORITE& favorite : kDefaultFavorites) {
      if (control.PromptId == favorite.Prompt && IsOnSetupForm(control, favorite.FormId) &&
          !IsTemplate(control)) {
        Append(control);
      }
    }
  });
}

}  // namespace

void LoadFavorites() {
  // Another driver's SendForm leaves the board's formset out.
  if (gMyFavList || FindSetupPageByFormId(kFormFavorites) == nullptr) return;
  gMyFavList = ReadVariableArray<SETUP_ITEM_REF>(kListName, gVemoVariableGuid);
  gCapacity = gMyFavList->size() + kRoomBeyondStored;
  const bool deleted_all = ReadVariableAs<uint8_t>(kDeletedAllName, gVemoVariableGuid).value_or(0) != 0;
  if (gMyFavList->empty() && !deleted_all) BuildDefaultFavorites();
}

void ForgetFavorites() {
  gMyFavList.reset();
  gCapacity = 0;
}

EFI_STATUS SaveFavorites() {
  if (!gMyFavList) return EFI_SUCCESS;
  const EFI_STATUS status =
      WriteVariable(kListName, gVemoVariableGuid, kVariableStoredRuntime, BytesOfElements(*gMyFavList));
  // An empty list deletes the variable, which may never have existed.
  return status == EFI_NOT_FOUND ? EFI_SUCCESS : status;
}

CONTROL_INFO* FindFavoriteControl(const SETUP_ITEM_REF& item) {
  const PAGE_INFO* page = FindSetupPageByFormId(item.FormId);
  if (page == nullptr) return nullptr;
  for (CONTROL_INFO* control : page->Controls) {
    if (ReferTo(*control) == item && !IsTemplate(*control)) return control;
  }
  return nullptr;
}

std::vector<CONTROL_INFO*> FindFavoriteControls() {
  std::vector<CONTROL_INFO*> controls;
  if (!gMyFavList) return controls;
  for (const SETUP_ITEM_REF& item : *gMyFavList) {
    if (CONTROL_INFO* control = FindFavoriteControl(item)) controls.push_back(control);
  }
  return controls;
}

bool AddFavorite(const CONTROL_INFO& control) {
  if (!gMyFavList || !Append(control)) return false;
  NoteDeletedAll(false);
  return true;
}

bool RemoveFavorite(const CONTROL_INFO& control) {
  return gMyFavList && std::erase(*gMyFavList, ReferTo(control)) != 0;
}

void RemoveAllFavorites() {
  NoteDeletedAll(true);
  for (const CONTROL_INFO* control : FindFavoriteControls()) RemoveFavorite(*control);
}

void RestoreDefaultFavorites() {
  if (!gMyFavList) return;
  RemoveAllFavorites();
  BuildDefaultFavorites();
  NoteDeletedAll(false);
}
