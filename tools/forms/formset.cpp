#include "tools/forms/formset.h"

namespace tools {
namespace {

struct QuestionKeyword {
  std::string_view Name;
  CONTROL_TYPE Type;
};
constexpr QuestionKeyword kQuestionKeywords[] = {
    {"choice", CONTROL_TYPE_ONE_OF},     {"checkbox", CONTROL_TYPE_CHECKBOX},
    {"switch", CONTROL_TYPE_SWITCH},     {"number", CONTROL_TYPE_NUMERIC},
    {"string", CONTROL_TYPE_STRING},     {"password", CONTROL_TYPE_PASSWORD},
    {"list", CONTROL_TYPE_ORDERED_LIST}, {"time", CONTROL_TYPE_TIME},
};

bool FitsField(CONTROL_TYPE type, const FieldRef& value) {
  const Field& field = *value.Declaration;
  const bool single = value.Size == field.ElementSize;
  switch (type) {
    case CONTROL_TYPE_ONE_OF:
      return single && field.Options != nullptr;
    case CONTROL_TYPE_ORDERED_LIST:
      return !single && field.Options != nullptr;
    case CONTROL_TYPE_STRING:
    case CONTROL_TYPE_PASSWORD:
      return !single && field.CppType == "char16_t";
    case CONTROL_TYPE_TIME:
      return value.Size == sizeof(EFI_HII_TIME);
    case CONTROL_TYPE_NUMERIC:
      return single;
    default:
      return value.Size == sizeof(BOOLEAN);
  }
}

// The widest limits that the field allows: of a number, or of the length of a text.
void SetWidestLimits(Statement& question) {
  const FieldRef& value = *question.Value;
  if (question.Type == CONTROL_TYPE_NUMERIC) {
    question.Maximum = LargestValue(value.Size);
  } else if (question.Type == CONTROL_TYPE_STRING || question.Type == CONTROL_TYPE_PASSWORD) {
    question.Maximum = value.Size / sizeof(char16_t);
  } else if (question.Type == CONTROL_TYPE_CHECKBOX || question.Type == CONTROL_TYPE_SWITCH) {
    question.Maximum = 1;
  }
}

void CheckDefaults(const Statement& question) {
  const FieldRef& value = *question.Value;
  if (question.Maximum == 0 || value.Size != value.Declaration->ElementSize) return;
  for (const ByteSpan image :
       {ByteSpan(value.Owner->Layout.Standard), ByteSpan(value.Owner->Layout.FailSafe)}) {
    if (value.ValueIn(image) < question.Minimum || value.ValueIn(image) > question.Maximum)
      Fail(question.Where, "the default of " + value.Path + " is out of range");
  }
}

// Whether choosing a row whose condition tests the variable boots, launches or runs a board action.
bool StartsSomething(const Variable& variable) {
  constexpr SPECIAL_CONTROL_KIND kKinds[] = {SPECIAL_KIND_NONE, SPECIAL_KIND_BOOT_OPTION,
                                             SPECIAL_KIND_BOARD_ACTION};
  return variable.Special && std::ranges::count(kKinds, variable.Special->Kind) != 0;
}

class FormsetReader {
 public:
  FormsetReader(const Storage& storage, const StringTable& strings) : storage_(storage), strings_(strings) {}

  Formset Read(std::span<const SourceNode> blocks) {
    // Forms are named first, because a goto may lead to a later one.
    for (const SourceNode& block : blocks) Declare(block);
    if (formset_.Title == 0 || formset_.Forms.empty()) Fail("forms", "a formset and a form are needed");
    for (const SourceNode& block : blocks) {
      if (block.Words.front() != "form") continue;
      form_ = &FindByName(block.Where, formset_.Forms, block.Words[1], "form");
      form_->Statements = ReadStatements(block);
    }
    return std::move(formset_);
  }

 private:
  EFI_STRING_ID TextId(WordReader& words) const { return strings_.Id(words.Where(), words.Word()); }
  FieldRef ReadField(WordReader& words) const { return storage_.Resolve(words.Where(), words.Word()); }

  void Declare(const SourceNode& block) {
    WordReader words(block);
    if (words.Accept("formset")) {
      formset_.Identity = {words.Guid(), static_cast<uint16_t>(words.Number(UINT16_MAX)),
                           static_cast<uint16_t>(words.Number(UINT16_MAX))};
      const std::string title = words.Word();
      formset_.Title = strings_.Id(block.Where, title);
      formset_.Help = strings_.Id(block.Where, title + "_HELP");
    } else if (words.Accept("form")) {
      Form form{words.Word(), static_cast<EFI_FORM_ID>(words.Number(UINT16_MAX)), words.Word(), {}};
      CheckNameIsNew(block.Where, formset_.Forms, form.Name);
      const auto twin = std::ranges::find(formset_.Forms, form.Id, &Form::Id);
      if (twin != formset_.Forms.end()) Fail(block.Where, form.Name + " has the id of " + twin->Name);
      formset_.Forms.push_back(std::move(form));
    }
    words.ExpectEnd();
  }

