/*
 * Carries out setup's save, discard, load and leave actions once the user has agreed. The Confirm
 * functions hand a question and an action to Ask, which does not wait; the work is done when Ok is
 * pressed. Settings are saved through SaveEverything, whose result decides whether setup may be
 * left. Discarding and loading end in ShowNewValues, so that the pages match the replaced values.
 * Leaving sets the shared flags gChangesSaved and gResetOnExit before the desktop is told to quit.
 */
#include "gui/setup/dialogs/confirm_actions.h"

#include "engine/forms/formsets.h"
#include "engine/forms/notices.h"
#include "engine/hooks.h"
#include "engine/library/hii_strings.h"
#include "engine/save_flow/save_and_discard.h"
#include "engine/variables/defaults.h"
#include "engine/variables/save_journal.h"
#include "engine/variables/user_defaults.h"
#include "generated/board_variables.h"
#include "generated/strings.h"
#include "gui/setup/board_info/tuning_mode.h"
#include "gui/setup/dialogs/change_review.h"
#include "gui/setup/dialogs/confirm_dialog.h"
#include "gui/setup/dialogs/message_box.h"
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

// Searched by Id, so the order of the rows does not matter.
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

// on_ok is a plain function pointer, so an action cannot capture anything and reads the state as
// it is when Ok is pressed. Code placed after a call of Ask would run before the answer.
void Ask(MESSAGE_ID question, void (*on_ok)()) {
  ShowConfirmDialog(gMessageTexts[question], on_ok);
}

void ShowNewValues() {
  // Choices that Quick mode still holds back belong to the old values; the next StoreQkModeChoices
  // would put them over the new ones.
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
  // A save earlier in the same session may have set this.
  gChangesSaved = false;
}

// Nothing but the refusing stores' neighbours has been written. The user may drop the refused changes, and
// the rest is saved then; else setup stays, with every change still in place.
bool OfferToDropRefusedChanges(EFI_STATUS status, std::vector<ChangeLine> log) {
  const std::u16string question = DescribeSaveFailure(status) + u"\r\n" + GetText(STR_DROP_REFUSED_CHANGES);
  if (ShowMessageBoxWithText(STR_SAVE_ERROR, question, MESSAGE_BOX_YES_NO) != kButtonOkOrYes) return false;
  // Lines are matched by variable, not by text: with two changes in store A and one in B, a
  // refusal by A leaves only B's line for the log.
  for (const RefusedStore& store : GetRefusedStores())
    std::erase_if(log, [&store](const ChangeLine& line) { return line.Variable == store.Variable; });
  DropRefusedChanges();
  // The whole save starts again with the shorter log, so the user is asked once more if a store
  // still refuses.
  return SaveEverything(std::move(log));
}

}  // namespace

bool SaveEverything(std::vector<ChangeLine> log) {
  // What the board keeps beside the settings is written with them, or not at all.
  SaveTransaction transaction;
  // Must come before SaveSetupVariables, or the choices held back by Quick mode would miss this
  // save. Only the change review has stored them already.
  StoreQkModeChoices();
  // Callers that pass no log leave the previous one in place.
  EFI_STATUS status = WriteChangeLog(log);
  KeepFirstError(status, SaveFavorites());
  KeepFirstError(status, SaveStartPageLayout());
  KeepFirstError(status, SaveSetupVariables());
  // A form has objected, and has said so.
  if (status == EFI_ABORTED) return false;
  // Comes before the general report below, because the question already contains the description
  // of the failure.
  if (!GetRefusedStores().empty()) return OfferToDropRefusedChanges(status, std::move(log));
  if (!EFI_ERROR(status)) {
    SnapshotOcmrSettings();
    gChangesSaved = true;
  }
  if (EFI_ERROR(status)) ReportSaveFailure(status);
  return !EFI_ERROR(status);
}

void QuitSetupAndReset() {
  // Only asks for the reset; it is left to the code that runs once the desktop has quit.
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
    // The result is not needed, as setup stays open either way. The pages are refreshed even after
    // a failure, since refused changes may have been dropped on the way.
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
    // Nothing is discarded here, unlike in the other ways of leaving without saving: the working
    // values are left as they are when setup quits for the reset.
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
    // Only a failure is reported; success closes the question without a further message.
    if (const EFI_STATUS status = SaveUserDefaults(); EFI_ERROR(status)) return ReportSaveFailure(status);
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
  // Only the low byte of the action counts: 0x0103 looks for Id 3, just as 0x0003 does.
  const auto row = std::ranges::find(BOARD_ACTION_TABLE, static_cast<uint8_t>(action), &BoardAction::Id);
  if (row != std::end(BOARD_ACTION_TABLE)) row->Run();
}
