#include "engine/expressions/expression.h"

#include "platform/support/strings.h"
#include "tests/engine/engine_test.h"

using namespace ifr;
using Expression = EngineTest;

TEST_F(Expression, Operators) {
  const auto text = [&](const char16_t* value) { return StringRef(driver.AddString(value)); };
  const auto with = [](uint8_t code, uint8_t format) { return Op(code, format); };
  const std::pair<List, std::string> cases[] = {
      {{Boolean(true), Boolean(true), Op(EFI_IFR_AND_OP)}, "1"},
      {{Boolean(true), Boolean(true)}, "fails"},
      {{Scoped(Boolean(false), {Op(EFI_IFR_NOT_OP)})}, "1"},
      {{Number(1), Op(EFI_IFR_NOT_OP)}, "fails"},
      {{Op(EFI_IFR_ADD_OP)}, "fails"},
      {{Op(EFI_IFR_ONES_OP), Op(EFI_IFR_ZERO_OP), Op(EFI_IFR_LESS_THAN_OP)}, "1"},
      {{Number(7), Number(2), Op(EFI_IFR_SUBTRACT_OP), Number(65), Op(EFI_IFR_SHIFT_LEFT_OP)}, "10"},
      {{Number(7), Number(1ull << 32), Op(EFI_IFR_DIVIDE_OP)}, "fails"},
      {{Number(7), Op(EFI_IFR_DUP_OP), Op(EFI_IFR_MULTIPLY_OP), Number(10), Op(EFI_IFR_MODULO_OP)}, "9"},
      {{Boolean(true), Number(1), Number(2), Op(EFI_IFR_CONDITIONAL_OP)}, "1"},
      {{Op(EFI_IFR_EQ_ID_VAL_LIST_OP, uint16_t{1}, uint16_t{200}, uint16_t{3}, uint16_t{42})}, "1"},
      {{Number(1), Op(EFI_IFR_QUESTION_REF2_OP)}, "42"},
      {{Number(1), Op(EFI_IFR_QUESTION_REF3_OP, uint16_t{0}, driver.Guid())}, "42"},
      {{Equals(9, 0)}, "fails"},
      {{with(EFI_IFR_RULE_REF_OP, 1), Number(1), Op(EFI_IFR_ADD_OP)}, "6"},
      {{with(EFI_IFR_RULE_REF_OP, 2)}, "fails"},
      {{Number(255), with(EFI_IFR_TO_STRING_OP, 3)}, "FF"},
      {{text(u"0x1f"), Op(EFI_IFR_TO_UINT_OP)}, "31"},
      {{text(u"123"), Op(EFI_IFR_TO_UINT_OP)}, "123"},
      {{text(u"true"), Op(EFI_IFR_TO_BOOLEAN_OP)}, "1"},
      {{text(u"ABAB"), text(u"b"), Number(2), with(EFI_IFR_FIND_OP, 1)}, "3"},
      {{text(u"ABAB"), text(u"B"), Number(4), with(EFI_IFR_FIND_OP, 0)}, "-1"},
      {{text(u"firmware"), Number(4), Number(99), Op(EFI_IFR_MID_OP), text(u"ware"), Op(EFI_IFR_EQUAL_OP)},
       "1"},
      {{text(u"a, b, c"), text(u", "), Number(1), Op(EFI_IFR_TOKEN_OP)}, "b"},
      {{text(u"a,b"), text(u","), Number(2), Op(EFI_IFR_TOKEN_OP)}, ""},
      {{text(u"12x4"), text(u"09"), Number(0), with(EFI_IFR_SPAN_OP, 1)}, "2"},
      {{text(u"a"), text(u"b"), Op(EFI_IFR_CATENATE_OP), Op(EFI_IFR_TO_UPPER_OP)}, "AB"},
      {{text(u"f*e"), text(u"firmware"), Op(EFI_IFR_MATCH_OP)}, "1"},
      {{text(u"1"), Number(1), Op(EFI_IFR_EQUAL_OP)}, "fails"},
  };
  driver.Storage[0] = 42;
  Open({Numeric({1}), Scoped(with(EFI_IFR_RULE_OP, 1), {Number(5)}),
        Scoped(with(EFI_IFR_RULE_OP, 2), {with(EFI_IFR_RULE_REF_OP, 2)})});

  for (const auto& [expression, expected] : cases) {
    const Ops opcodes = SuppressIf(Join(expression), {Text()});
    EXPRESSION_VALUE value;
    const bool failed = EFI_ERROR(EvaluateExpression(driver.Control(1), IfrOp(opcodes), value));
    const std::string result =
        value.IsString() ? UnicodeToAsciiString(value.Text) : std::to_string(int64_t(value.Number));
    EXPECT_EQ(failed ? "fails" : result, expected) << testing::PrintToString(expression);
  }
}
