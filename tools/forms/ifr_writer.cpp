#include "tools/forms/ifr_writer.h"

#include <bit>

#include "tools/common/hii_packages.h"

namespace tools {
namespace {

constexpr EFI_GUID kPlatformSetupClass = "93039971-8545-4B04-B45E-32EB8326040E"_guid;

// The GUID opcodes that give a formset's class and subclass.
constexpr EFI_GUID kExtendedOpcodeGuid = "0F0B1735-87A0-4193-B266-538C38AF48CE"_guid;
constexpr uint8_t kExtendedClass = 3;
constexpr uint8_t kExtendedSubclass = 4;

constexpr uint8_t kScopeBit = 0x80;

enum class Scope { None, Opens };

// The same code serves as a value type and as a numeric question's size flag.
uint8_t SizeCode(size_t width) {
  return static_cast<uint8_t>(std::countr_zero(width));
}

ByteWriter& WriteNumber(ByteWriter& writer, uint64_t value, size_t width) {
  return writer.Bytes(BytesOf(value).first(width));
}

uint64_t StandardDefault(const FieldRef& value) {
  return value.ValueIn(value.Owner->Layout.Standard);
}

uint64_t FailSafeDefault(const FieldRef& value) {
  return value.ValueIn(value.Owner->Layout.FailSafe);
}

ByteWriter QuestionHeader(const Statement& question) {
  EFI_IFR_QUESTION_HEADER header{
      {question.Prompt, question.Help}, question.QuestionId, 0, UINT16_MAX, question.QuestionFlags};
  if (question.Value) {
    header.VarStoreId = question.Value->Owner->StoreId;
    header.VarStoreInfo = question.Value->Offset;
  }
  return std::move(ByteWriter().Write(header));
}

// The flags, minimum, maximum and step of a numeric or one-of question.
ByteWriter& WriteLimits(ByteWriter& body, const Statement& question) {
  const size_t width = question.Value->Size;
  uint64_t maximum = question.Maximum;
  if (question.Type == CONTROL_TYPE_ONE_OF)
    maximum = std::ranges::max(question.Value->Declaration->Options->Options, {}, &Option::Value).Value;
  body.Write<uint8_t>(SizeCode(width) |
                      (question.Hexadecimal ? EFI_IFR_DISPLAY_UINT_HEX : EFI_IFR_DISPLAY_UINT_DEC));
  for (const uint64_t limit : {question.Minimum, maximum, question.Step}) WriteNumber(body, limit, width);
  return body;
}

uint8_t CheckboxFlags(const FieldRef& value) {
  return (StandardDefault(value) != 0 ? EFI_IFR_CHECKBOX_DEFAULT : 0) |
         (FailSafeDefault(value) != 0 ? EFI_IFR_CHECKBOX_DEFAULT_MFG : 0);
}

class IfrWriter {
 public:
  IfrWriter(const Formset& formset, const StringTable& strings) : formset_(formset), strings_(strings) {}

  FormsPackage Write(const Storage& storage) {
    constexpr uint8_t kClassCount = 1;
    const FORMSET_GUID_ENTRY& identity = formset_.Identity;
    Op(EFI_IFR_FORM_SET_OP,
       ByteWriter()
           .Write(identity.Guid)
           .Write(formset_.Title)
           .Write(formset_.Help)
           .Write(kClassCount)
           .Write(kPlatformSetupClass),
       Scope::Opens);
    Op(EFI_IFR_GUID_OP, ByteWriter().Write(kExtendedOpcodeGuid).Write(kExtendedClass).Write(identity.Class));
    Op(EFI_IFR_GUID_OP,
       ByteWriter().Write(kExtendedOpcodeGuid).Write(kExtendedSubclass).Write(identity.Subclass));
    for (const EFI_DEFAULT_ID id : {EFI_HII_DEFAULT_CLASS_STANDARD, EFI_HII_DEFAULT_CLASS_MANUFACTURING})
      Op(EFI_IFR_DEFAULTSTORE_OP, ByteWriter().Write(EFI_STRING_ID{}).Write(id));
    for (const Variable& variable : storage.Variables()) {
      if (variable.Index) WriteStore(variable);
    }
    for (const Form& form : formset_.Forms) WriteForm(form);
    Op(EFI_IFR_END_OP);
    return {HiiPackage(EFI_HII_PACKAGE_FORMS, opcodes_.View()), std::move(controls_)};
  }

 private:
  size_t Offset() const { return sizeof(EFI_HII_PACKAGE_HEADER) + opcodes_.Size(); }

  void Op(uint8_t opcode, const ByteWriter& body = {}, Scope scope = Scope::None) {
    const size_t length = sizeof(EFI_IFR_OP_HEADER) + body.Size();
    if (length >= kScopeBit) Fail("forms", "an opcode is too long");
    opcodes_.Write(opcode)
        .Write<uint8_t>(length | (scope == Scope::Opens ? kScopeBit : 0))
        .Bytes(body.View());
    ++number_in_form_;
  }

