#include "gui/setup/forms/repeated_rows.h"

#include <map>

#include "engine/boot_lists.h"
#include "engine/forms/adapter_names.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/formsets.h"
#include "engine/forms/generated_options.h"
#include "engine/front_end.h"
#include "engine/library/hii_strings.h"
#include "engine/library/languages.h"
#include "engine/variables/variable_cache.h"
#include "engine/variables/variable_storage.h"
#include "generated/strings.h"
#include "platform/support/print.h"
#include "platform/support/scope.h"
#include "platform/uefi/legacy_bios.h"
#include "post/boot/boot_list.h"
#include "post/boot/path_kinds.h"
#include "post/health/driver_health.h"
#include "post/security/hdd_security.h"

namespace {

struct [[gnu::packed]] DRIVER_TABLE_ENTRY {
  uint64_t HiiHandle;
  EFI_STRING_ID Prompt;
  EFI_STRING_ID Help;
};
constexpr size_t kDriverTableHeaderSize = 4;

// Rows are made again whenever their page is opened, and HII strings cannot be deleted: each text is added
// to a package list only once.
EFI_STRING_ID InternString(EFI_HII_HANDLE handle, const std::u16string& text) {
  static std::map<std::pair<EFI_HII_HANDLE, std::u16string>, EFI_STRING_ID> known;
  EFI_STRING_ID& id = known[{handle, text}];
  if (id == 0 || GetText(handle, id) != text) id = NewStringAllLanguages(handle, text);
  return id;
}

void SetPrompt(CONTROL_INFO& row, const std::optional<std::u16string>& text) {
  if (text) row.PromptId = InternString(row.HiiHandle, *text);
}

// The prompt may be any driver's, so it is not trusted as a format.
std::u16string NumberPrompt(std::u16string prompt, size_t number) {
  constexpr std::u16string_view kPlace = u"%d";
  const size_t place = prompt.find(kPlace);
  return place != prompt.npos ? prompt.replace(place, kPlace.size(), FormatUnsigned(number)) : prompt;
}

void MakeChoiceRow(CONTROL_INFO& row, SPECIAL_CONTROL_KIND kind, uint16_t place) {
  // A prompt without a number keeps its own string, and so follows the language.
  const std::u16string prompt = GetText(row.HiiHandle, row.PromptId);
  if (const std::u16string numbered = NumberPrompt(prompt, place + 1u); numbered != prompt)
    SetPrompt(row, numbered);
  row.Offset = place * sizeof(uint16_t);
  if (kind == SPECIAL_KIND_BOOT_OPTION && row.Variable == kVariableBootOrder)
    BuildBootOptionOptions(row, place);
  if (kind == SPECIAL_KIND_LANGUAGE && !gLanguages.empty()) BuildLanguageOptions(row);
  if (kind == SPECIAL_KIND_LEGACY_GROUP) BuildLegacyGroupOptions(row, place);
  if (kind == SPECIAL_KIND_DRIVER_OPTION && row.Variable == kVariableDriverOrder)
    BuildDriverOptionOptions(row, place);
}

EFI_STRING_ID GetPrioritiesTitle(const BOOT_OPTION& group) {
  constexpr std::pair<uint16_t, EFI_STRING_ID> kTitles[] = {
      {BBS_FLOPPY, STR_FLOPPY_PRIORITIES},  {BBS_HARDDISK, STR_HARD_DRIVE_PRIORITIES},
      {BBS_CDROM, STR_CD_ROM_PRIORITIES},   {BBS_PCMCIA, STR_PCMCIA_PRIORITIES},
      {BBS_USB, STR_USB_PRIORITIES},        {BBS_EMBED_NETWORK, STR_NETWORK_PRIORITIES},
      {BBS_BEV_DEVICE, STR_BEV_PRIORITIES},
  };
  const auto type = GetLegacyDeviceType(group.DevicePath);
  if (type == BBS_HARDDISK && group.Description == u"USB") return STR_USB_PRIORITIES;
  for (const auto& [known, title] : kTitles) {
    if (type == known) return title;
  }
  return STR_UNKNOWN_PRIORITIES;
}

void NameLegacyGroup(CONTROL_INFO& row, size_t index) {
  for (const BOOT_OPTION& option : gBootOptions) {
    if (!option.IsLegacy() || (gSkipHiddenOptions && option.IsHidden())) continue;
    if (index-- == 0) return SetPrompt(row, GetText(GetPrioritiesTitle(option)));
  }
}

void NameDriverTableEntry(CONTROL_INFO& row, size_t index) {
  const Buffer table = GetVariableByIndex(kVariableDriverTable);
  ByteReader reader(table);
  const auto count = reader.Read<uint16_t>();
  reader.Seek(kDriverTableHeaderSize + index * sizeof(DRIVER_TABLE_ENTRY));
  const auto entry = reader.Read<DRIVER_TABLE_ENTRY>();
  if (!reader.Ok() || index >= count) return;
  row.HiiHandle = reinterpret_cast<EFI_HII_HANDLE>(entry.HiiHandle);
  row.PromptId = entry.Prompt;
  row.HelpId = entry.Help;
}

void NameDrive(CONTROL_INFO& row, uint16_t drive) {
  const EFI_STRING_ID title = UpdateIdeSecDev(drive);
  if (title == 0) return;
  SelectDriveForSecurity(drive);
  SetPrompt(row, GetText(title));
}

bool LinkToDriverForm(CONTROL_INFO& row, size_t index) {
  for (PAGE_INFO& page : gPageTable) {
    if (!page.IsLive() || !page.Has(PAGE_FLAG_DRIVER_FORM) || index-- != 0) continue;
    SetPrompt(row, NameAfterAdapter(GetText(page.HiiHandle, page.TitleId), page.HiiHandle));
    if (const auto formset = GetFormsetClassByHandle(page.HiiHandle); formset && formset->HelpId != 0) {
      row.HelpId = InternString(row.HiiHandle, GetText(page.HiiHandle, formset->HelpId));
    }
    row.TargetPageId = page.PageId;
    page.ParentPageId = gDriverFormsParentPage = row.PageId;
    return true;
  }
  return false;
}

// False when there turns out to be no such entry.
bool ApplySpecialControlText(CONTROL_INFO& row, SPECIAL_CONTROL_KIND kind, uint16_t index) {
  if (kind == SPECIAL_KIND_DRIVER_FORMS) return LinkToDriverForm(row, index);
  if (kind == SPECIAL_KIND_BOOT_OPTION) {
    const char16_t* name = GetBootListEntryName(index, BootListOrder::BootOrder);
    if (name == nullptr) return false;
    SetPrompt(row, name);
  }
  if (kind == SPECIAL_KIND_DRIVER_TABLE) NameDriverTableEntry(row, index);
  if (kind == SPECIAL_KIND_LEGACY_GROUP) NameLegacyGroup(row, index);
  if (kind == SPECIAL_KIND_DRIVE_SECURITY) NameDrive(row, index);
  if (kind == SPECIAL_KIND_HEALTH_DRIVER) SetPrompt(row, GetDriverHealthItemText(index));
  if (kind == SPECIAL_KIND_HEALTH_CONTROLLER) SetPrompt(row, GetDriverHealthControllerText(index));
  return true;
}

uint16_t CountRows(VariableIndex counter) {
  if (counter == kVariableLanguageCodes) return 1;
  if (counter == kVariableDriverTable) RefreshVariableCacheEntry(counter);
  return ReadQuestionValueAs<uint16_t>(counter);
}

bool CountsBootEntries(VariableIndex counter) {
  return counter == kVariableBootOptionCount || counter == kVariableBootNowCount;
}

// Only the rows of an order leave hidden options out; those that add and delete options see them all.
bool IsLeftOutAsHidden(const CONTROL_INFO& row_template, VariableIndex counter, size_t index) {
  constexpr VariableIndex kEditors[] = {kVariableDeleteBootOption, kVariableAddBootOption,
                                        kVariableAddDriverOption, kVariableDeleteDriverOption};
  if (!gSkipHiddenOptions || std::ranges::count(kEditors, row_template.Variable) != 0) return false;
  if (!CountsBootEntries(counter) && counter != kVariableDriverOptionCount) return false;
  const auto& options = CountsBootEntries(counter) ? gBootOptions : gDriverOptions;
  return index < options.size() && options[index].IsHidden();
}

}  // namespace

