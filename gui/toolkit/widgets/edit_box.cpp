#include "gui/toolkit/widgets/edit_box.h"

#include <vector>

#include "gui/toolkit/core/desktop.h"
#include "gui/toolkit/widgets/front_end.h"
#include "platform/support/strings.h"
#include "platform/uefi/simple_text_input.h"

namespace {

constexpr char16_t kMaskCharacter = u'*';
constexpr int32_t kCaretRoom = 2;

const KEY_DATA_RECORD& LastKey() {
  return CDesktop::GetInstance().GetLastKey();
}

void HideKeyboard() {
  if (gWidgetFrontEnd != nullptr) gWidgetFrontEnd->HideKeyboardForField();
}

struct ShownPart {
  size_t First = 0;
  size_t Length = 0;
};

// As much of a text too long for the box as fits, with the caret in it: the part shown before stays as long
// as the caret is inside it, and no room is left empty at the end.
ShownPart PartThatFits(const CTextView& view, std::u16string_view text, size_t caret, size_t first) {
  const int32_t room = view.GetView().GetWidth() - kCaretRoom;
  if (view.MeasureText(text) <= room) return {0, text.size()};
  // Each measurement is cut to whole pixels, so allow one more for every character.
  std::vector<int32_t> widths(text.size());
  for (size_t i = 0; i < text.size(); ++i) widths[i] = view.MeasureText(text.substr(i, 1)) + 1;

  first = std::min(first, caret);
  int32_t used = 0;
  for (size_t i = first; i < caret; ++i) used += widths[i];
  for (; used > room && first < caret; ++first) used -= widths[first];
  size_t end = caret;
  for (; end < text.size() && used + widths[end] <= room; ++end) used += widths[end];
  if (end == text.size()) {
    for (; first > 0 && used + widths[first - 1] <= room; --first) used += widths[first - 1];
  }
  return {first, end - first};
}

}  // namespace

CEditBox::CEditBox(CView& parent) : CReactiveControl(parent), text_(CreateWidgetText(Content())) {
  ShowBox(true);
  text_.SetMultiLine(false);
  text_.SetWordWrap(false);
}

CEditBox::~CEditBox() {
  WipeAndFreeString(buffer_);
  WipeAndFreeString(committed_text_);
}

void CEditBox::ApplyAttributes(const AttributeList& attributes) {
  CControl::ApplyAttributes(attributes);
  attributes.Read(ATTR_AUTO_COMMIT, auto_commit_);
  attributes.Read(ATTR_COMMIT_PASSWORD, commit_password_);
  attributes.Read(ATTR_REVERT_ON_BLUR, revert_on_blur_);
  attributes.Read(ATTR_MASKED, masked_);
  ApplyFont(text_);
  if (const auto alignment = attributes.Find(ATTR_TEXT_ALIGN)) text_.SetHorizontalAlignment(*alignment);
  if (const auto x = attributes.Find(ATTR_TEXT_X)) text_.GetView().SetX(*x);
  OnWidthChanged();
  RefreshStateColours();
}

std::optional<NumberRange> CEditBox::GetRange() const {
  const auto* range = std::get_if<ITEM_RANGE>(&GetItemData());
  if (range == nullptr || !IsNumberType(GetValueType())) return std::nullopt;
  return NumberRange(*range, GetValueType());
}

DisplayFormat CEditBox::GetFormat() const {
  const auto* range = std::get_if<ITEM_RANGE>(&GetItemData());
  return range != nullptr ? range->Format : DisplayFormat::SignedDecimal;
}

ITEM_TEXT_LIMITS CEditBox::GetLimits() const {
  if (!GetValue()) return {};
  if (const std::optional<NumberRange> range = GetRange())
    return {0, static_cast<uint16_t>(range->GetLongestText())};
  const auto* limits = std::get_if<ITEM_TEXT_LIMITS>(&GetItemData());
  return limits != nullptr && (IsString() || IsPassword()) ? *limits : ITEM_TEXT_LIMITS{};
}

void CEditBox::SetValue(ItemValue value) {
  CControl::SetValue(std::move(value));
  edited_ = false;
  if (std::optional<std::u16string> text = FormatItemValue(GetValue(), GetValueType(), GetFormat())) {
    committed_text_.swap(*text);
    WipeAndFreeString(*text);
  }
  RestoreBuffer();
}

void CEditBox::RestoreBuffer() {
  SetBuffer(committed_text_);
  shows_committed_ = true;
  ShowText();
}

void CEditBox::SetBuffer(std::u16string_view text) {
  const size_t maximum = GetLimits().Maximum;
  WipeAndFreeString(buffer_);
  // Growing would leave pieces of a password in freed memory.
  buffer_.reserve(maximum);
  buffer_.assign(text.substr(0, maximum));
  StopEditing();
  ShowBuffer();
}

void CEditBox::StopEditing() {
  editing_ = false;
  caret_ = buffer_.size();
}

void CEditBox::ShowBuffer() {
  shows_committed_ = false;
  ShowText();
}