  void WriteStore(const Variable& variable) {
    const auto size = static_cast<uint16_t>(variable.Layout.Size());
    ByteWriter body;
    if (variable.BufferStore) {
      body.Write(variable.Guid).Write(variable.StoreId);
    } else {
      body.Write(variable.StoreId).Write(variable.Guid).Write(variable.Attributes);
    }
    Op(variable.BufferStore ? EFI_IFR_VARSTORE_OP : EFI_IFR_VARSTORE_EFI_OP,
       body.Write(size).AsciiString(variable.StoredName));
  }

  void WriteForm(const Form& form) {
    controls_.emplace_back();
    number_in_form_ = 0;
    Op(EFI_IFR_FORM_OP, ByteWriter().Write(form.Id).Write(strings_.Id(form.Name, form.TitleKey)),
       Scope::Opens);
    WriteStatements(form.Statements, 0);
    Op(EFI_IFR_END_OP);
  }

  void WriteStatements(const std::vector<Statement>& statements, size_t outermost_condition) {
    for (const Statement& statement : statements) {
      if (!statement.Guard) {
        controls_.back().push_back(
            {&statement, statement.Type, number_in_form_, Offset(), outermost_condition});
        WriteControl(statement);
        continue;
      }
      const size_t condition = outermost_condition != 0 ? outermost_condition : Offset();
      OpenCondition(*statement.Guard, {});
      WriteStatements(statement.Guarded, condition);
      Op(EFI_IFR_END_OP);
    }
  }

  EFI_QUESTION_ID QuestionOf(const std::string& where, const FieldRef& field) const {
    const auto found = formset_.Questions.find(field.Path);
    if (found == formset_.Questions.end())
      Fail(where, field.Path + " needs a question, or a \"value\" line, for a condition to read it");
    return found->second;
  }

  void OpenCondition(const Condition& condition, const ByteWriter& body) {
    Op(condition.Opcode, body, Scope::Opens);
    if (condition.Comparisons.empty()) Op(EFI_IFR_TRUE_OP);
    for (const Comparison& comparison : condition.Comparisons) {
      WriteComparison(condition.Where, comparison);
      if (&comparison != &condition.Comparisons.front()) Op(condition.Joiner);
    }
  }

  void WriteComparison(const std::string& where, const Comparison& comparison) {
    ByteWriter left;
    left.Write(QuestionOf(where, comparison.Left));
    const std::vector<uint16_t>& values = comparison.Values;
    if (comparison.Right) {
      Op(EFI_IFR_QUESTION_REF1_OP, left);
      Op(EFI_IFR_QUESTION_REF1_OP, ByteWriter().Write(QuestionOf(where, *comparison.Right)));
      Op(EFI_IFR_GREATER_THAN_OP);
    } else if (values.size() == 1) {
      Op(EFI_IFR_EQ_ID_VAL_OP, left.Write(values.front()));
    } else {
      Op(EFI_IFR_EQ_ID_VAL_LIST_OP, left.Write<uint16_t>(values.size()).Bytes(BytesOfElements(values)));
    }
    if (comparison.Negated) Op(EFI_IFR_NOT_OP);
  }

  void WriteControl(const Statement& statement) {
    ByteWriter texts;
    texts.Write(statement.Prompt).Write(statement.Help);
    switch (statement.Type) {
      case CONTROL_TYPE_SUBTITLE:
        return Op(EFI_IFR_SUBTITLE_OP, texts.Write(uint8_t{}));
      case CONTROL_TYPE_TEXT:
        return Op(EFI_IFR_TEXT_OP, texts.Write(statement.SecondText));
      case CONTROL_TYPE_RESET_BUTTON:
        return Op(EFI_IFR_RESET_BUTTON_OP, texts.Write(EFI_HII_DEFAULT_CLASS_STANDARD));
      case CONTROL_TYPE_REF:
        return Op(EFI_IFR_REF_OP,
                  QuestionHeader(statement).Write(
                      FindByName(statement.Where, formset_.Forms, statement.TargetForm, "form").Id));
      default:
        OpenQuestion(statement);
        if (statement.Value) WriteQuestionScope(statement);
        Op(EFI_IFR_END_OP);
    }
  }

