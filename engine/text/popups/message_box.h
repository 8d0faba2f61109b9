// A title and a message, above buttons or a progress bar.
#pragma once

#include <vector>

#include "engine/text/popups/popup_window.h"
#include "platform/protocols/post_manager.h"

class MESSAGE_BOX : public POPUP_WINDOW {
 public:
  struct Contents {
    std::u16string Title;
    std::u16string Message;
    MESSAGE_BOX_TYPE Type = MESSAGE_BOX_NO_BUTTONS;
    // On the bottom border of a box without buttons, and under a progress bar.
    std::u16string Footer = {};
    uint32_t Style = kBoxStyleNormal;
    // For MESSAGE_BOX_CUSTOM_BUTTONS. Choosing a button answers its number in the caller's list, which
    // need not be its place in this one: a button whose text is missing is left out.
    std::vector<std::u16string> Buttons = {};
    std::vector<uint8_t> ButtonNumbers = {};
  };

  explicit MESSAGE_BOX(Contents contents);

  // The box grows when it must, and never shrinks.
  void SetMessage(std::u16string_view message);
  void SetPercentage(size_t percentage);

  bool HasButtons() const { return !buttons_.empty(); }

  // The button that ended the box, once one has.
  std::optional<uint8_t> Choice() const { return choice_; }

  // Also flushes.
  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(INPUT_ACTION& action) override;

 private:
  uint8_t Kind() const { return type_ & MESSAGE_BOX_BUTTON_MASK; }
  bool HasButtonRow() const { return HasButtons() || Kind() == MESSAGE_BOX_PROGRESS; }
  size_t RowsAroundMessage() const;

  // From the box's left edge, in a box of that width.
  size_t ButtonColumn(size_t index, size_t width) const;
  bool ButtonsFit(size_t width) const;

  void DrawMessage() const;
  void DrawButtons(size_t row) const;
  void DrawProgress(size_t row) const;

  MESSAGE_BOX_TYPE type_;
  std::u16string footer_;
  std::vector<std::u16string> buttons_;
  // What each of buttons_ answers.
  std::vector<uint8_t> answers_;
  std::vector<std::u16string> lines_;
  size_t percentage_ = 0;
  uint8_t selected_ = 0;
  std::optional<uint8_t> choice_;
};

uint8_t RunMessageBoxLoop(MESSAGE_BOX& box);