void CEditBox::ShowText() {
  const std::u16string_view held = !IsPassword() && shows_committed_ ? committed_text_ : buffer_;
  const std::u16string mask(held.size(), kMaskCharacter);
  const std::u16string_view text = IsPassword() || masked_ ? mask : held;
  if (!HasFocus()) {
    text_.SetText(text);
    text_.SetCaret(std::nullopt);
    return;
  }
  const size_t caret = shows_committed_ ? text.size() : caret_;
  const ShownPart part = PartThatFits(text_, text, caret, first_shown_);
  first_shown_ = part.First;
  text_.SetText(text.substr(part.First, part.Length));
  // The caret marks the text being edited; a box that only has the focus shows its value.
  text_.SetCaret(editing_ ? std::optional(caret - part.First) : std::nullopt);
}

void CEditBox::RefreshStateColours() {
  const Look look = GetLook() == Look::HoverFocus ? Look::Hover : GetLook();
  CControl::RefreshStateColours();
  ShowBackground(GetView(), appearance_.Background[look]);
  ShowTextColor(text_, appearance_.Text[look]);
}

bool CEditBox::OnKey(ENGINE_ACTION action) {
  const auto alive = KeepAlive();
  switch (action) {
    case ACTION_LEFT:
    case ACTION_RIGHT:
      // Until the text is being edited, the arrows move on as they do from any other row.
      if (!editing_ || !HasCaretKeys()) return CControl::OnKey(action);
      return MoveCaret(action == ACTION_LEFT ? std::max<size_t>(caret_, 1) - 1 : caret_ + 1);
    case ACTION_HOME:
    case ACTION_END:
      if (!HasCaretKeys()) return CControl::OnKey(action);
      return MoveCaret(action == ACTION_HOME ? 0 : buffer_.size());
    case ACTION_UP:
    case ACTION_DOWN:
    case ACTION_NEXT_ITEM:
    case ACTION_PREVIOUS_ITEM:
      return CControl::OnKey(action);
    case ACTION_SELECT:
      return OnEnter();
    case ACTION_INCREASE:
    case ACTION_DECREASE:
      return OnStepKey(action);
    case ACTION_BACKSPACE:
      return OnBackspace();
    case ACTION_SPACE:
      return OnSpace();
    default:
      if (LastKey().ScanCode == SCAN_DELETE && editing_ && HasCaretKeys()) return OnDelete();
      return OnTyping(action);
  }
}

bool CEditBox::HasCaretKeys() const {
  // A password is told to its owner key by key, and an entry that commits as it is left is typed over whole.
  return IsUsable() && !IsPassword() && !auto_commit_ && GetLimits().Maximum != 0;
}

bool CEditBox::MoveCaret(size_t position) {
  editing_ = true;
  caret_ = std::min(position, buffer_.size());
  ShowBuffer();
  return true;
}

bool CEditBox::OnEnter() {
  const bool can_commit = GetLimits().Maximum != 0;
  edited_ = false;
  if (can_commit && IsPassword()) MoveFocusOn();
  if (can_commit) Commit();
  HideKeyboard();
  return can_commit;
}

void CEditBox::MoveFocusOn() {
  Ref<CView> view = &GetView();
  while (view && !view->HandleKey(ACTION_DOWN)) view = view->GetParent();
}

bool CEditBox::OnStepKey(ENGINE_ACTION action) {
  if (GetLimits().Maximum == 0) return false;
  const bool up = action == ACTION_INCREASE;
  if (IsPassword()) {
    if (!HasRoom()) return false;
    Store(action, LastKey().UnicodeChar);
  } else if (const std::optional<NumberRange> range = GetRange()) {
    Report({CONTROL_EVENT_EDITING});
    // Steps that wait for Enter add up; typed digits are dropped.
    const std::u16string& from = edited_ || shows_committed_ ? committed_text_ : buffer_;
    const uint64_t number = ParseItemValue(from, GetValueType(), GetFormat()).Number();
    const std::u16string stepped = FormatIntegerItemValue(range->StepValue(number, up), GetFormat());
    if (stepped.size() > GetLimits().Maximum) return true;
    SetBuffer(stepped);
    edited_ = false;
    if (auto_commit_) {
      Commit();
    } else {
      MoveCaret(buffer_.size());
    }
  } else if (auto_commit_) {
    gEditKeyFlags = up ? kEditKeyPlus : kEditKeyMinus;
    Commit();
    gEditKeyFlags = 0;
  } else {
    return OnTyping(action);
  }
  return true;
}

bool CEditBox::OnBackspace() {
  if (caret_ == 0) return true;
  if (!edited_) Report({CONTROL_EVENT_EDITING});
  // The owner may have given the box another value.
  if (caret_ == 0) return true;
  edited_ = true;
  editing_ = true;
  buffer_.erase(--caret_, 1);
  ShowBuffer();
  if (IsPassword())
    Report({static_cast<CONTROL_EVENT_CODE>(ACTION_BACKSPACE), TypedKey{LastKey().UnicodeChar}});
  return true;
}

bool CEditBox::OnDelete() {
  if (caret_ == buffer_.size()) return true;
  if (!edited_) Report({CONTROL_EVENT_EDITING});
  if (caret_ == buffer_.size()) return true;
  edited_ = true;
  buffer_.erase(caret_, 1);
  ShowBuffer();
  return true;
}

