#include "engine/forms/formsets.h"
#include "engine/library/hii_strings.h"
#include "platform/support/strings.h"
#include "tests/engine/engine_test.h"

using namespace ifr;
using FormsetParser = EngineTest;

TEST_F(FormsetParser, LinksPagesByTheirLastReferenceAndBreaksCircles) {
  gDriverFormsParentPage = 1;
  driver.Publish({Form(1, {Ref(2), Ref(3)}, kPrompt), Form(2, {Ref(3), Ref(2), Ref(1)}), Form(3, {}),
                  Form(4, {}), Form(5, {Ref(6)}), Form(6, {Ref(5)})});
  StartSetup();

  const auto parent = [&](EFI_FORM_ID form) { return gPageTable[driver.Page(form).ParentPageId].FormId; };
  EXPECT_THAT((std::array{parent(2), parent(3), parent(4), parent(5), parent(6)}),
              ElementsAre(1, 2, 1, 1, 5));
  EXPECT_EQ(driver.Page(1).Controls[1]->TargetPageId, driver.Page(3).PageId);
  EXPECT_EQ(driver.Page(1).Flags, PAGE_FLAG_UNLISTED | PAGE_FLAG_DRIVER_FORM);
  EXPECT_EQ(driver.Page(1).ParentPageId, 1);
  EXPECT_EQ(driver.Page(1).TitleId, kTitle);
  EXPECT_EQ(driver.Page(2).Flags, 0);
  EXPECT_EQ(DynamicPageCount(), 1);
}

TEST_F(FormsetParser, TellsAFormsetsClassAndHelp) {
  driver.Publish({Form(1, {})});
  StartSetup();

  const auto formset = GetFormsetClassByHandle(driver.HiiHandle());
  ASSERT_TRUE(formset.has_value());
  EXPECT_EQ(formset->ClassGuid, EFI_HII_PLATFORM_SETUP_FORMSET_GUID);
  EXPECT_EQ(formset->HelpId, kHelp);
  EXPECT_FALSE(GetFormsetClassByHandle(reinterpret_cast<EFI_HII_HANDLE>(0x1234)).has_value());
}

TEST_F(FormsetParser, FormsetsThatReferToEachOtherMakeNoCircle) {
  FormsDriver other;
  driver.Publish({Form(1, {Ref(other.Guid(), 1)})});
  other.Publish({Form(1, {Ref(driver.Guid(), 1)})});
  StartSetup();

  EXPECT_EQ(driver.Page(1).Controls[0]->TargetPageId, other.Page(1).PageId);
  EXPECT_EQ(other.Page(1).Controls[0]->TargetPageId, driver.Page(1).PageId);
  EXPECT_EQ(other.Page(1).ParentPageId, driver.Page(1).PageId);
  EXPECT_EQ(driver.Page(1).ParentPageId, gDriverFormsParentPage);
}

TEST_F(FormsetParser, ReadsWidthsDefaultsAndKeys) {
  const EFI_STRING_ID greeting = driver.AddString(u"Hi");
  const auto wide_option = [](uint64_t value) { return Option(value, 0, EFI_IFR_TYPE_NUM_SIZE_16); };
  Open({OneOf({1}, {Option(4, EFI_IFR_OPTION_DEFAULT), Option(5, EFI_IFR_OPTION_DEFAULT_MFG)}),
        Numeric({2, 2}, {Default(7), Default(9, EFI_HII_DEFAULT_CLASS_MANUFACTURING)},
                EFI_IFR_TYPE_NUM_SIZE_16),
        OrderedList({3, 4}, 3, {wide_option(1), wide_option(2)}),
        String({4, 10}, 3, {Op(EFI_IFR_DEFAULT_OP, uint16_t{0}, EFI_IFR_TYPE_STRING, greeting)}),
        Checkbox({5, 1}, {Op(EFI_IFR_GUID_OP, CHECKBOX_SWITCH_GUID)}), Text(), Text()});

  EXPECT_THAT(driver.Control(1).StandardDefault, ElementsAre(4));
  EXPECT_THAT(driver.Control(1).ManufacturingDefault, ElementsAre(5));
  EXPECT_THAT(driver.Control(2).StandardDefault, ElementsAre(7, 0));
  EXPECT_THAT(driver.Control(2).ManufacturingDefault, IsEmpty());
  EXPECT_EQ(driver.Control(3).Width, 6);
  EXPECT_EQ(TextFromBytes(driver.Control(4).StandardDefault), u"Hi");
  EXPECT_EQ(driver.Control(5).Type, CONTROL_TYPE_SWITCH);
  std::vector<uint16_t> keys;
  for (const CONTROL_INFO* control : driver.Page(1).Controls) keys.push_back(control->Key);
  EXPECT_THAT(keys, ElementsAre(1, 5, 9, 13, 16, 19, 20));
}

TEST_F(FormsetParser, QuestionsWithoutStorageLeaveTheBoardsSettingsAlone) {
  const ByteVector setup = GetCachedVariableCopy(kVariableSetup);
  Open({Numeric({1, 0xFFFF, 0, kNoStore}, {Default(3)}), Numeric({2, 0, 0, 99}, {Default(4)})});
  EXPECT_EQ(Value(1), 3);
  Edit(1, 0x55);
  EXPECT_EQ(Value(1), 0x55);
  EXPECT_EQ(Value(2), 4);
  EXPECT_EQ(GetCachedVariableCopy(kVariableSetup), setup);

  EXPECT_TRUE(SaveChanges(nullptr));
  EXPECT_THAT(driver.Routed, IsEmpty());
  DiscardChanges(false);
  EXPECT_EQ(Value(1), 3);
}

