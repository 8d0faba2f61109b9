// Other drivers' forms and configuration strings.
#include "engine/browser/form_browser.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/conditions.h"
#include "engine/forms/dynamic_formsets.h"
#include "engine/forms/form_changes.h"
#include "engine/forms/question_values.h"
#include "engine/forms/special_controls.h"
#include "engine/forms/table_build.h"
#include "engine/library/languages.h"
#include "engine/variables/config_strings.h"
#include "engine/variables/defaults.h"
#include "engine/variables/driver_call.h"
#include "platform/support/config_hex.h"
#include "platform/support/strings.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/host/variables.h"
#include "tests/support/forms_driver.h"
#include "tests/support/reference_board.h"

using namespace ifr;

namespace {

// One for each machine that a target is prepared on.
std::unique_ptr<FormsDriver> gDriver;

// Form builders in this section read gDriver->Guid(), so both Prepare functions call this before
// they build a single opcode.
void PrepareEngine() {
  RegisterDriverStrings();
  gLanguages = {{kDefaultLanguage}};
  gDriver = std::make_unique<FormsDriver>();
  // The predicate holds for every name, so no variable write succeeds and what one input makes the
  // engine save cannot reach the next one through the variable store.
  host::FailVariableWrites([](std::u16string_view) { return true; });
}

// Two forms that lead to each other, form 2 inside a gray-out that depends on question 1. Question
// ids 1 to 8 are unique across both, because conditions name questions by id alone.
Ops EveryKindOfQuestion() {
  // Expressions are postfix: the question's own value, then 9, then the comparison. A value of 10
  // gives true and 9 gives false.
  const Ops too_high = Join({Op(EFI_IFR_THIS_OP), Number(9), Op(EFI_IFR_GREATER_THAN_OP)});
  // A default whose value is an expression has the type OTHER and carries the expression in a
  // nested VALUE scope. Its default id 0 is the standard class, the one that RunForms applies.
  const Ops computed = Scoped(Op(EFI_IFR_DEFAULT_OP, uint16_t{0}, EFI_IFR_TYPE_OTHER),
                              {Scoped(Op(EFI_IFR_VALUE_OP), {too_high})});
  return Join(
      {Form(1, {Subtitle(), Text(), Checkbox({1, 0, kInteractive}), Ref(2), Ref(gDriver->Guid(), 2),
                OneOf({2, 1}, {Option(1, EFI_IFR_OPTION_DEFAULT), SuppressIf(Equals(1, 1), {Option(2)})}),
                Numeric({3, 2, kInteractive}, {Default(4), computed, NoSubmitIf(too_high, kHelp)})}),
       GrayOutIf(Equals(1, 0), {Form(2, {String({4, 4, kInteractive}, 3, {InconsistentIf(too_high, kHelp)}),
                                         Password({5, 10, kInteractive}, 2), Date({6, 0, 0, kNoStore}),
                                         OrderedList({7, 0, kInteractive}, 2, {Option(1), Option(2)}),
                                         Action({8, 0, kInteractive, kNoStore}), Ref(1)})})});
}

// Each condition suppresses one text of its own, so the five expressions are evaluated
// independently of each other.
Ops Expressions() {
  const Ops text = StringRef(kPrompt);
  // Operands come before their operator. By the UEFI rules the first entry looks for the prompt in
  // itself from index 0, finds it at 0 and divides that by 2. The last one compares rule 1, which
  // yields 5, with the value of question 1, so it is true only while that question holds 5.
  const List conditions = {
      Join({text, text, Number(0), Op(EFI_IFR_FIND_OP, uint8_t{1}), Number(2), Op(EFI_IFR_DIVIDE_OP)}),
      Join({text, Number(1), Number(3), Op(EFI_IFR_MID_OP), text, Op(EFI_IFR_CATENATE_OP),
            Op(EFI_IFR_TO_UINT_OP)}),
      Join({text, text, Number(1), Op(EFI_IFR_TOKEN_OP), text, Op(EFI_IFR_MATCH_OP)}),
      Join({text, text, Number(0), Op(EFI_IFR_SPAN_OP, uint8_t{0}), Op(EFI_IFR_TO_STRING_OP, uint8_t{2})}),
      Join({Op(EFI_IFR_RULE_REF_OP, uint8_t{1}), Number(1), Op(EFI_IFR_QUESTION_REF2_OP),
            Op(EFI_IFR_EQUAL_OP)})};
  // Question 1 and rule 1 must exist for the last condition, which refers to both by number.
  List statements = {Numeric({1}), Scoped(Op(EFI_IFR_RULE_OP, uint8_t{1}), {Number(5)})};
  for (const Ops& condition : conditions) statements.push_back(SuppressIf(condition, {Text()}));
  return Form(1, statements);
}

Ops OtherStoresAndAFormMap() {
  // The read expression takes one byte at offset 5 of the store and maps it: a stored 0 becomes
  // 10.
  const Ops get = Op(EFI_IFR_GET_OP, kStore, uint16_t{5}, EFI_IFR_TYPE_NUM_SIZE_8);
  const Ops mapped = Scoped(get, {Scoped(Op(EFI_IFR_MAP_OP), {Number(0), Number(10)})});
  // The write expression puts the question's value at offset 6, not at 5 where the read looks, so
  // a value written is not the one read back.
  const Ops copy =
      Scoped(Op(EFI_IFR_THIS_OP), {Op(EFI_IFR_SET_OP, kStore, uint16_t{6}, EFI_IFR_TYPE_NUM_SIZE_8)});
  return Join(
      {EfiVarStore(2, gDriver->Guid(), "Kept", 4),
       Op(EFI_IFR_VARSTORE_NAME_VALUE_OP, uint16_t{3}, gDriver->Guid()),
       Scoped(Op(EFI_IFR_FORM_MAP_OP, uint16_t{1}, kTitle, "3BD2F4EC-E524-46E4-A9D8-510117425562"_guid),
              {Numeric({1}, {Op(EFI_IFR_READ_OP), mapped, Op(EFI_IFR_WRITE_OP), copy}), Numeric({2, 0, 0, 2}),
               Numeric({3, kPrompt, 0, 3}, {Op(EFI_IFR_REFRESH_ID_OP, gDriver->Guid())})})});
}

Inputs PrepareForms() {
  PrepareEngine();
  gDriver->OnCallback = [](const FormsDriver::Call&) { return EFI_SUCCESS; };
  Inputs seeds;
  // Each form set declares this store ahead of its forms, since their questions refer to it by
  // kStore. Its size is that of the driver's storage, so the two agree on which offsets exist.
  const Ops store = VarStore(kStore, gDriver->Guid(), "Fixture", gDriver->Storage.size());
  for (const Ops& forms : {EveryKindOfQuestion(), Expressions(), OtherStoresAndAFormMap()}) {
    seeds.push_back(Formset(gDriver->Guid(), {store, forms}));
  }
  return seeds;
}

// ForEachControl hands every control here, whatever its kind, so each of these calls also meets
// controls that are no questions or have no options or conditions.
void UseControl(const CONTROL_INFO& control) {
  EvaluateControlCondition(control);
  GetQuestionOptions(control);
  GetConditionCompareValue(control);
  RefreshControlValue(control);
  // The old value has to be saved before the write of 1, or the callback below would find the new
  // value in its place.
  SaveCallbackOldValue(&control);
  WriteControlNumber(control, 1);
  CallQuestionCallback(control, REASON_CHANGING);
}

// Follows the parents up to the root. A way without repetition visits each page at most once, so
// with three pages a walk that is still below the root after three steps has met some page twice.
// The at() also checks each parent id against the table.
void RequireWayUp(const PAGE_INFO* page) {
  for (size_t steps = 0; page->PageId != kRootPageId; ++steps, page = &gPageTable.at(page->ParentPageId)) {
    Require(steps < gPageTable.size(), "the parents of a page form a circle");
  }
}

void RunForms(ByteSpan input) {
  gDriver->PublishRaw(ToVector(input));
  BuildSetupTables();
  LoadVariableCache();
  // The second time as a replacement while setup runs.
  gDriver->PublishRaw(ToVector(input));
  // Handles the second publication before the controls are walked, so that the loops below work on
  // the tables as the replacement left them.
  ProcessPackageNotifications();
  ForEachControl(UseControl);
  for (const PAGE_INFO& page : gPageTable) {
    RequireWayUp(&page);
    // A page without controls gives null here and gets no defaults.
    if (const CONTROL_INFO* first = GetPageControl(page.PageId, 0))
      ApplyPageDefaults(*first, EFI_HII_DEFAULT_CLASS_STANDARD);
  }
  // Runs after the writes and defaults above, so that there are changes to apply. Writes to
  // variables fail here, so this also takes the path where saving does not succeed.
  ApplyFormChanges(kRootPageId + 1);
  DiscardFormChanges(kRootPageId + 1);
  FreeSetupTables();
  gDriver->Withdraw();
  // The driver outlives the input, so its records are emptied lest they grow from run to run.
  gDriver->Routed.clear();
  gDriver->Actions.clear();
}

// Unlike the forms target, this one builds the tables once, and all runs share them. Question 1
// lies in a store addressed by offset, questions 2 and 3 in one addressed by name.
Inputs PrepareConfigStrings() {
  PrepareEngine();
  gDriver->Publish({Op(EFI_IFR_VARSTORE_NAME_VALUE_OP, uint16_t{2}, gDriver->Guid()),
                    Form(1, {Numeric({1}), Numeric({2, kTitle, 0, 2}), String({3, kPrompt, 0, 2}, 8)})});
  BuildSetupTables();
  LoadVariableCache();
  Inputs seeds;
  // Offsets and widths are hexadecimal: the first seed announces 16 bytes but gives two, and the
  // second ends with one byte for a width of two.
  for (const std::string_view seed :
       {"&OFFSET=0&WIDTH=10&VALUE=0102", "OFFSET=4&WIDTH=1&VALUE=AA&OFFSET=0001&WIDTH=2&VALUE=bb",
        "&Fixture Forms=7F&Fixture prompt=00480069&"}) {
    seeds.push_back(ToVector(BytesOfElements(seed)));
  }
  return seeds;
}

// As a driver's answer, and as what it hands to the browser.
void RunConfigStrings(ByteSpan input) {
  std::u16string text = AsciiToUnicodeString(AsciiFromBytes(input));
  gDriver->OnExtract = [&](std::u16string_view) { return text; };
  for (const EFI_QUESTION_ID id : {1, 2, 3}) {
    const CONTROL_INFO& question = gDriver->Control(id);
    const auto value = ExtractVariableConfig(question.Variable, 0, question.Width);
    // No value at all is a fair result for an answer that cannot be used, but a value must fill
    // the question exactly.
    Require(!value || value->size() == question.Width, "a value has not the width asked for");
  }
  StripConfigValues(text);
  const VariableIndex store = gDriver->Control(1).Variable;
  // Lives to the end of the function, so the browser is called as from within a call to this
  // driver.
  const DriverCall call(gDriver->HiiHandle(), store);
  size_t size = 0;
  gFormBrowser2.BrowserCallback(&gFormBrowser2, &size, text.data(), false, nullptr, nullptr);
  // Puts the driver's own storage back into the cache, so that values from this input do not carry
  // over to the next.
  ReplaceCachedVariable(store, gDriver->Storage);
}

const FuzzTargetRegistration kForms("forms", PrepareForms, RunForms);
const FuzzTargetRegistration kConfigStrings("config_strings", PrepareConfigStrings, RunConfigStrings);

}  // namespace