bool CEditBox::OnSpace() {
  // A space is a character of a text or a password like any other printable one; a number has none.
  if (!(IsString() || IsPassword()) || !HasRoom()) return false;
  edited_ = true;
  Store(ACTION_SPACE, u' ');
  return true;
}

bool CEditBox::OnTyping(ENGINE_ACTION action) {
  const KEY_DATA_RECORD key = LastKey();
  const bool replaces = auto_commit_ && !edited_ && GetLimits().Maximum != 0;
  if (key.ScanCode != 0 || !(replaces || HasRoom())) return CControl::OnKey(action);
  if (key.UnicodeChar < u' ') return false;

  Report({CONTROL_EVENT_EDITING});
  if (replaces) SetBuffer({});
  edited_ = true;
  Store(action, key.UnicodeChar);
  return true;
}

void CEditBox::Store(ENGINE_ACTION action, char16_t character) {
  editing_ = true;
  if (IsPassword()) {
    CONTROL_EVENT answer = Report({static_cast<CONTROL_EVENT_CODE>(action), TypedKey{character}});
    character = answer.Get<TypedKey>()->Character;
    if (character == 0 || character == TypedKey::kRejected) return ShowBuffer();
  } else if (GetRange()) {
    const bool hexadecimal = GetFormat() == DisplayFormat::Hexadecimal;
    if (!(hexadecimal ? HexDigitValue(character).has_value() : IsDecimalDigit(character)))
      return ShowBuffer();
    character = ToUpper(character);
  }
  // Asked again, because a callback may have given the box another value.
  if (HasRoom()) buffer_.insert(caret_++, 1, character);
  ShowBuffer();
}

void CEditBox::CommitIfEdited() {
  if (auto_commit_ && edited_) Commit();
}

void CEditBox::Commit() {
  edited_ = false;
  StopEditing();
  ShowText();
  if (const std::optional<NumberRange> range = GetRange()) return CommitNumber(*range);
  if (IsPassword()) {
    if (!commit_password_) return;
    CONTROL_EVENT reported = Report({CONTROL_EVENT_ACTIVATE, ItemValue::FromText(buffer_)});
    reported.Get<ItemValue>()->Wipe();
  } else if (buffer_.size() >= GetLimits().Minimum) {
    if (revert_on_blur_) committed_text_ = buffer_;
    Report({CONTROL_EVENT_ACTIVATE, ItemValue::FromText(buffer_)});
  } else {
    RestoreBuffer();
  }
}

void CEditBox::CommitNumber(const NumberRange& range) {
  const ItemValue parsed = ParseItemValue(buffer_, GetValueType(), GetFormat());
  if (parsed && range.IsInRange(parsed.Number())) return ReportValue(range.SnapToStep(parsed.Number()));
  if (gWidgetFrontEnd != nullptr) gWidgetFrontEnd->ShowInvalidRange(GetCallbackContext());
  RestoreBuffer();
}

void CEditBox::ReportValue(uint64_t number) {
  SetBuffer(FormatIntegerItemValue(number, GetFormat()));
  if (!HasCallback() || !GetView().IsFocusable()) return;
  // Before the report, so that an owner who refuses the number can put the old one back.
  committed_text_ = buffer_;
  Report({CONTROL_EVENT_ACTIVATE, ItemValue::FromNumber(number)});
}

void CEditBox::OnClick(const PointerEvent&) {
  if (!IsUsable() || gWidgetFrontEnd == nullptr) return;
  const bool decimal = IsNumberType(GetValueType()) && GetFormat() != DisplayFormat::Hexadecimal;
  gWidgetFrontEnd->ShowKeyboardForField(decimal ? KeyboardLayout::Digits : KeyboardLayout::Full);
}

void CEditBox::OnPointerUpElsewhere(const PointerEvent&) {
  if (!IsUsable()) return;
  const auto alive = KeepAlive();
  if (gWidgetFrontEnd != nullptr && !gWidgetFrontEnd->IsKeyboardWindowPressed()) HideKeyboard();
  CommitIfEdited();
}

void CEditBox::OnFocus() {
  const auto alive = KeepAlive();
  CReactiveControl::OnFocus();
  ShowText();
}

void CEditBox::OnBlur() {
  const auto alive = KeepAlive();
  CReactiveControl::OnBlur();
  // A value that was left without Enter would pass for the setting.
  if (buffer_.empty() || revert_on_blur_ || (GetRange() && !auto_commit_)) RestoreBuffer();
  StopEditing();
  ShowText();
  CommitIfEdited();
  HideKeyboard();
}

void CEditBox::OnWidthChanged() {
  CControl::OnWidthChanged();
  // The text keeps as far from the right edge as from the left.
  text_.GetView().SetWidth(std::max(Content().GetWidth() - 2 * text_.GetView().GetX(), 0));
}

void CEditBox::OnHeightChanged() {
  CControl::OnHeightChanged();
  text_.GetView().SetHeight(Content().GetHeight());
}
