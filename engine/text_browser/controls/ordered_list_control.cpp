#include "engine/text_browser/controls/ordered_list_control.h"

#include <algorithm>

#include "engine/ifr/ifr_fields.h"
#include "engine/text/drawing.h"

size_t ORDERED_LIST_CONTROL::GetControlHeight() {
  return std::max(CONTROL::GetControlHeight(), GetQuestionOptions(info_).Options.size());
}

void ORDERED_LIST_CONTROL::Paint() {
  SyncWithValue();
  DrawPrompt(PromptColors());
  for (size_t i = 0; i < std::min(options_.Options.size(), height_); ++i) {
    DrawText(ValueColumn(), top_ + i, BracketedOption(i), ValueColors(has_focus_));
  }
}

// Puts the options into the stored order. Those that the value does not name come last.
void ORDERED_LIST_CONTROL::SyncWithValue() {
  options_ = GetQuestionOptions(info_);
  std::vector<QuestionOption>& entries = options_.Options;
  const ByteVector value = ReadControlValue(info_);
  const size_t entry_width = GetOptionValueSize(info_.Opcode);

  auto unplaced = entries.begin();
  for (ByteReader reader(value); !reader.AtEnd();) {
    const auto entry = std::ranges::find(unplaced, entries.end(), NumberFromBytes(reader.Bytes(entry_width)),
                                         &QuestionOption::Value);
    if (entry != entries.end()) std::iter_swap(unplaced++, entry);
  }
}

EFI_STATUS ORDERED_LIST_CONTROL::HandlePopupAction(INPUT_ACTION& action) {
  popup_->HandleAction(action);
  current_ = popup_->Selected();
  if (popup_->TakeAnswer()) {
    EndEdit();
    OnOrderChanged();
    return EFI_SUCCESS;
  }
  const ENGINE_ACTION code = action.IsMouse() ? TrackDrag(action) : action.Code();
  if (code == ACTION_INCREASE || code == ACTION_DECREASE) MoveOrderedListEntry(code == ACTION_INCREASE);
  return EFI_SUCCESS;
}

ENGINE_ACTION ORDERED_LIST_CONTROL::TrackDrag(const INPUT_ACTION& action) {
  if (!popup_->Contains(action.Mouse)) return ACTION_NONE;
  const size_t row = action.Mouse.Row;
  dragging_ = action.Code() == ACTION_MOUSE_DOWN && (dragging_ || row == popup_->SelectedRow());
  if (!dragging_ || row == popup_->SelectedRow()) return ACTION_NONE;
  return row < popup_->SelectedRow() ? ACTION_INCREASE : ACTION_DECREASE;
}

void ORDERED_LIST_CONTROL::MoveOrderedListEntry(bool up) {
  if (up ? current_ == 0 : current_ + 1 >= options_.Options.size()) return;
  const size_t other = up ? current_ - 1 : current_ + 1;
  std::swap(options_.Options[current_], options_.Options[other]);
  popup_->SwapEntries(current_, other);
  current_ = other;
  popup_->SelectFrom(current_);
  popup_->Draw();
}

void ORDERED_LIST_CONTROL::OnOrderChanged() {
  // These orders hold option numbers, and no more of them than there are.
  const bool boot_order = info_.Variable == kVariableBootOrder || info_.Variable == kVariableLegacyDevOrder;
  const size_t entry_width = boot_order ? sizeof(uint16_t) : GetOptionValueSize(info_.Opcode);
  ByteWriter entries;
  for (const QuestionOption& entry : options_.Options)
    entries.Bytes(BytesFromNumber(entry.Value, entry_width));

  ByteVector value = entries.Take();
  const size_t room = info_.Opcode.As<EFI_IFR_ORDERED_LIST>().MaxContainers * entry_width;
  value.resize(boot_order ? std::min(value.size(), room) : room);
  CommitValue(value);
}