std::vector<CONTROL_INFO> ExpandSpecialControl(const CONTROL_INFO& row_template,
                                               const SpecialControl& special) {
  // Making rows is no change by the user.
  const ScopedValue unmodified(gSettingsModified, gSettingsModified);
  const SPECIAL_CONTROL_ENTRY& entry = *special.Entry;
  if ((entry.Flags & SPECIAL_FLAG_NOTIFY_BEFORE_EXPANSION) != 0) {
    SendQuestionChanged(row_template.HiiHandle, kNoCompareValue, reinterpret_cast<uintptr_t>(&entry));
  }
  std::vector<CONTROL_INFO> rows;
  const uint16_t count = CountRows(special.Variable);
  for (uint16_t index = 0; index < count; ++index) {
    if (row_template.Type == CONTROL_TYPE_ONE_OF) {
      if (IsLeftOutAsHidden(row_template, special.Variable, index)) continue;
      const auto place = static_cast<uint16_t>(rows.size());
      MakeChoiceRow(rows.emplace_back(MakeRepeatedRow(row_template, place)), entry.Kind, place);
      continue;
    }
    if (CountsBootEntries(special.Variable) &&
        IsBootListEntryDisabled(index, BootListOrder::BootOrder, DisabledBy::CachedOrder)) {
      continue;
    }
    CONTROL_INFO row = MakeRepeatedRow(row_template, index);
    if (row.Type != CONTROL_TYPE_REF || ApplySpecialControlText(row, entry.Kind, index)) rows.push_back(row);
  }
  return rows;
}

void SelectDriveForSecurity(uint16_t drive) {
  ByteVector status = GetCachedVariableCopy(kVariableDriveSecurity);
  if (status.empty()) return;
  GetHddSecurityStatus(status, drive);
  WriteQuestionValue(kVariableDriveSecurity, 0, status);
}
