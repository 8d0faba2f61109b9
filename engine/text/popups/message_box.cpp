#include "engine/text/popups/message_box.h"

#include <algorithm>

#include "engine/library/hii_strings.h"
#include "engine/text/drawing.h"
#include "engine/text/post_services.h"
#include "generated/strings.h"
#include "platform/support/print.h"

namespace {

constexpr size_t kWidestBox = 45;
constexpr size_t kWidestStandardButton = 10;
constexpr size_t kFooterMargin = 8;
// The border and an empty row, above the message and below it.
constexpr size_t kMessageInset = 2;
// The separator and the buttons.
constexpr size_t kButtonRows = 2;
// Two buttons start this far left of the thirds of the box.
constexpr size_t kButtonLead = 2;
constexpr size_t kFullProgress = 100;

struct Colors {
  uint8_t Foreground;
  uint8_t Background;
};

Colors ColorsOfStyle(uint32_t style) {
  switch (style) {
    case kBoxStyleNote:
      return {EFI_BLUE, EFI_BACKGROUND_LIGHTGRAY};
    case kBoxStyleSuccess:
      return {EFI_WHITE, EFI_BACKGROUND_GREEN};
    case kBoxStyleWarning:
    case kBoxStyleError:
      return {EFI_WHITE, EFI_BACKGROUND_RED};
    case kBoxStyleFaint:
    case kBoxStyleFaintest:
      return {EFI_WHITE, EFI_BACKGROUND_LIGHTGRAY};
    default:
      return {EFI_WHITE, EFI_BACKGROUND_BLUE};
  }
}

std::u16string StandardButton(EFI_STRING_ID id) {
  return std::u16string(CutToWidth(GetText(id), kWidestStandardButton));
}

std::vector<std::u16string> ButtonsOf(MESSAGE_BOX::Contents& contents) {
  switch (contents.Type & MESSAGE_BOX_BUTTON_MASK) {
    case MESSAGE_BOX_OK:
      return {StandardButton(STR_OK)};
    case MESSAGE_BOX_OK_CANCEL:
      return {StandardButton(STR_OK), StandardButton(STR_CANCEL)};
    case MESSAGE_BOX_YES_NO:
      return {StandardButton(STR_YES), StandardButton(STR_NO)};
    case MESSAGE_BOX_CUSTOM_BUTTONS:
      return std::move(contents.Buttons);
    default:
      return {};
  }
}

TextAlignment AlignmentOf(MESSAGE_BOX_TYPE type) {
  const int alignment = type & ~MESSAGE_BOX_BUTTON_MASK;
  if (alignment == 0) return TextAlignment::Centre;
  return alignment == MESSAGE_BOX_ALIGN_RIGHT ? TextAlignment::Right : TextAlignment::Left;
}

// Every block stands for the same whole number of percent, so a bar may stop short of its end until it is
// full.
size_t CountBlocks(size_t percentage, size_t cells) {
  if (percentage == kFullProgress) return cells;
  size_t steps = std::max<size_t>(cells, 1);
  while (kFullProgress % steps != 0 && (kFullProgress - 1) % steps != 0 && (kFullProgress - 2) % steps != 0)
    --steps;
  const size_t percent_per_block = kFullProgress / steps;
  return std::min((percentage + percent_per_block - 1) / percent_per_block, cells);
}

}  // namespace

MESSAGE_BOX::MESSAGE_BOX(Contents contents)
    : POPUP_WINDOW(std::move(contents.Title)),
      type_(contents.Type),
      footer_(std::move(contents.Footer)),
      buttons_(ButtonsOf(contents)),
      answers_(std::move(contents.ButtonNumbers)) {
  for (size_t i = answers_.size(); i < buttons_.size(); ++i) answers_.push_back(static_cast<uint8_t>(i));
  const Colors colors = ColorsOfStyle(contents.Style);
  SetAttributes(colors.Foreground, colors.Background);
  if (gPostState == POST_STATE_SETUP_RUNNING) KeepScreenUnderneath();
  if (gPostState == POST_STATE_BOOTING) {
    ClearGraphicsScreen();
    ClearScreen();
  }
  SetMessage(contents.Message);
}