  void OpenQuestion(const Statement& question) {
    constexpr uint8_t kNoFlags = 0;
    ByteWriter body = QuestionHeader(question);
    const auto open = [this](uint8_t opcode, const ByteWriter& fields) { Op(opcode, fields, Scope::Opens); };
    const uint8_t clock_storage = question.Value ? EFI_QF_STORAGE_NORMAL : EFI_QF_STORAGE_TIME;
    switch (question.Type) {
      case CONTROL_TYPE_ONE_OF:
        return open(EFI_IFR_ONE_OF_OP, WriteLimits(body, question));
      case CONTROL_TYPE_NUMERIC:
        return open(EFI_IFR_NUMERIC_OP, WriteLimits(body, question));
      case CONTROL_TYPE_STRING:
        return open(EFI_IFR_STRING_OP,
                    body.Write<uint8_t>(question.Minimum).Write<uint8_t>(question.Maximum).Write(kNoFlags));
      case CONTROL_TYPE_PASSWORD:
        return open(EFI_IFR_PASSWORD_OP,
                    body.Write<uint16_t>(question.Minimum).Write<uint16_t>(question.Maximum));
      case CONTROL_TYPE_ORDERED_LIST:
        return open(EFI_IFR_ORDERED_LIST_OP,
                    body.Write<uint8_t>(*question.Value->Declaration->Count).Write(kNoFlags));
      case CONTROL_TYPE_DATE:
        return open(EFI_IFR_DATE_OP, body.Write(clock_storage));
      case CONTROL_TYPE_TIME:
        return open(EFI_IFR_TIME_OP, body.Write(clock_storage));
      case CONTROL_TYPE_ACTION:
        return open(EFI_IFR_ACTION_OP, body.Write(EFI_STRING_ID{}));
      default:
        return open(EFI_IFR_CHECKBOX_OP, body.Write(CheckboxFlags(*question.Value)));
    }
  }

  void WriteQuestionScope(const Statement& question) {
    if (question.Type == CONTROL_TYPE_SWITCH) Op(EFI_IFR_GUID_OP, ByteWriter().Write(CHECKBOX_SWITCH_GUID));
    if (question.Type == CONTROL_TYPE_ONE_OF || question.Type == CONTROL_TYPE_ORDERED_LIST)
      WriteOptions(question);
    if (question.KeepsValue) {
      WriteOwnValueAsDefault();
    } else if (question.Type == CONTROL_TYPE_NUMERIC) {
      WriteDefault(EFI_HII_DEFAULT_CLASS_STANDARD, StandardDefault(*question.Value), question.Value->Size);
      WriteDefault(EFI_HII_DEFAULT_CLASS_MANUFACTURING, FailSafeDefault(*question.Value),
                   question.Value->Size);
    }
    for (const Condition& check : question.Checks) {
      const CONTROL_TYPE type =
          check.Opcode == EFI_IFR_NO_SUBMIT_IF_OP ? CONTROL_TYPE_NO_SUBMIT_IF : CONTROL_TYPE_INCONSISTENT_IF;
      controls_.back().push_back({&question, type, number_in_form_, 0, Offset()});
      OpenCondition(check, ByteWriter().Write(check.Message));
      Op(EFI_IFR_END_OP);
    }
  }

  void WriteOptions(const Statement& question) {
    const FieldRef& value = *question.Value;
    const OptionSet& set = *value.Declaration->Options;
    const bool has_defaults = question.Type == CONTROL_TYPE_ONE_OF && !question.KeepsValue;
    for (const Option& option : set.Options) {
      if (option.TextKey.empty()) Fail(question.Where, set.Name + "." + option.Name + " has no text");
      uint8_t flags = SizeCode(set.Width);
      if (has_defaults && option.Value == StandardDefault(value)) flags |= EFI_IFR_OPTION_DEFAULT;
      if (has_defaults && option.Value == FailSafeDefault(value)) flags |= EFI_IFR_OPTION_DEFAULT_MFG;
      ByteWriter body;
      body.Write(strings_.Id(question.Where, option.TextKey)).Write(flags).Write(SizeCode(set.Width));
      Op(EFI_IFR_ONE_OF_OPTION_OP, WriteNumber(body, option.Value, set.Width));
    }
  }

  void WriteDefault(EFI_DEFAULT_ID id, uint64_t value, size_t width) {
    controls_.back().back().Defaults.emplace_back(id, value);
    Op(EFI_IFR_DEFAULT_OP, WriteNumber(ByteWriter().Write(id).Write(SizeCode(width)), value, width));
  }

  void WriteOwnValueAsDefault() {
    controls_.back().back().Defaults.emplace_back(EFI_HII_DEFAULT_CLASS_STANDARD, 0);
    Op(EFI_IFR_DEFAULT_OP, ByteWriter().Write(EFI_HII_DEFAULT_CLASS_STANDARD).Write(EFI_IFR_TYPE_OTHER),
       Scope::Opens);
    Op(EFI_IFR_VALUE_OP, {}, Scope::Opens);
    Op(EFI_IFR_THIS_OP);
    Op(EFI_IFR_END_OP);
    Op(EFI_IFR_END_OP);
  }

  const Formset& formset_;
  const StringTable& strings_;
  ByteWriter opcodes_;
  uint16_t number_in_form_ = 0;
  std::vector<std::vector<PlacedControl>> controls_;
};

}  // namespace

FormsPackage WriteFormsPackage(const Formset& formset, const Storage& storage, const StringTable& strings) {
  return IfrWriter(formset, strings).Write(storage);
}

}  // namespace tools