TEST_F(FormsetParser, EachQuestionOfANameValueStoreHasItsOwnVariable) {
  const std::u16string long_name(60, u'n');
  const EFI_STRING_ID speed = driver.AddString(u"Speed");
  const EFI_STRING_ID label = driver.AddString(long_name);
  driver.OnExtract = [&](std::u16string_view request) {
    if (request.starts_with(u"&OFFSET=")) return std::u16string(request) + u"&VALUE=07";
    return std::u16string(request) + (request == u"&Speed" ? u"=0102" : u"=00480069");
  };
  driver.Publish({Op(EFI_IFR_VARSTORE_NAME_VALUE_OP, uint16_t{2}, driver.Guid()),
                  Form(1, {Numeric({1, speed, 0, 2}, {}, EFI_IFR_TYPE_NUM_SIZE_16),
                           String({2, label, 0, 2}, 8), Numeric({3})})});
  StartSetup();

  EXPECT_EQ(Value(1), 0x0102);
  EXPECT_EQ(TextFromBytes(ReadControlValue(driver.Control(2))), u"Hi");
  EXPECT_EQ(gVariableTable[driver.Control(2).Variable].Name, long_name);
  // The buffer store's short answer is padded.
  EXPECT_EQ(GetCachedVariableCopy(driver.Control(3).Variable), FitBytes(BytesOf(uint8_t{7}), 16));
  Edit(1, 0xAB);
  EXPECT_TRUE(SaveChanges(nullptr));
  EXPECT_THAT(driver.Routed, ElementsAre(u"&Speed=00AB&"));
}

TEST_F(FormsetParser, RefusesDamagedPackagesAndOtherClassesButKeepsTheRest) {
  const auto whole = [&] { return Formset(driver.Guid(), {Form(9, {Text()})}); };
  const size_t text_length = whole().size() - 2 * sizeof(EFI_IFR_OP_HEADER) - sizeof(EFI_IFR_TEXT) + 1;
  List refused(5, whole());
  refused[0].resize(refused[0].size() - 2);
  refused[1].resize(refused[1].size() - 7);
  refused[2][text_length] = 0;
  refused[3][text_length] = 0x7F;
  refused[4][offsetof(EFI_IFR_FORM_SET, Flags)] = 0;
  refused.push_back(Formset(driver.Guid(), {Form(9, {})}, driver.Guid()));
  refused.push_back(Formset(driver.Guid(), {Scoped(Op(EFI_IFR_FORM_MAP_OP, uint16_t{9}), {})}));
  std::deque<FormsDriver> others(refused.size());
  for (size_t i = 0; i < refused.size(); ++i) others[i].PublishRaw(refused[i]);
  Open({Text()});

  EXPECT_EQ(FindPageByFormsetAndForm(driver.Guid(), 9), nullptr);
  EXPECT_EQ(DynamicPageCount(), 1);
}

TEST_F(FormsetParser, DriverHealthIsParsedButNotListed) {
  driver.PublishRaw(Formset(driver.Guid(), {Form(1, {Text()})}, kDriverHealthFormsetGuid));
  StartSetup();
  EXPECT_EQ(driver.Page(1).Flags, PAGE_FLAG_UNLISTED);
  EXPECT_EQ(DynamicPageCount(), 0);
}

TEST_F(FormsetParser, SurvivesAnyByteOfAFormsetBeingWrong) {
  const Ops whole = Formset(
      driver.Guid(),
      {VarStore(kStore, driver.Guid(), "S", 16),
       Form(1, {OneOf({1, 0, kInteractive}, {SuppressIf(Equals(2, 1), {Option(1)}), Default(1)}),
                GrayOutIf(
                    Join({Number(1), Number(2), Op(EFI_IFR_EQUAL_OP)}),
                    {String({2, 2, kInteractive}, 4, {NoSubmitIf(Op(EFI_IFR_THIS_OP), kHelp)}), Ref(1)})})});
  for (size_t i = 0; i < whole.size(); ++i) {
    Ops damaged = whole;
    damaged[i] ^= i % 2 == 0 ? 0x83 : 0x05;
    driver.PublishRaw(damaged);
    gSendFormRequest = {{driver.HiiHandle()}};
    StartSetup();
    ForEachControl([](const CONTROL_INFO& control) {
      EvaluateControlCondition(control);
      GetQuestionOptions(control);
      ApplyPageDefaults(control, EFI_HII_DEFAULT_CLASS_STANDARD);
    });
  }
}

TEST_F(FormsetParser, StoresBeyondTheSupportedNumberAreWarnedOfAndKept) {
  static std::vector<std::u16string> warnings;
  LocateProtocol<POST_MANAGER_PROTOCOL>()->ShowInfoBox = [](auto, auto message, auto, auto) {
    warnings.push_back(message);
    return EFI_SUCCESS;
  };
  StartSetup();
  const size_t known = gVariableTable.size();
  constexpr size_t kSupported = 299;
  ASSERT_LT(known, kSupported);
  List stores;
  for (EFI_VARSTORE_ID id = 2; known + stores.size() < kSupported + 2; ++id)
    stores.push_back(VarStore(id, driver.Guid(), "Store" + std::to_string(id), 4));
  driver.Publish({Join(stores), Form(1, {})});
  StartSetup();

  // Every store is still there, and each one past the 299th was warned of.
  ASSERT_GE(gVariableTable.size(), kSupported + 2);
  EXPECT_TRUE(FindVariable(driver.Guid(), u"Store2"));
  EXPECT_TRUE(FindVariable(driver.Guid(), AsciiToUnicodeString("Store" + std::to_string(stores.size() + 1))));
  EXPECT_EQ(warnings, std::vector<std::u16string>(gVariableTable.size() - kSupported,
                                                  u"Reached KSU Maximum supported variables"));
}
