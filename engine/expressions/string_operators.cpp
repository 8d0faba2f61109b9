#include "engine/expressions/operators.h"
#include "platform/support/print.h"
#include "platform/support/protocols.h"
#include "platform/support/strings.h"
#include "platform/uefi/unicode_collation.h"

namespace {

constexpr uint64_t kNotFound = UINT64_MAX;

enum FindFormat : uint8_t { kCaseSensitive, kIgnoreCase };
enum SpanFlags : uint8_t { kFirstMatching, kFirstNonMatching };

void ExprChangeCase(IfrOp op, ValueStack& stack) {
  std::u16string text = stack.PopText();
  auto* collation = LocateUnicodeCollation();
  if (collation == nullptr) return stack.Fail(EFI_NOT_FOUND);
  (op.Is(EFI_IFR_TO_LOWER_OP) ? collation->StrLwr : collation->StrUpr)(collation, text.data());
  stack.PushText(std::move(text));
}

void ExprToString(IfrOp op, ValueStack& stack) {
  static constexpr const char16_t* kFormats[] = {u"%ld", u"%ld", u"%lx", u"%lX"};
  const EXPRESSION_VALUE value = stack.Pop();
  const uint8_t format = op.Operand<uint8_t>();
  if (value.IsString()) return stack.Push(value);
  if (value.Type == EFI_IFR_TYPE_BOOLEAN) return stack.PushText(value.Number != 0 ? u"True" : u"False");
  if (!value.IsNumber() || format >= std::size(kFormats)) return stack.Fail(EFI_UNSUPPORTED);
  stack.PushText(FormatText(kFormats[format], value.Number));
}

void ExprToUint(IfrOp, ValueStack& stack) {
  constexpr std::u16string_view kHexPrefix = u"0X";
  const EXPRESSION_VALUE value = stack.Pop();
  if (value.IsScalar()) return stack.PushNumber(value.Number);
  if (!value.IsString()) return stack.Fail(EFI_UNSUPPORTED);
  const std::u16string text = ToUpper(value.Text);
  const size_t prefix = text.find(kHexPrefix);
  stack.PushNumber(prefix != text.npos
                       ? StringToNumber(text.substr(prefix + kHexPrefix.size()), NumberBase::Hexadecimal)
                       : StringToNumber(text, NumberBase::Decimal));
}

void ExprToBoolean(IfrOp, ValueStack& stack) {
  const EXPRESSION_VALUE value = stack.Pop();
  if (value.IsScalar()) return stack.PushBoolean(value.Number != 0);
  if (!value.IsString()) return stack.Push(value);
  if (value.Text == u"true" || value.Text == u"false") return stack.PushBoolean(value.Text == u"true");
  stack.Push({EFI_IFR_TYPE_OTHER});
}

void ExprLength(IfrOp, ValueStack& stack) {
  stack.PushNumber(stack.PopText().size());
}

void ExprCatenate(IfrOp, ValueStack& stack) {
  const std::u16string tail = stack.PopText();
  stack.PushText(stack.PopText() + tail);
}

void ExprMatch(IfrOp, ValueStack& stack) {
  const std::u16string text = stack.PopText();
  const std::u16string pattern = stack.PopText();
  auto* collation = LocateUnicodeCollation();
  if (collation == nullptr) return stack.Fail(EFI_NOT_FOUND);
  stack.PushBoolean(collation->MetaiMatch(collation, text.c_str(), pattern.c_str()));
}

void ExprFind(IfrOp op, ValueStack& stack) {
  const uint8_t format = op.Operand<uint8_t>();
  if (format > kIgnoreCase) return stack.Fail(EFI_UNSUPPORTED);
  const auto pop_text = [&] { return format == kIgnoreCase ? ToUpper(stack.PopText()) : stack.PopText(); };
  const uint64_t start = stack.PopNumber();
  const std::u16string wanted = pop_text();
  const std::u16string text = pop_text();
  const size_t found = start < text.size() ? text.find(wanted, start) : text.npos;
  stack.PushNumber(found != text.npos ? found : kNotFound);
}

void ExprMid(IfrOp, ValueStack& stack) {
  const uint64_t length = stack.PopNumber();
  const uint64_t start = stack.PopNumber();
  const std::u16string text = stack.PopText();
  stack.PushText(start < text.size() ? text.substr(start, length) : u"");
}

void ExprToken(IfrOp, ValueStack& stack) {
  uint64_t index = stack.PopNumber();
  const std::u16string delimiter = stack.PopText();
  const std::u16string text = stack.PopText();
  const auto find_delimiter = [&](size_t from) {
    return delimiter.empty() ? text.npos : text.find(delimiter, from);
  };
  size_t start = 0;
  for (; index != 0; --index) {
    const size_t found = find_delimiter(start);
    if (found == text.npos) return stack.PushText(u"");
    start = found + delimiter.size();
  }
  stack.PushText(text.substr(start, find_delimiter(start) - start));
}

// `ranges` are pairs of characters, the lowest and the highest of each.
bool IsInCharset(char16_t character, std::u16string_view ranges) {
  for (; ranges.size() >= 2; ranges.remove_prefix(2)) {
    if (character >= ranges[0] && character <= ranges[1]) return true;
  }
  return false;
}

void ExprSpan(IfrOp op, ValueStack& stack) {
  const bool wants_match = op.Operand<uint8_t>() == kFirstMatching;
  uint64_t position = stack.PopNumber();
  const std::u16string ranges = stack.PopText();
  const std::u16string text = stack.PopText();
  if (position >= text.size()) return stack.Fail(EFI_UNSUPPORTED);
  while (position < text.size() && IsInCharset(text[position], ranges) != wants_match) ++position;
  stack.PushNumber(position);
}

struct StringOperator {
  uint8_t Code;
  void (*Execute)(IfrOp op, ValueStack& stack);
};

constexpr StringOperator kOperators[] = {
    {EFI_IFR_TO_LOWER_OP, ExprChangeCase},
    {EFI_IFR_TO_UPPER_OP, ExprChangeCase},
    {EFI_IFR_TO_STRING_OP, ExprToString},
    {EFI_IFR_TO_UINT_OP, ExprToUint},
    {EFI_IFR_TO_BOOLEAN_OP, ExprToBoolean},
    {EFI_IFR_LENGTH_OP, ExprLength},
    {EFI_IFR_CATENATE_OP, ExprCatenate},
    {EFI_IFR_MATCH_OP, ExprMatch},
    {EFI_IFR_FIND_OP, ExprFind},
    {EFI_IFR_MID_OP, ExprMid},
    {EFI_IFR_TOKEN_OP, ExprToken},
    {EFI_IFR_SPAN_OP, ExprSpan},
};

}  // namespace

bool ExecuteStringOperator(IfrOp op, ValueStack& stack) {
  const auto found = std::ranges::find(kOperators, op.Code(), &StringOperator::Code);
  if (found == std::end(kOperators)) return false;
  found->Execute(op, stack);
  return true;
}
