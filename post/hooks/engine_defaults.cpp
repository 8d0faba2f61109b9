#include "post/hooks/engine_defaults.h"

#include "engine/forms/table_build.h"
#include "engine/save_flow/save_and_discard.h"
#include "engine/text/color_scheme.h"
#include "generated/form_ids.h"
#include "platform/uefi/simple_text_output.h"

namespace {

constexpr EFI_FORM_ID kFormReserved = 10019;

constexpr ROOT_PAGE_ENTRY gUnlistedPageTable[] = {
    {kSetupFormsetGuid, kFormRoot},
    {kSetupFormsetGuid, kFormReserved},
    {"941BC855-BF7E-4FCB-882F-7AEAD15C9D47"_guid, 0},
};

bool IsListedIn(std::span<const ROOT_PAGE_ENTRY> table, const PAGE_INFO& page) {
  return std::ranges::any_of(table, [&page](const ROOT_PAGE_ENTRY& entry) { return entry.Matches(page); });
}

}  // namespace

void GetColorSchemeDefault(COLOR_SCHEME& scheme) {
  scheme = {
      .PageBackground = EFI_BACKGROUND_LIGHTGRAY,
      .DimForeground = EFI_DARKGRAY,
      .SelectedTabBackground = EFI_BACKGROUND_LIGHTGRAY,
      .SelectedTabForeground = EFI_BLUE,
      .FocusBackground = EFI_BACKGROUND_LIGHTGRAY,
      .FocusForeground = EFI_WHITE,
      .Background = EFI_BACKGROUND_LIGHTGRAY,
      .Foreground = EFI_BLUE,
      .PromptBackground = EFI_BACKGROUND_LIGHTGRAY,
      .PromptFocusForeground = EFI_WHITE,
      .PromptForeground = EFI_BLUE,
      .FieldFocusBackground = EFI_BACKGROUND_BLUE,
      .FieldEditForeground = EFI_WHITE,
      .PopupForeground = EFI_WHITE,
      .PopupBackground = EFI_BACKGROUND_BLUE,
  };
}

void LoadDefaultsHook(const VariableCache& defaults, const MESSAGE_TEXT* confirmation) {
  LoadDefaults(defaults, confirmation);
}

void AdjustSetupPageLinks() {
  for (PAGE_INFO& page : gPageTable) {
    if (IsListedIn(gRootPageTable, page)) page.ParentPageId = kRootPageId;
    if (IsListedIn(gUnlistedPageTable, page))
      page.Flags = (page.Flags | PAGE_FLAG_UNLISTED) & ~PAGE_FLAG_DRIVER_FORM;
  }
}