  std::vector<Statement> ReadStatements(const SourceNode& parent) {
    std::vector<Statement> statements;
    for (const SourceNode& line : parent.Children) {
      WordReader words(line);
      std::optional<Condition> guard = ReadGuard(words);
      statements.push_back(guard ? Statement{.Guard = std::move(guard), .Guarded = ReadStatements(line)}
                                 : ReadStatement(words));
      words.ExpectEnd();
      if (!statements.back().Guard) ReadChecks(statements.back(), line);
    }
    return statements;
  }

  std::optional<Condition> ReadGuard(WordReader& words) const {
    if (words.Accept("hide-if")) return ReadCondition(words, EFI_IFR_SUPPRESS_IF_OP);
    if (words.Accept("grey-if")) return ReadCondition(words, EFI_IFR_GRAY_OUT_IF_OP);
    if (words.Accept("repeat"))
      return SpecialCondition(words.Where(), ReadField(words), kRepeatedRowTemplate);
    return std::nullopt;
  }

  static Condition SpecialCondition(const std::string& where, const FieldRef& field, uint16_t argument) {
    return {where, EFI_IFR_SUPPRESS_IF_OP, {{field, {argument}}}};
  }

  Condition ReadCondition(WordReader& words, uint8_t opcode) const {
    Condition condition{words.Where(), opcode};
    if (words.Accept("true")) return condition;
    condition.Comparisons.push_back(ReadComparison(words));
    const bool all = words.Accept("and");
    if (!all && !words.Accept("or")) return condition;
    condition.Joiner = all ? EFI_IFR_AND_OP : EFI_IFR_OR_OP;
    do {
      condition.Comparisons.push_back(ReadComparison(words));
    } while (words.Accept(all ? "and" : "or"));
    return condition;
  }

  Comparison ReadComparison(WordReader& words) const {
    Comparison comparison{ReadField(words)};
    if (StartsSomething(*comparison.Left.Owner))
      Fail(words.Where(), "a goto under a test of " + comparison.Left.Path + " would run a command instead");
    if (words.Accept(">")) {
      comparison.Right = ReadField(words);
      return comparison;
    }
    comparison.Negated = words.Accept("!=");
    if (!comparison.Negated && !words.Accept("==")) Fail(words.Where(), "expected ==, != or >");
    do {
      comparison.Values.push_back(ParseFieldValue(words.Where(), *comparison.Left.Declaration, words.Word()));
    } while (words.Accept("|"));
    return comparison;
  }

  void ReadChecks(Statement& question, const SourceNode& line) const {
    for (const SourceNode& child : line.Children) {
      WordReader words(child);
      const bool no_submit = words.Accept("no-submit-if");
      if (!question.Value || (!no_submit && !words.Accept("inconsistent-if")))
        Fail(child.Where, "only a question's checks may be indented below it");
      Condition check =
          ReadCondition(words, no_submit ? EFI_IFR_NO_SUBMIT_IF_OP : EFI_IFR_INCONSISTENT_IF_OP);
      check.Message = TextId(words);
      words.ExpectEnd();
      question.Checks.push_back(std::move(check));
    }
  }

  Statement ReadStatement(WordReader& words) {
    const std::string keyword = words.Word();
    if (keyword == "heading") return {words.Where(), CONTROL_TYPE_SUBTITLE, TextId(words)};
    if (keyword == "text")
      return {words.Where(), CONTROL_TYPE_TEXT, TextId(words), 0,
              words.AtEnd() ? EFI_STRING_ID{} : TextId(words)};
    if (keyword == "goto") return ReadGoto(words);
    if (keyword == "command") return ReadCommand(words);
    if (keyword == "value") return ReadHiddenValue(words);
    if (keyword == "action") return ReadAction(words);
    if (keyword == "clock-date") return Described(words, NewQuestion(words, CONTROL_TYPE_DATE), words.Word());
    if (keyword == "clock-time") return Described(words, NewQuestion(words, CONTROL_TYPE_TIME), words.Word());
    if (keyword == "reset-button")
      return Described(words, {words.Where(), CONTROL_TYPE_RESET_BUTTON}, words.Word());

    Statement question =
        NewStoredQuestion(words, FindByName(words.Where(), kQuestionKeywords, keyword, "statement").Type);
    question = Described(words, std::move(question), words.Word());
    CheckDefaults(question);
    return question;
  }

