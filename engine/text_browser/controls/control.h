// The base of the text browser's controls: one statement or question on the screen, which may hold the focus
// and reports to its owner through a callback.
#pragma once

#include <variant>

#include "engine/forms/conditions.h"
#include "engine/text/browser_object.h"
#include "engine/text/color_scheme.h"

// From the left edge of a control to its value. Set with the screen's layout.
extern size_t gPromptColumnWidth;

struct ValueChanged {
  ByteSpan Value;
};

struct PasswordChanged {
  std::u16string_view Text;
};

struct PageChosen {
  uint16_t PageId;
};

using CONTROL_CALLBACK_DATA = std::variant<ValueChanged, PasswordChanged, PageChosen>;

class CONTROL : public SCREEN_OBJECT {
 public:
  using Callback = void (*)(CONTROL& control, const CONTROL_CALLBACK_DATA& data);

  CONTROL(const CONTROL_INFO& info, const COLOR_SCHEME& colors);

  const CONTROL_INFO& Info() const { return info_; }
  CONTROL_CONDITION Condition() const { return EvaluateControlCondition(info_); }
  // Active or greyed. Any other control takes no rows.
  bool IsShown() const;

  void SetCallback(Callback callback) { callback_ = callback; }

  bool HasFocus() const { return has_focus_; }
  // False when the control refuses the focus, as a greyed or hidden one does.
  virtual bool SetFocus(bool focus);

  // While its value is being edited, nothing else on the page is drawn or refreshed.
  bool EditActive() const { return edit_active_; }
  // Drops what has been typed.
  virtual void EndEdit() { edit_active_ = false; }

  // The rows that it needs at its present position and width.
  virtual size_t GetControlHeight();

  EFI_STATUS Draw() override;

 protected:
  // Called unless the control is hidden.
  virtual void Paint() = 0;

  // These hold while painting. Greying overrides every foreground.
  uint8_t Colors(uint8_t foreground, uint8_t background) const;
  uint8_t PromptColors() const;
  uint8_t ValueColors(bool highlighted) const;

  std::u16string Prompt() const;
  // The whole width, unless the control has a value beside its prompt.
  virtual size_t PromptWidth() const { return width_; }
  size_t PromptWidthBesideValue() const;
  size_t ValueColumn() const { return left_ + prompt_column_; }
  size_t ValueWidth() const;

  // Cut on a control of one row, wrapped on a taller one.
  void DrawBlock(size_t column, size_t width, std::u16string_view text, uint8_t attribute) const;
  void DrawPrompt(uint8_t attribute) const { DrawBlock(left_, PromptWidth(), Prompt(), attribute); }

  // What a key means, or a mouse report that lies on the control.
  ENGINE_ACTION CodeOf(const INPUT_ACTION& action) const;
  bool IsEditable() const;

  // Counts a timer action. True each time that the control's refresh interval has passed.
  bool RefreshIsDue();
  // The same, and then takes the stored value, unless something on the page is being edited.
  EFI_STATUS RefreshValueOnTick();

  void Report(const CONTROL_CALLBACK_DATA& data);
  // Reports the value and offers it to the question's driver. If that refuses, the old value is back.
  EFI_STATUS CommitValue(ByteSpan value);

  CONTROL_INFO info_;
  COLOR_SCHEME colors_;
  bool has_focus_ = false;
  bool edit_active_ = false;

 private:
  Callback callback_ = nullptr;
  size_t prompt_column_ = gPromptColumnWidth;
  uint8_t refresh_countdown_;
  bool grayed_ = false;
};
