#include "engine/text_browser/main_frame.h"

#include <algorithm>

#include "engine/text/hot_key_table.h"
#include "engine/text_browser/control_type_map.h"
#include "generated/strings.h"

namespace {

constexpr EFI_IFR_STATEMENT_HEADER kExitItems[] = {
    {STR_LOAD_FAIL_SAFE_DEFAULTS, STR_LOAD_FAIL_SAFE_DEFAULTS_HELP},
    {STR_LOAD_OPTIMIZED_DEFAULTS, STR_LOAD_OPTIMIZED_DEFAULTS_HELP},
    {STR_SAVE_AND_EXIT, STR_SAVE_AND_EXIT_HELP},
    {STR_EXIT_WITHOUT_SAVING, STR_EXIT_WITHOUT_SAVING_HELP},
    {STR_SAVE_AND_RESET, STR_SAVE_AND_RESET_HELP},
    {STR_RESET_WITHOUT_SAVING, STR_RESET_WITHOUT_SAVING_HELP},
};

constexpr size_t kScrollArrows = 2;

}  // namespace

MainFrame::MainFrame(const FRAME_LAYOUT& layout, const PAGE_INFO& page) : BROWSER_FRAME(layout), page_(page) {
  const COLOR_SCHEME colors = ControlColors();
  if (page.PageId == kRootPageId) {
    for (const auto item : kExitItems)
      AddFrameControl(MakeBuiltInControl(CONTROL_TYPE_LABEL, item.Prompt, item.Help), colors);
  } else {
    for (const CONTROL_INFO* control : page.Controls) AddFrameControl(*control, colors);
  }
}

void MainFrame::AddFrameControl(const CONTROL_INFO& info, const COLOR_SCHEME& colors) {
  auto control = CreateControl(info, colors);
  if (!control) return;
  control->SetPosition(layout_.Left + gControlIndent, layout_.Top);
  control->SetDimensions(layout_.Width - gControlIndent - gValueColumnGap, 1);
  controls_.push_back(std::move(control));
}

void MainFrame::FocusQuestion(EFI_QUESTION_ID question_id) {
  const auto found = std::ranges::find(controls_, question_id,
                                       [](const auto& control) { return control->Info().QuestionId; });
  if (found != controls_.end()) FocusFrameControl(found - controls_.begin());
}

void MainFrame::Rewind() {
  DropFocus();
  first_visible_ = 0;
}

EFI_STATUS MainFrame::Draw() {
  if (CONTROL* focused = FocusedControl(); focused != nullptr && focused->EditActive())
    return focused->Draw();

  // One column more, for the scroll bar.
  FillScreenArea(layout_.Left, layout_.Top, layout_.Width + 1u, Rows(),
                 layout_.Foreground | layout_.Background);
  AddDirtyRows(layout_.Top, layout_.Top + Rows());
  if (controls_.empty()) return EFI_UNSUPPORTED;

  LayoutFrame();
  const bool scrolls = RowsBefore(controls_.size()) > Rows();
  ShowFrom(scrolls ? first_visible_ : 0);
  KeepFocusInView();

  size_t row = layout_.Top;
  for (size_t i = first_visible_; i <= last_visible_; ++i) {
    CONTROL& control = *controls_[i];
    control.SetPosition(control.Left(), row);
    if (control.Height() != 0) control.Draw();
    row += control.Height();
  }
  if (scrolls) DrawScrollBar();
  return EFI_SUCCESS;
}

EFI_STATUS MainFrame::HandleAction(INPUT_ACTION& action) {
  if (action.IsTimer()) return HandleTick(action);
  if (!action.IsKey() || controls_.empty()) return EFI_UNSUPPORTED;
  if (CONTROL* focused = FocusedControl(); focused != nullptr && !EFI_ERROR(focused->HandleAction(action)))
    return EFI_SUCCESS;

  // On an inconsistent page the user may move about, to put things right, but no key gets any further.
  const ENGINE_ACTION code = action.Code();
  if ((code != ACTION_NONE || IsSetupHotKey(action.Key)) && CheckInconsistentConditions(page_))
    action.ClearInputAction();
  switch (code) {
    case ACTION_UP:
    case ACTION_DOWN:
      MoveFrameSelection(code == ACTION_UP);
      break;
    case ACTION_PAGE_UP:
      ScrollFramePageUp();
      break;
    case ACTION_PAGE_DOWN:
      ScrollFramePageDown();
      break;
    case ACTION_HOME:
      ShowFrom(0);
      FocusVisibleControl(true);
      break;
    case ACTION_END:
      ShowUpTo(controls_.size() - 1);
      FocusVisibleControl(false);
      break;
    default:
      return EFI_UNSUPPORTED;
  }
  return EFI_SUCCESS;
}