  Statement NewQuestion(const WordReader& words, CONTROL_TYPE type) {
    return {.Where = words.Where(), .Type = type, .QuestionId = ++last_question_};
  }

  Statement NewStoredQuestion(WordReader& words, CONTROL_TYPE type) {
    Statement question = NewQuestion(words, type);
    const FieldRef& value = question.Value.emplace(ReadField(words));
    if (!value.Owner->Index)
      Fail(words.Where(), value.Owner->Name + " has no index, so setup does not cache it");
    if (!FitsField(type, value)) Fail(words.Where(), value.Path + " does not suit this kind of question");
    if (!formset_.Questions.emplace(value.Path, question.QuestionId).second)
      Fail(words.Where(), value.Path + " has a question already");
    std::ranges::copy_if(value.Path, std::back_inserter(question.Name),
                         [](char c) { return std::isalnum(c); });
    question.KeepsValue = type == CONTROL_TYPE_PASSWORD;
    SetWidestLimits(question);
    return question;
  }

  Statement ReadHiddenValue(WordReader& words) {
    Statement question = NewStoredQuestion(words, CONTROL_TYPE_NUMERIC);
    question.KeepsValue = !words.Accept("with-default");
    return question;
  }

  Statement ReadAction(WordReader& words) {
    Statement action = NewQuestion(words, CONTROL_TYPE_ACTION);
    action.Name = words.Word();
    AddCallback(action);
    return words.AtEnd() ? action : Described(words, action, words.Word());
  }

  Statement ReadGoto(WordReader& words) {
    Statement link = NewQuestion(words, CONTROL_TYPE_REF);
    const Form& target = FindByName(words.Where(), formset_.Forms, words.Word(), "form");
    link.TargetForm = target.Name;
    if (words.Accept("unlabelled")) return link;
    return Described(words, link, words.Accept("as") ? words.Word() : target.TitleKey);
  }

  // A goto that leads nowhere, under a condition that tells the setup driver what to do instead.
  Statement ReadCommand(WordReader& words) {
    const FieldRef field = ReadField(words);
    if (!field.Owner->Special) Fail(words.Where(), field.Owner->Name + " is not a special variable");
    const uint64_t argument = ParseFieldValue(words.Where(), *field.Declaration, words.Word());
    Statement link = NewQuestion(words, CONTROL_TYPE_REF);
    link.TargetForm = form_->Name;
    return {.Guard = SpecialCondition(words.Where(), field, argument),
            .Guarded = {Described(words, link, words.Word())}};
  }

  void AddCallback(Statement& question) {
    question.QuestionFlags |= EFI_IFR_FLAG_CALLBACK;
    if (question.Name.empty() || !formset_.Callbacks.emplace(question.Name, question.QuestionId).second)
      Fail(question.Where, "a question with a callback needs a name of its own");
  }

  // Adds the prompt, the help and whatever the rest of the line says.
  Statement Described(WordReader& words, Statement statement, const std::string& prompt_key) {
    statement.Prompt = strings_.Id(words.Where(), prompt_key);
    while (!words.AtEnd()) ReadModifier(words, statement);
    if (statement.Help == 0 && (statement.QuestionFlags & EFI_IFR_FLAG_READ_ONLY) == 0)
      statement.Help = strings_.Id(words.Where(), prompt_key + "_HELP");
    return statement;
  }

  void ReadModifier(WordReader& words, Statement& statement) {
    if (words.Accept("help")) {
      statement.Help = TextId(words);
    } else if (words.Accept("reset")) {
      statement.QuestionFlags |= EFI_IFR_FLAG_RESET_REQUIRED;
    } else if (words.Accept("callback")) {
      AddCallback(statement);
    } else if (words.Accept("read-only")) {
      statement.QuestionFlags |= EFI_IFR_FLAG_READ_ONLY;
      statement.KeepsValue = true;
    } else if (words.Accept("range")) {
      statement.Minimum = words.Number(statement.Maximum);
      statement.Maximum = words.Number(statement.Maximum);
    } else if (words.Accept("step")) {
      statement.Step = words.Number(statement.Maximum);
    } else if (words.Accept("shortest")) {
      statement.Minimum = words.Number(statement.Maximum);
    } else if (words.Accept("hex")) {
      statement.Hexadecimal = true;
    } else {
      words.ExpectEnd();
    }
  }

  const Storage& storage_;
  const StringTable& strings_;
  Formset formset_;
  Form* form_ = nullptr;
  EFI_QUESTION_ID last_question_ = 0;
};

}  // namespace

Formset ReadFormset(std::span<const SourceNode> blocks, const Storage& storage, const StringTable& strings) {
  return FormsetReader(storage, strings).Read(blocks);
}

}  // namespace tools
