#include "engine/login.h"
#include "tests/engine/engine_test.h"

using namespace ifr;
using Conditions = EngineTest;

TEST_F(Conditions, FollowTheControllingQuestionAndNest) {
  const Ops on = Equals(1, 1);
  const Ops fails = Equals(77, 0);
  driver.Publish(
      {Form(1, {Checkbox({1}), SuppressIf(Boolean(false), {GrayOutIf(on, {Numeric({2, 1})})}),
                GrayOutIf(on, {SuppressIf(on, {Numeric({3, 1})}), Numeric({4, 1})}), SuppressIf(on, {}),
                SuppressIf(fails, {Numeric({5, 1}), GrayOutIf(on, {Numeric({6, 1})})})}),
       SuppressIf(on, {Form(2, {Numeric({7, 1})}), Form(3, {Numeric({8, 1})})})});
  StartSetup();
  const auto states = [&] {
    return std::array{State(2), State(3), State(4), State(5), State(6), State(7), State(8)};
  };
  EXPECT_THAT(states(), testing::Each(CONDITION_NONE));

  Edit(1, 1);
  EXPECT_THAT(states(),
              ElementsAre(CONDITION_GRAYED_OUT, CONDITION_SUPPRESSED, CONDITION_GRAYED_OUT, CONDITION_NONE,
                          CONDITION_GRAYED_OUT, CONDITION_SUPPRESSED, CONDITION_SUPPRESSED));
}

TEST_F(Conditions, AnAccessLevelOverridesThem) {
  Open({SuppressIf(Boolean(true), {Numeric({1})})});
  driver.Control(1).Flags |= CONTROL_ACCESS_GRAYED_FOR_USER;
  gSystemAccessLevel = ACCESS_LEVEL_USER;
  EXPECT_EQ(State(1), CONDITION_GRAYED_OUT);
  gSystemAccessLevel = ACCESS_LEVEL_ADMINISTRATOR;
  EXPECT_EQ(State(1), CONDITION_NONE);
}

TEST_F(Conditions, HideSingleOptions) {
  Open({OneOf({1}, {Option(1), SuppressIf(Equals(2, 1), {Option(2)}), Option(3)}), Checkbox({2, 1})});
  EXPECT_EQ(GetQuestionOptions(driver.Control(1)).Options.size(), 3);
  Edit(2, 1);
  EXPECT_THAT(GetQuestionOptions(driver.Control(1)).Options,
              ElementsAre(QuestionOption{kPrompt, 1}, QuestionOption{kPrompt, 3}));
}

TEST_F(Conditions, AFailedCheckIsShownAndStopsTheSave) {
  const Ops too_high = Join({Op(EFI_IFR_THIS_OP), Number(9), Op(EFI_IFR_GREATER_THAN_OP)});
  const Ops too_short =
      Join({Op(EFI_IFR_THIS_OP), Op(EFI_IFR_LENGTH_OP), Number(2), Op(EFI_IFR_LESS_THAN_OP)});
  Open({Numeric({1}, {NoSubmitIf(too_high, driver.AddString(u"Too high")), NoSubmitIf(too_high, kHelp)}),
        String({2, 2}, 4, {InconsistentIf(too_short, driver.AddString(u"Too short"))})});
  EXPECT_FALSE(CheckInconsistentConditions(driver.Page(1)));
  Edit(1, 10);
  Edit(2, u'x');
  host::VariableWrites().clear();

  EXPECT_FALSE(SaveChanges(nullptr));
  EXPECT_TRUE(CheckInconsistentConditions(driver.Page(1)));
  EXPECT_THAT(notices, ElementsAre(u"Submit error: Too high", u"Inconsistency error: Too short"));
  EXPECT_THAT(driver.Routed, IsEmpty());
  EXPECT_THAT(host::VariableWrites(), IsEmpty());
}

TEST_F(Conditions, AFormMapQuestionReadsThroughItsExpression) {
  const Ops get = Op(EFI_IFR_GET_OP, kStore, uint16_t{5}, EFI_IFR_TYPE_NUM_SIZE_8);
  const Ops mapped =
      Scoped(get, {Scoped(Op(EFI_IFR_MAP_OP), {Number(1), Number(10), Number(2), Number(20)})});
  const Ops copy =
      Scoped(Op(EFI_IFR_THIS_OP), {Op(EFI_IFR_SET_OP, kStore, uint16_t{6}, EFI_IFR_TYPE_NUM_SIZE_8)});
  driver.Storage[5] = 2;
  driver.Publish(
      {Scoped(Op(EFI_IFR_FORM_MAP_OP, uint16_t{1}, kTitle, "3BD2F4EC-E524-46E4-A9D8-510117425562"_guid),
              {Numeric({1}, {Op(EFI_IFR_READ_OP), mapped, Op(EFI_IFR_WRITE_OP), copy}), Numeric({2, 6})})});
  StartSetup();
  State(1);
  EXPECT_EQ(Value(1), 20);
  EXPECT_EQ(Value(2), 20);
}