EFI_STATUS MainFrame::HandleTick(INPUT_ACTION& action) {
  EFI_STATUS status = EFI_UNSUPPORTED;
  for (const auto& control : controls_) {
    if (!EFI_ERROR(control->HandleAction(action))) status = EFI_SUCCESS;
  }
  return status;
}

size_t MainFrame::RowsBefore(size_t index) const {
  size_t rows = 0;
  for (size_t i = 0; i < index; ++i) rows += controls_[i]->Height();
  return rows;
}

void MainFrame::LayoutFrame() {
  for (const auto& control : controls_) {
    control->SetDimensions(control->Width(),
                           control->IsShown() ? std::min(control->GetControlHeight(), Rows()) : 0);
  }
}

void MainFrame::ShowFrom(size_t first) {
  first_visible_ = last_visible_ = first;
  size_t rows = controls_[first]->Height();
  while (last_visible_ + 1 < controls_.size() && (rows += controls_[last_visible_ + 1]->Height()) <= Rows())
    ++last_visible_;
}

void MainFrame::ShowUpTo(size_t last) {
  first_visible_ = last_visible_ = last;
  size_t rows = controls_[last]->Height();
  while (first_visible_ > 0 && (rows += controls_[first_visible_ - 1]->Height()) <= Rows()) --first_visible_;
}

bool MainFrame::FocusFrameControl(size_t index) {
  if (!controls_[index]->SetFocus(true)) return false;
  if (focused_ != index) DropFocus();
  focused_ = index;
  return true;
}

void MainFrame::FocusVisibleControl(bool from_top) {
  for (size_t i = 0; i <= last_visible_ - first_visible_; ++i) {
    if (FocusFrameControl(from_top ? first_visible_ + i : last_visible_ - i)) return;
  }
  DropFocus();
}

void MainFrame::DropFocus() {
  if (focused_) controls_[*focused_]->SetFocus(false);
  focused_.reset();
}

// A change of value may have greyed the focused control, or pushed it off the screen.
void MainFrame::KeepFocusInView() {
  if (!focused_ || !FocusFrameControl(*focused_)) return FocusVisibleControl(true);
  if (*focused_ < first_visible_) ShowFrom(*focused_);
  if (*focused_ > last_visible_) ShowUpTo(*focused_);
}

void MainFrame::MoveFrameSelection(bool up) {
  const size_t edge = up ? first_visible_ : last_visible_;
  const size_t end = up ? 0 : controls_.size() - 1;
  const auto next = [up](size_t index) { return up ? index - 1 : index + 1; };

  size_t index = std::clamp(focused_.value_or(edge), first_visible_, last_visible_);
  while (index != edge) {
    index = next(index);
    if (FocusFrameControl(index)) return;
  }
  // Past the edge, the list scrolls by one control, whether or not that takes the focus.
  while (index != end) {
    index = next(index);
    if (controls_[index]->Height() == 0) continue;
    up ? ShowFrom(index) : ShowUpTo(index);
    FocusFrameControl(index);
    if (focused_ < first_visible_ || focused_ > last_visible_) DropFocus();
    return;
  }
  up ? ShowUpTo(controls_.size() - 1) : ShowFrom(0);
  FocusVisibleControl(!up);
}

void MainFrame::ScrollFramePageUp() {
  if (first_visible_ != 0) ShowUpTo(first_visible_ - 1);
  if (first_visible_ == 0) ShowFrom(0);
  FocusVisibleControl(true);
}

void MainFrame::ScrollFramePageDown() {
  const size_t last = controls_.size() - 1;
  if (last_visible_ != last) ShowFrom(last_visible_ + 1);
  if (last_visible_ == last) ShowUpTo(last);
  FocusVisibleControl(false);
}

void MainFrame::DrawScrollBar() const {
  const size_t total = RowsBefore(controls_.size());
  const size_t track = Rows() - kScrollArrows;
  const size_t thumb = std::clamp<size_t>(Rows() * (Rows() - 1) / total, 1, track - 1);
  const size_t thumb_start = last_visible_ + 1 == controls_.size()
                                 ? track - thumb
                                 : std::min(Rows() * RowsBefore(first_visible_) / total, track - thumb);

  std::u16string bar(track, BLOCKELEMENT_LIGHT_SHADE);
  std::fill_n(bar.begin() + thumb_start, thumb, BLOCKELEMENT_FULL_BLOCK);
  bar = GEOMETRICSHAPE_UP_TRIANGLE + bar + GEOMETRICSHAPE_DOWN_TRIANGLE;
  for (size_t row = 0; row < bar.size(); ++row) {
    DrawCharacter(layout_.Left + layout_.Width, layout_.Top + row, bar[row],
                  EFI_BLUE | EFI_BACKGROUND_LIGHTGRAY);
  }
}
