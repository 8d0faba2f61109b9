#include "engine/text_browser/controls/label_controls.h"

#include "engine/forms/callbacks.h"
#include "engine/forms/question_values.h"
#include "engine/forms/special_controls.h"
#include "engine/ifr/ifr_fields.h"
#include "engine/library/hii_strings.h"
#include "engine/text/drawing.h"
#include "engine/text_browser/screen_layout.h"
#include "engine/text_browser/special_actions.h"
#include "engine/variables/cache_save.h"

namespace {

constexpr EFI_DEFAULT_ID kNoDefaultId = 0xFFFF;

}  // namespace

EFI_STATUS LABEL_CONTROL::HandleAction(INPUT_ACTION& action) {
  return CodeOf(action) == ACTION_SELECT ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS RESET_BUTTON_CONTROL::HandleAction(INPUT_ACTION& action) {
  const EFI_DEFAULT_ID default_id = info_.Opcode.As<EFI_IFR_RESET_BUTTON>().DefaultId;
  if (action.Code() != ACTION_SELECT || default_id == kNoDefaultId) return EFI_UNSUPPORTED;
  return ApplyPageDefaults(info_, default_id);
}

EFI_STATUS ACTION_CONTROL::HandleAction(INPUT_ACTION& action) {
  if (action.IsTimer()) {
    if (!RefreshIsDue()) return EFI_UNSUPPORTED;
    const bool polled = info_.IsInteractive() && GetSuppressIfValue(info_) == kPolledActionValue;
    return polled ? CallActionQuestionCallback(info_) : EFI_SUCCESS;
  }
  if (CodeOf(action) != ACTION_SELECT) return EFI_UNSUPPORTED;

  if (info_.Has(CONTROL_FLAG_RESET_REQUIRED)) gResetOnExit = true;
  RouteActionConfigString(info_);
  if (info_.IsInteractive()) {
    SaveCallbackOldValue(nullptr);
    CallQuestionCallback(info_, REASON_CHANGING);
  }
  return EFI_SUCCESS;
}

EFI_STATUS SUBMENU_CONTROL::HandleAction(INPUT_ACTION& action) {
  if (action.IsTimer()) return RefreshIsDue() ? EFI_SUCCESS : EFI_UNSUPPORTED;
  if (!has_focus_ || CodeOf(action) != ACTION_SELECT || Condition() != CONDITION_NONE) return EFI_UNSUPPORTED;

  SaveCallbackOldValue(nullptr);
  Report(PageChosen{info_.TargetPageId});
  const EFI_STATUS answer =
      info_.IsInteractive() ? CallQuestionCallback(info_, REASON_CHANGING) : EFI_SUCCESS;
  if (answer != EFI_SUCCESS && answer != EFI_UNSUPPORTED) {
    Report(PageChosen{info_.PageId});
    return EFI_SUCCESS;
  }
  const uint16_t target = info_.TargetPageId;
  RunSpecialControlAction(info_);
  // A driver's health may lead on to its configuration form.
  if (info_.TargetPageId != target) Report(PageChosen{info_.TargetPageId});
  return EFI_SUCCESS;
}

void SUBMENU_CONTROL::Paint() {
  const uint8_t attribute =
      has_focus_ ? Colors(colors_.PromptFocusForeground, colors_.FocusBackground) : PromptColors();
  DrawCharacter(Remaining(left_, gControlIndent), top_, GEOMETRICSHAPE_RIGHT_TRIANGLE, attribute);
  DrawBlock(left_, width_, height_ > 1 ? Prompt() : Abbreviate(Prompt(), width_), attribute);
}

size_t TEXT_CONTROL::GetControlHeight() {
  return std::max(CONTROL::GetControlHeight(), CountWrappedLines(SecondText(), SecondTextWidth()));
}

EFI_STATUS TEXT_CONTROL::HandleAction(INPUT_ACTION& action) {
  return action.IsTimer() && RefreshIsDue() ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

void TEXT_CONTROL::Paint() {
  const uint8_t attribute = EFI_DARKGRAY | colors_.PageBackground;
  DrawPrompt(attribute);
  DrawBlock(ValueColumn(), SecondTextWidth(), SecondText(), attribute);
}

std::u16string TEXT_CONTROL::SecondText() const {
  const EFI_STRING_ID id = GetSecondText(info_.Opcode);
  return id != 0 ? GetText(info_.HiiHandle, id) : u"";
}
