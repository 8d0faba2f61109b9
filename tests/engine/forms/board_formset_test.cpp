#include "engine/data/setup_data.h"
#include "engine/forms/formsets.h"
#include "engine/forms/special_controls.h"
#include "engine/library/hii_strings.h"
#include "generated/form_ids.h"
#include "tests/engine/engine_test.h"
#include "tests/support/built_files.h"

using BoardFormset = EngineTest;

namespace {

// All that a user could notice of each control.
std::vector<std::string> DescribeTables() {
  std::vector<std::string> lines;
  ForEachControl([&](const CONTROL_INFO& control) {
    const bool is_ref = control.Type == CONTROL_TYPE_REF;
    lines.push_back(testing::PrintToString(std::tuple(
        control.PageId, gPageTable[control.PageId].ParentPageId, control.Key, control.PromptId,
        control.HelpId, int{control.Type}, control.Flags & ~CONTROL_ACCESS_MASK,
        control.Width != 0 ? control.Offset : 0, control.Width,
        control.Width != 0 ? gVariableTable[control.Variable].Name : u"", control.Conditions.size(),
        is_ref && GetConditionCompareValue(control) == kNoCompareValue ? control.TargetPageId : 0)));
  });
  return lines;
}

}  // namespace

TEST_F(BoardFormset, ItsStoredPagesAreWhatParsingItsFormsGives) {
  StartSetup();
  const auto adopted = DescribeTables();
  EXPECT_EQ(gPageTable.size(), gSetupData.Pages.size());
  EXPECT_EQ(gPageTable[1].FormId, kFormRoot);
  EXPECT_EQ(std::ranges::count_if(gPageTable[kRootPageId].Controls,
                                  [](auto* tab) { return tab->Has(CONTROL_FLAG_VALID); }),
            8);

  ++*gSetupData.Formsets.back().PackageLength;
  StartSetup();
  const auto parsed = DescribeTables();
  ASSERT_EQ(parsed.size(), adopted.size());
  for (size_t i = 0; i < parsed.size(); ++i) ASSERT_EQ(parsed[i], adopted[i]);
  EXPECT_EQ(DynamicPageCount(), 0);
}

TEST_F(BoardFormset, ANewBoardIsAtItsDefaultsAndCanSaveThem) {
  StartSetup();
  const ByteVector setup = GetCachedVariableCopy(kVariableSetup);
  ASSERT_FALSE(setup.empty());
  EXPECT_EQ(ToVector(gStdDefaultsCache[kVariableSetup]), setup);
  LoadDefaults(gStdDefaultsCache, nullptr);
  EXPECT_TRUE(SaveChanges(nullptr));
  EXPECT_THAT(notices, IsEmpty());
}

TEST_F(BoardFormset, ARepeatedRowCarriesItsOwnArgument) {
  driver.Publish({ifr::Form(1, {})});
  StartSetup();
  size_t templates = 0;
  for (const CONTROL_INFO* control : FindPageByFormsetAndForm(kSetupFormsetGuid, kFormAdvanced)->Controls) {
    const auto special = FindSpecialControl(*control);
    if (!special || special->Entry->Kind != SPECIAL_KIND_DRIVER_FORMS) continue;
    ++templates;
    EXPECT_TRUE(special->IsTemplate());
    EXPECT_EQ(ReadQuestionValueAs<uint16_t>(special->Variable), 1);
    const CONTROL_INFO row = MakeRepeatedRow(*control, 0);
    EXPECT_EQ(GetConditionCompareValue(row), 0);
    EXPECT_EQ(EvaluateControlCondition(row), CONDITION_NONE);
  }
  EXPECT_EQ(templates, 1);
}

TEST(SetupData, IsRefusedWhenARecordLiesOutsideIt) {
  const ByteVector blob = ReadBuiltFile("generated/setup_data.bin");
  EXPECT_EQ(IndexSetupData(ByteSpan(blob).first(blob.size() / 2)), EFI_VOLUME_CORRUPTED);
  EXPECT_THAT(gVariableTable, IsEmpty());
  EXPECT_EQ(LoadVariableCache(), EFI_NOT_READY);
}