void MESSAGE_BOX::SetMessage(std::u16string_view message) {
  size_t width = std::max(TextCells(title_), WidestLine(message)) + kPaddedFrameCells;
  if (TextCells(footer_) + kPaddedFrameCells > width) width = TextCells(footer_) + kFooterMargin;
  while (width < kWidestBox && !ButtonsFit(width)) ++width;
  width = std::clamp(width, width_, kWidestBox);
  lines_ = WrapText(message, width - kFrameCells);
  Place(width, std::max(height_, lines_.size() + RowsAroundMessage()));
}

void MESSAGE_BOX::SetPercentage(size_t percentage) {
  percentage_ = std::min(percentage, kFullProgress);
}

EFI_STATUS MESSAGE_BOX::Draw() {
  POPUP_WINDOW::Draw();
  DrawMessage();
  const size_t bottom = top_ + height_ - 1;
  if (HasButtonRow()) DrawBoxSeparator(left_, bottom - kButtonRows, width_);
  if (Kind() == MESSAGE_BOX_PROGRESS) DrawProgress(bottom - 1);
  if (HasButtons()) {
    DrawButtons(bottom - 1);
  } else {
    DrawCaption(bottom, footer_);
  }
  FlushScreen();
  return EFI_SUCCESS;
}

EFI_STATUS MESSAGE_BOX::HandleAction(INPUT_ACTION& action) {
  if (!action.IsKey()) return EFI_UNSUPPORTED;
  switch (action.Code()) {
    case ACTION_LEFT:
      if (selected_ > 0) --selected_;
      break;
    case ACTION_RIGHT:
      if (selected_ + 1u < buttons_.size()) ++selected_;
      break;
    case ACTION_SELECT:
      if (Kind() != MESSAGE_BOX_NO_BUTTONS)
        choice_ = selected_ < answers_.size() ? answers_[selected_] : selected_;
      break;
    case ACTION_ESCAPE:
      choice_ = kButtonCancelOrNo;
      break;
    default:
      break;
  }
  return EFI_SUCCESS;
}

size_t MESSAGE_BOX::RowsAroundMessage() const {
  return 2 * kMessageInset + (HasButtonRow() ? kButtonRows : 0);
}

size_t MESSAGE_BOX::ButtonColumn(size_t index, size_t width) const {
  if (Kind() == MESSAGE_BOX_OK) return width / 2;
  if (Kind() != MESSAGE_BOX_CUSTOM_BUTTONS) return Remaining(width / 3 * (index + 1), kButtonLead);
  const size_t slot = width / buttons_.size();
  return slot * index + Remaining(slot, TextCells(buttons_[index])) / 2;
}

bool MESSAGE_BOX::ButtonsFit(size_t width) const {
  size_t first_free = 1;
  for (size_t i = 0; i < buttons_.size(); ++i) {
    if (ButtonColumn(i, width) < first_free) return false;
    first_free = ButtonColumn(i, width) + TextCells(buttons_[i]) + 1;
  }
  return first_free <= width;
}

void MESSAGE_BOX::DrawMessage() const {
  const size_t shown = std::min(lines_.size(), Remaining(height_, RowsAroundMessage()));
  for (size_t i = 0; i < shown; ++i) {
    DrawTextAligned(left_ + 1, left_ + width_ - 1, top_ + kMessageInset + i, AlignmentOf(type_), lines_[i],
                    Attribute());
  }
}

void MESSAGE_BOX::DrawButtons(size_t row) const {
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const size_t column = std::max<size_t>(ButtonColumn(i, width_), 1);
    const size_t limit = i + 1 < buttons_.size() ? ButtonColumn(i + 1, width_) : width_;
    DrawText(left_ + column, row, CutToWidth(buttons_[i], Remaining(limit, column + 1)),
             i == selected_ ? kHighlight : Attribute());
  }
}

void MESSAGE_BOX::DrawProgress(size_t row) const {
  DrawTextAligned(left_, left_ + width_, row - 1, TextAlignment::Centre, FormatText(u"%d%%", percentage_),
                  Attribute());
  const std::u16string blocks(CountBlocks(percentage_, width_ - kFrameCells), BLOCKELEMENT_FULL_BLOCK);
  DrawText(left_ + 1, row, blocks, background_ | EFI_CYAN);
}

uint8_t RunMessageBoxLoop(MESSAGE_BOX& box) {
  InputSource input;
  while (!box.Choice()) {
    box.Draw();
    INPUT_ACTION action = input.WaitForAction();
    box.HandleAction(action);
  }
  return *box.Choice();
}
