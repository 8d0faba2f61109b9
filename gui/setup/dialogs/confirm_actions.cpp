#include "gui/setup/dialogs/confirm_actions.h"

#include "engine/forms/formsets.h"
#include "engine/hooks.h"
#include "engine/variables/defaults.h"
#include "engine/variables/save_and_discard.h"
#include "engine/variables/user_defaults.h"
#include "generated/board_variables.h"
#include "gui/setup/board_info/tuning_mode.h"
#include "gui/setup/dialogs/change_review.h"
#include "gui/setup/dialogs/confirm_dialog.h"
#include "gui/setup/forms/favorites.h"
#include "gui/setup/forms/form_pages.h"
#include "gui/setup/frame/pages.h"
#include "gui/setup/frame/setup_session.h"
#include "gui/setup/pages/quick_mode.h"
#include "gui/setup/pages/start_page.h"
#include "gui/setup/update_entry.h"
#include "gui/toolkit/core/desktop.h"
#include "post/boot/boot_options.h"
#include "post/hooks/engine_defaults.h"

namespace {

struct BoardAction {
  uint8_t Id;
  void (*Run)();
};

constexpr BoardAction BOARD_ACTION_TABLE[] = {
    {BoardActionOption::OpenQkFlash, [] { EnterQkFlash(); }},
    {BoardActionOption::SaveAndExit, ConfirmSaveAndExit},
    {BoardActionOption::ExitWithoutSaving, ConfirmExitWithoutSaving},
    {BoardActionOption::ShowChangeReview, ShowChangeReview},
    {BoardActionOption::ResetWithoutSaving, ConfirmResetWithoutSaving},
    {BoardActionOption::SaveChanges, ConfirmSaveChanges},
    {BoardActionOption::LoadPreviousValues, ConfirmLoadPreviousValues},
    {BoardActionOption::LoadOptimizedDefaults, ConfirmLoadOptimizedDefaults},
    {BoardActionOption::SaveUserDefaults, ConfirmSaveUserDefaults},
    {BoardActionOption::RestoreUserDefaults, ConfirmRestoreUserDefaults},
};

void Ask(MESSAGE_ID question, void (*on_ok)()) {
  ShowConfirmDialog(gMessageTexts[question], on_ok);
}

void ShowNewValues() {
  ResetQkModeChoices();
  UpdateAllPageValues();
  // Deleted or disabled boot options may be back.
  RebindFormPageNodes();
}

void LoadPreviousValues() {
  DiscardChanges(false);
  FollowCachedLanguage();
  ShowNewValues();
}

void DiscardForLeaving() {
  LoadPreviousValues();
  gChangesSaved = false;
}

}  // namespace

bool SaveEverything() {
  if (gQkModePageTree && gCurrentPageNode.Get() == gQkModePageTree.Get()) StoreQkModeChoices();
  EFI_STATUS status = SaveSetupVariables();
  // A form has objected, and has said so.
  if (status == EFI_ABORTED) return false;
  if (!EFI_ERROR(status)) {
    SnapshotOcmrSettings();
    KeepCurrentLanguage();
    gChangesSaved = true;
    KeepFirstError(status, SaveFavorites());
    KeepFirstError(status, SaveStartPageLayout());
  }
  if (EFI_ERROR(status)) ReportSaveFailure(status);
  return !EFI_ERROR(status);
}

void QuitSetupAndReset() {
  gResetOnExit = true;
  CDesktop::GetInstance().Quit();
}

void ConfirmSaveAndExit() {
  Ask(MSG_SAVE_AND_EXIT, [] {
    if (SaveEverything()) CDesktop::GetInstance().Quit();
  });
}

void ConfirmSaveAndReset() {
  Ask(MSG_SAVE_AND_RESET, [] {
    if (SaveEverything()) QuitSetupAndReset();
  });
}

void ConfirmSaveChanges() {
  Ask(MSG_SAVE_SETUP_VALUES, [] {
    SaveEverything();
    UpdateAllPageValues();
  });
}

void ConfirmExitWithoutSaving() {
  Ask(MSG_EXIT_WITHOUT_SAVING, [] {
    DiscardForLeaving();
    CDesktop::GetInstance().Quit();
  });
}

void ConfirmQuitToStartPage() {
  // Another driver's forms have no Start page: quitting gives the driver its answer.
  if (gSendFormRequest) return ConfirmExitWithoutSaving();
  Ask(MSG_EXIT_WITHOUT_SAVING, [] {
    DiscardForLeaving();
    RestoreSettingsSnapshot();
    ShowStartPage();
  });
}

void ConfirmResetWithoutSaving() {
  Ask(MSG_RESET_WITHOUT_SAVING, [] {
    gChangesSaved = false;
    QuitSetupAndReset();
  });
}

void ConfirmLoadPreviousValues() {
  Ask(MSG_LOAD_PREVIOUS_VALUES, LoadPreviousValues);
}

void ConfirmLoadOptimizedDefaults() {
  Ask(MSG_LOAD_OPTIMIZED_DEFAULTS, [] {
    CallHookWithTwoArgs(HOOK_LOAD_OPTIMAL_DEFAULTS, LoadDefaultsHook, gStdDefaultsCache, nullptr);
    SnapshotOcmrSettings();
    ShowNewValues();
  });
}

void ConfirmSaveUserDefaults() {
  Ask(MSG_SAVE_USER_DEFAULTS, [] {
    if (const EFI_STATUS status = SaveUserDefaults(); EFI_ERROR(status)) return ReportSaveFailure(status);
    KeepCurrentLanguage();
  });
}

void ConfirmRestoreUserDefaults() {
  Ask(MSG_RESTORE_USER_DEFAULTS, [] {
    RestoreUserDefaults();
    FollowCachedLanguage();
    ShowNewValues();
  });
}

void RunBoardAction(uint16_t action) {
  const auto row = std::ranges::find(BOARD_ACTION_TABLE, static_cast<uint8_t>(action), &BoardAction::Id);
  if (row != std::end(BOARD_ACTION_TABLE)) row->Run();
}
