// A one-of or checkbox question: stepped with "+" and "-", or chosen from a popup.
#pragma once

#include "engine/forms/question_values.h"
#include "engine/text/popups/list_popup.h"
#include "engine/text_browser/controls/control.h"

class OPTION_CONTROL : public CONTROL {
 public:
  OPTION_CONTROL(const CONTROL_INFO& info, const COLOR_SCHEME& colors);

  void EndEdit() override;
  size_t GetControlHeight() override;
  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(INPUT_ACTION& action) override;

 protected:
  size_t PromptWidth() const override { return PromptWidthBesideValue(); }

  // Reads the options that are on offer now, and relates them to the question's value.
  virtual void SyncWithValue();
  virtual EFI_STATUS HandlePopupAction(INPUT_ACTION& action);
  virtual EFI_STATUS Step(bool increase);

  std::u16string OptionText(size_t index) const;
  // In brackets, and shortened to about the value column's width.
  std::u16string BracketedOption(size_t index) const;

  QuestionOptions options_;
  size_t current_ = 0;
  std::optional<LIST_POPUP> popup_;

 private:
  void Paint() override;

  std::optional<size_t> FindOption(uint64_t value) const;
  void SyncCurrentOption();
  void OpenPopup();
  void OnOptionChosen(size_t index);

  // A place in one of the boot orders.
  bool IsOrderEntry() const;
  void MoveOrderEntry(bool up);
};
