#include "gui/setup/frame/setup_session.h"

#include "engine/clean_up.h"
#include "engine/data/setup_tables.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/formsets.h"
#include "engine/forms/table_build.h"
#include "engine/hooks.h"
#include "engine/library/hii_strings.h"
#include "engine/library/languages.h"
#include "engine/text/post_services.h"
#include "engine/variables/cache_save.h"
#include "engine/variables/defaults.h"
#include "engine/variables/save_journal.h"
#include "engine/variables/variable_cache.h"
#include "engine/variables/variable_storage.h"
#include "generated/board_variables.h"
#include "generated/strings.h"
#include "gui/setup/board_info/board_information.h"
#include "gui/setup/dialogs/change_log.h"
#include "gui/setup/dialogs/message_box.h"
#include "gui/setup/dialogs/on_screen_keyboard.h"
#include "gui/setup/forms/favorites.h"
#include "gui/setup/forms/form_pages.h"
#include "gui/setup/frame/pages.h"
#include "gui/setup/pages/advanced_frame.h"
#include "gui/setup/pages/quick_mode.h"
#include "gui/toolkit/core/desktop.h"
#include "platform/support/print.h"
#include "platform/support/strings.h"
#include "platform/support/variables.h"
#include "platform/support/working_settings.h"
#include "post/flow/boot_flow_table.h"
#include "post/hooks/engine_defaults.h"
#include "post/setup_entry.h"

bool gSetupScreensBuilt = false;
bool gBoardVariantFlag = false;

namespace {

EFI_STATUS LoadFormsAndSettings() {
  EFI_STATUS status = BuildSetupTables();
  if (EFI_ERROR(status)) return status;
  RefreshSetupStartPageIndex();
  BroadcastBrowserAction(REASON_FORM_OPEN);
  {
    // Both read every store, and only a hook or a driver between them could change one.
    const StoreReadsKept reads;
    status = BuildDefaultsCaches();
    if (!EFI_ERROR(status)) status = LoadVariableCache(&gStdDefaultsCache);
  }
  if (!EFI_ERROR(status)) BroadcastBrowserAction(REASON_RETRIEVE);
  FreeInitialVariableCache();
  return status;
}

EFI_STATUS BuildSetupScreens() {
  gEnterSetupRequested = false;
  NotifySetupEntry();
  if (const EFI_STATUS status = LoadFormsAndSettings(); EFI_ERROR(status)) return status;

  CallHook(HOOK_PREPARE_SETUP_ITEMS, AdjustSetupPageLinks);
  CallHook(HOOK_SETUP_STARTED);
  if (const auto notice = FindVariableByVarStoreId()) WriteQuestionValue(*notice, 0, BytesOf(uint16_t{0}));
  TakeSetupEntrySnapshot();
  InitBoardInformation();
  LoadFavorites();
  ForgetAdvancedFrame();
  return EFI_SUCCESS;
}

// What the user must know before changing anything: a save that a power cut interrupted, and forms whose
// settings could not be read.
struct StartProblems {
  std::optional<InterruptedSave> Save;
  std::u16string Unreadable;

  bool Any() const { return Save || !Unreadable.empty(); }
};

StartProblems TakeStartProblems() {
  return {TakeInterruptedSaveNotice(), ListUnreadableForms()};
}

void TellOfStartProblems(const StartProblems& problems) {
  if (const auto& save = problems.Save) {
    const std::u16string text = save->MaybeMissing.empty() ? GetText(STR_SAVE_COMPLETED)
                                                           : FormatText(GetText(STR_SAVE_MAY_BE_MISSING),
                                                                        JoinStoreNames(save->MaybeMissing));
    ShowMessageBoxWithText(STR_INTERRUPTED_SAVE, text, MESSAGE_BOX_OK);
  }
  if (!problems.Unreadable.empty())
    ShowMessageBoxWithText(STR_ERROR, FormatText(GetText(STR_UNREADABLE_SETTINGS), problems.Unreadable),
                           MESSAGE_BOX_OK);
}

bool StartsInQuickMode() {
  const auto* setup = WorkingSettings<SETUP_VARIABLE>();
  // A driver that sends its forms wants them seen, and Quick mode shows none.
  return setup != nullptr && setup->StartInQuickMode != 0 && !gSendFormRequest;
}

void ChangeLanguage(const std::string& code) {
  if (code.empty() || code == CurrentLanguage()) return;
  gCurrentLanguageCode = code;
  UpdateAllPageValues();
  // The prompts of repeated rows were put together in the old language.
  RebindFormPageNodes();
}

}  // namespace

void StartSetupSession() {
  if (const auto items = ReadRecordVariable<SI_BOARD_ITEM_CONTROL>())
    gBoardVariantFlag = items->LogoHidden != 0;
  const bool first_entry = !gSetupScreensBuilt;
  if (first_entry) {
    if (const EFI_STATUS status = BuildSetupScreens(); EFI_ERROR(status)) {
      ShowMessageBoxWithText(STR_ERROR, FormatText(GetText(STR_SETUP_NOT_STARTED), status), MESSAGE_BOX_OK);
      CleanUpSetupEngine();
      CDesktop::GetInstance().Quit();
      return;
    }
    gSetupScreensBuilt = true;
  }
  const StartProblems problems = first_entry ? TakeStartProblems() : StartProblems{};
  // Problems are told over the advanced frame; without them, a setup that starts in Quick mode leaves the
  // frame to be built when the user first goes there.
  if (!problems.Any() && StartsInQuickMode()) {
    ChooseAdvancedFrameStart();
    EnterQkMode();
    return;
  }
  ShowAdvancedFrameAtStart();
  TellOfStartProblems(problems);
  if (StartsInQuickMode()) EnterQkMode();
}

void RestoreSettingsSnapshot() {
  PutKeyboardAway();
}

void FollowCachedLanguage() {
  ChangeLanguage(AsciiFromBytes(GetCachedVariableCopy(kVariableLanguage)));
}
