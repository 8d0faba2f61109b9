#include "engine/text_browser/controls/option_control.h"

#include <algorithm>

#include "engine/boot_lists.h"
#include "engine/forms/generated_options.h"
#include "engine/library/hii_strings.h"
#include "engine/text/drawing.h"
#include "engine/variables/variable_cache.h"

namespace {

// The option with which the place at `offset` trades when it moves; its own at the ends of the order. Nothing
// for an empty place.
std::optional<uint16_t> FindAdjacentOption(VariableIndex variable, size_t offset, bool up) {
  const bool boot = variable == kVariableBootOrder;
  const uint16_t empty_place = boot ? gNextFreeBootOptionNumber : gNextFreeDriverOptionNumber;
  const size_t count = std::min((boot ? gBootOptions : gDriverOptions).size(),
                                gVariableCache[variable].size() / sizeof(uint16_t));
  const auto option_at = [variable](size_t place) {
    return ReadQuestionValueAs<uint16_t>(variable, place * sizeof(uint16_t));
  };

  const size_t place = offset / sizeof(uint16_t);
  if (place >= count || option_at(place) == empty_place) return std::nullopt;
  if (up) return option_at(Remaining(place, 1));
  return option_at(place + 1 < count && option_at(place + 1) != empty_place ? place + 1 : place);
}

}  // namespace

OPTION_CONTROL::OPTION_CONTROL(const CONTROL_INFO& info, const COLOR_SCHEME& colors) : CONTROL(info, colors) {
  background_ = colors.PageBackground;
  if (info.Type != CONTROL_TYPE_ONE_OF) return;
  // The forms cannot know these lists.
  if (info.Variable == kVariableLanguage) BuildLanguageOptions(info_);
  if (info.Variable == kVariableBootOrder) BuildBootOptionOptions(info_);
  if (info.Variable == kVariableDriverOrder) BuildDriverOptionOptions(info_);
}

void OPTION_CONTROL::EndEdit() {
  CONTROL::EndEdit();
  popup_.reset();
}

size_t OPTION_CONTROL::GetControlHeight() {
  options_ = GetQuestionOptions(info_);
  const std::u16string value = BracketedOption(FindOption(ReadControlNumber(info_)).value_or(0));
  return std::max(CONTROL::GetControlHeight(), CountWrappedLines(value, ValueWidth() + 1));
}

EFI_STATUS OPTION_CONTROL::Draw() {
  return popup_ ? popup_->Draw() : CONTROL::Draw();
}

EFI_STATUS OPTION_CONTROL::HandleAction(INPUT_ACTION& action) {
  if (action.IsTimer()) return RefreshValueOnTick();
  if (popup_) return HandlePopupAction(action);
  if (!has_focus_ || !IsEditable()) return EFI_UNSUPPORTED;

  const ENGINE_ACTION code = CodeOf(action);
  if (code != ACTION_SELECT && code != ACTION_INCREASE && code != ACTION_DECREASE) return EFI_UNSUPPORTED;
  SyncWithValue();
  if (code != ACTION_SELECT) return Step(code == ACTION_INCREASE);
  OpenPopup();
  return EFI_SUCCESS;
}

void OPTION_CONTROL::SyncWithValue() {
  options_ = GetQuestionOptions(info_);
  SyncCurrentOption();
}

EFI_STATUS OPTION_CONTROL::HandlePopupAction(INPUT_ACTION& action) {
  const EFI_STATUS status = popup_->HandleAction(action);
  if (const auto answer = popup_->TakeAnswer()) {
    EndEdit();
    if (answer->Entry && *answer->Entry != current_) OnOptionChosen(*answer->Entry);
  }
  return status;
}

EFI_STATUS OPTION_CONTROL::Step(bool increase) {
  const size_t count = options_.Options.size();
  if (IsOrderEntry()) {
    MoveOrderEntry(increase);
  } else if (count != 0) {
    OnOptionChosen((current_ + (increase ? 1 : count - 1)) % count);
  }
  return EFI_SUCCESS;
}

std::u16string OPTION_CONTROL::OptionText(size_t index) const {
  return index < options_.Options.size() ? GetText(options_.HiiHandle, options_.Options[index].TextId) : u"";
}

std::u16string OPTION_CONTROL::BracketedOption(size_t index) const {
  // The closing bracket may stand in the frame's right margin.
  return u"[" + Abbreviate(OptionText(index), Remaining(ValueWidth(), 1)) + u"]";
}

void OPTION_CONTROL::Paint() {
  SyncWithValue();
  DrawPrompt(PromptColors());
  DrawText(ValueColumn(), top_, std::u16string(ValueWidth(), u' '), ValueColors(false));
  DrawBlock(ValueColumn(), ValueWidth() + 1, BracketedOption(current_), ValueColors(has_focus_));
}

std::optional<size_t> OPTION_CONTROL::FindOption(uint64_t value) const {
  const auto found = std::ranges::find(options_.Options, value, &QuestionOption::Value);
  if (found == options_.Options.end()) return std::nullopt;
  return found - options_.Options.begin();
}

// A value that is no option is replaced by the standard default or, failing that, by the smallest option.
void OPTION_CONTROL::SyncCurrentOption() {
  const std::vector<QuestionOption>& options = options_.Options;
  const auto stored = FindOption(ReadControlNumber(info_));
  current_ = stored.value_or(0);
  if (stored || options.empty() || IsOrderEntry()) return;

  const size_t smallest = std::ranges::min_element(options, {}, &QuestionOption::Value) - options.begin();
  current_ = FindOption(ReadControlNumber(info_, true)).value_or(smallest);
  WriteControlNumber(info_, options[current_].Value);
}

void OPTION_CONTROL::OpenPopup() {
  std::vector<LIST_ENTRY> entries;
  for (size_t i = 0; i < options_.Options.size(); ++i) entries.push_back({OptionText(i)});
  edit_active_ = true;
  popup_.emplace(Prompt(), std::move(entries));
  popup_->SelectFrom(current_);
  popup_->Draw();
}

void OPTION_CONTROL::OnOptionChosen(size_t index) {
  current_ = index;
  CommitValue(BytesFromNumber(options_.Options[index].Value, info_.Width));
}

bool OPTION_CONTROL::IsOrderEntry() const {
  return info_.Variable == kVariableBootOrder || info_.Variable == kVariableLegacyDevOrder ||
         info_.Variable == kVariableDriverOrder;
}

// Choosing an option for a place makes the cache rearrange the order.
void OPTION_CONTROL::MoveOrderEntry(bool up) {
  const auto option = info_.Variable == kVariableLegacyDevOrder
                          ? GetAdjacentLegacyGroupEntry(info_.Offset, up)
                          : FindAdjacentOption(info_.Variable, info_.Offset, up);
  if (option) Report(ValueChanged{BytesOf(*option)});
}
