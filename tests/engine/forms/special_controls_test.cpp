#include "engine/forms/special_controls.h"

#include "tests/support/ifr_builder.h"

#include <gmock/gmock.h>

#include <string_view>

namespace {

SPECIAL_CONTROL_ENTRY LaunchEntry(std::u16string_view paths, uint8_t flags = SPECIAL_FLAG_LAUNCH_PATHS) {
  SPECIAL_CONTROL_ENTRY entry{};
  std::ranges::copy(paths, entry.Paths);
  entry.Flags = flags;
  return entry;
}

}  // namespace

TEST(SpecialControls, LaunchPathsAreSplitAtEachBarAndNeedTheirFlag) {
  using Paths = std::vector<std::u16string>;
  EXPECT_THAT(GetLaunchPaths(LaunchEntry(u"\\a.efi|\\b\\c.efi")),
              testing::ElementsAre(u"\\a.efi", u"\\b\\c.efi"));
  // An empty path between two bars is tried like any other; a bar at the end names none.
  EXPECT_EQ(GetLaunchPaths(LaunchEntry(u"|a||b|")), (Paths{u"", u"a", u"", u"b"}));
  EXPECT_EQ(GetLaunchPaths(LaunchEntry(u"")), Paths{});
  EXPECT_EQ(GetLaunchPaths(LaunchEntry(u"a|b", SPECIAL_FLAG_LAUNCH_FIRMWARE_FILE)), Paths{});
  // The field is full: no terminator.
  const std::u16string longest(std::size(SPECIAL_CONTROL_ENTRY{}.Paths), u'x');
  EXPECT_EQ(GetLaunchPaths(LaunchEntry(longest)), Paths{longest});
}

namespace {

// A control inside `ops`, with the conditions around it outermost first.
struct WrappedControl {
  ifr::Ops Bytes;
  CONTROL_INFO Control;
};

WrappedControl Wrap(ifr::Ops ops) {
  WrappedControl wrapped{std::move(ops)};
  std::vector<IfrOp>& conditions = wrapped.Control.Conditions;
  int depth = 0;
  for (IfrOp op(wrapped.Bytes); op; op = op.Next()) {
    if (op.Is(EFI_IFR_ACTION_OP)) {
      wrapped.Control.Opcode = op;
      break;
    }
    if (op.Is(EFI_IFR_END_OP)) --depth;
    if (op.Is(EFI_IFR_SUPPRESS_IF_OP) || op.Is(EFI_IFR_GRAY_OUT_IF_OP)) {
      conditions.resize(depth);
      conditions.push_back(op);
    }
    if (op.HasScope()) ++depth;
  }
  return wrapped;
}

}  // namespace

TEST(SpecialControls, TheSuppressIfValueIsTheFirstComparisonOfTheInnermostCondition) {
  using namespace ifr;
  const Ops action = Action({.Id = 9});
  const Ops either = Join({Equals(5, 11), Equals(6, 2), Op(EFI_IFR_OR_OP)});
  const Ops list = Op(EFI_IFR_EQ_ID_VAL_LIST_OP, EFI_QUESTION_ID{5}, uint16_t{1}, uint16_t{4});
  const struct {
    Ops Form;
    std::optional<uint16_t> Value;
  } cases[] = {
      {SuppressIf(Equals(5, 11), {action}), 11},
      {SuppressIf(Join({Equals(5, 11), Op(EFI_IFR_NOT_OP)}), {action}), 11},
      {SuppressIf(either, {action}), 11},
      {SuppressIf(Join({Boolean(false), Equals(5, 11), Op(EFI_IFR_OR_OP)}), {action}), 11},
      {SuppressIf(Join({list, Equals(5, 7), Op(EFI_IFR_AND_OP)}), {action}), 7},
      {SuppressIf(Equals(1, 3), {GrayOutIf(Equals(2, 4), {SuppressIf(either, {action})})}), 11},
      {SuppressIf(Boolean(true), {action}), std::nullopt},
      {GrayOutIf(Equals(5, 11), {action}), std::nullopt},
  };
  for (const auto& [form, value] : cases) {
    const WrappedControl wrapped = Wrap(form);
    EXPECT_EQ(GetSuppressIfValue(wrapped.Control), value) << testing::PrintToString(form);
  }
}
