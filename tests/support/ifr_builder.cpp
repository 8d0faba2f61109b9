/*
 * Builds IFR opcodes as bytes for the forms of a test. Raw writes one opcode, Scoped opens a scope
 * on it and closes that after the contents, and the others choose fields and nest the results. The
 * functions keep no state, so inner parts are built first and handed outward.
 */
#include "tests/support/ifr_builder.h"

#include "engine/ifr/ifr_fields.h"
#include "platform/support/variables.h"

namespace ifr {
namespace {

constexpr uint8_t kScopeBit = 0x80;

EFI_IFR_QUESTION_HEADER HeaderOf(const Question& question) {
  return {{question.Prompt, kHelp}, question.Id, question.Store, question.Offset, question.Flags};
}

// Without contents the opcode opens no scope and so needs no END.
Ops WithOptionalScope(Ops op, const List& inside) {
  return inside.empty() ? op : Scoped(std::move(op), inside);
}

}  // namespace

Ops Join(const List& parts) {
  ByteWriter joined;
  for (const Ops& part : parts) joined.Bytes(part);
  return joined.Take();
}

// The length byte counts the two-byte header: 3 bytes of fields give 5. Its top bit is the scope
// bit, so fields may have at most 125 bytes.
Ops Raw(uint8_t code, ByteSpan fields) {
  return ByteWriter()
      .Write(code)
      .Write<uint8_t>(sizeof(EFI_IFR_OP_HEADER) + fields.size())
      .Bytes(fields)
      .Take();
}

// Marks only the first opcode in op, so op must be a single one: a length byte of 0x06 becomes
// 0x86. Without the END, whatever follows would be read as contents.
Ops Scoped(Ops op, const List& inside) {
  op[1] |= kScopeBit;
  return Join({op, Join(inside), Op(EFI_IFR_END_OP)});
}

// The 1 announces the single class GUID behind it.
Ops Formset(const EFI_GUID& guid, const List& inside, const EFI_GUID& class_guid) {
  return Scoped(Op(EFI_IFR_FORM_SET_OP, guid, kTitle, kHelp, uint8_t{1}, class_guid), inside);
}

Ops VarStore(EFI_VARSTORE_ID id, const EFI_GUID& guid, std::string_view name, uint16_t size) {
  return Raw(EFI_IFR_VARSTORE_OP, ByteWriter().Write(guid).Write(id).Write(size).AsciiString(name).View());
}

// The id stands before the GUID here, unlike in VarStore, and the variable's attributes follow.
Ops EfiVarStore(EFI_VARSTORE_ID id, const EFI_GUID& guid, std::string_view name, uint16_t size) {
  return Raw(
      EFI_IFR_VARSTORE_EFI_OP,
      ByteWriter().Write(id).Write(guid).Write(kVariableStoredRuntime).Write(size).AsciiString(name).View());
}

Ops Form(EFI_FORM_ID id, const List& inside, EFI_STRING_ID title) {
  return Scoped(Op(EFI_IFR_FORM_OP, id, title), inside);
}

Ops Subtitle(EFI_STRING_ID text) {
  return Op(EFI_IFR_SUBTITLE_OP, text, EFI_STRING_ID{0}, uint8_t{0});
}

Ops Text(EFI_STRING_ID text, EFI_STRING_ID value) {
  return Op(EFI_IFR_TEXT_OP, text, kHelp, value);
}

Ops Checkbox(Question question, const List& inside, uint8_t flags) {
  return WithOptionalScope(Op(EFI_IFR_CHECKBOX_OP, HeaderOf(question), flags), inside);
}

Ops Numeric(Question question, const List& inside, uint8_t type, uint64_t maximum) {
  ByteWriter fields;
  fields.Write(HeaderOf(question)).Write<uint8_t>(type | EFI_IFR_DISPLAY_UINT_DEC);
  // Minimum, maximum and step, each as wide as the type says: for a two-byte type they take 6
  // bytes.
  for (const uint64_t limit : {uint64_t{0}, maximum, uint64_t{1}})
    fields.Bytes(BytesFromNumber(limit, GetNumberTypeWidth(type)));
  return WithOptionalScope(Raw(EFI_IFR_NUMERIC_OP, fields.View()), inside);
}

Ops OneOf(Question question, const List& options, uint8_t type) {
  Ops op = Numeric(question, options, type);
  // ONE_OF has the same fields as NUMERIC, so only the code changes; it is still the first byte
  // when options follow.
  op[0] = EFI_IFR_ONE_OF_OP;
  return op;
}

// Opens a scope even without contents, unlike Checkbox or Numeric.
Ops OrderedList(Question question, uint8_t places, const List& inside) {
  return Scoped(Op(EFI_IFR_ORDERED_LIST_OP, HeaderOf(question), places, uint8_t{0}), inside);
}

Ops String(Question question, uint8_t longest, const List& inside) {
  return WithOptionalScope(Op(EFI_IFR_STRING_OP, HeaderOf(question), uint8_t{0}, longest, uint8_t{0}),
                           inside);
}

Ops Password(Question question, uint16_t longest) {
  return Op(EFI_IFR_PASSWORD_OP, HeaderOf(question), uint16_t{0}, longest);
}

Ops Date(Question question, uint8_t storage) {
  return Op(EFI_IFR_DATE_OP, HeaderOf(question), storage);
}

Ops Time(Question question, uint8_t storage) {
  return Op(EFI_IFR_TIME_OP, HeaderOf(question), storage);
}

Ops Action(Question question) {
  return Op(EFI_IFR_ACTION_OP, HeaderOf(question));
}

// One code serves every kind of REF, and a reader tells them apart by length: 13 bytes with the
// question header alone, 15 with a form, 33 with a question and formset as well, 35 with a device
// path.
Ops Ref(EFI_FORM_ID form, Question question) {
  return Op(EFI_IFR_REF_OP, HeaderOf(question), form);
}

// The zero question only holds the place before the formset, since fields are found by position.
Ops Ref(const EFI_GUID& formset, EFI_FORM_ID form, EFI_STRING_ID prompt) {
  return Op(EFI_IFR_REF_OP, HeaderOf({.Id = 0, .Store = kNoStore, .Prompt = prompt}), form,
            EFI_QUESTION_ID{0}, formset);
}

Ops RefToDevice(EFI_STRING_ID path, EFI_FORM_ID form, EFI_STRING_ID prompt) {
  return Op(EFI_IFR_REF_OP, HeaderOf({.Id = 0, .Store = kNoStore, .Prompt = prompt}), form,
            EFI_QUESTION_ID{0}, EFI_GUID{}, path);
}

// Names no form in its own fields: the target is the standard default inside its scope.
Ops RefByValue(Question question, const EFI_HII_REF& target) {
  return Scoped(Op(EFI_IFR_REF_OP, HeaderOf(question)),
                {Op(EFI_IFR_DEFAULT_OP, EFI_HII_DEFAULT_CLASS_STANDARD, EFI_IFR_TYPE_REF, target)});
}

Ops Option(uint64_t value, uint8_t flags, uint8_t type, EFI_STRING_ID text) {
  return Raw(EFI_IFR_ONE_OF_OPTION_OP, ByteWriter()
                                           .Write(text)
                                           .Write(flags)
                                           .Write(type)
                                           .Bytes(BytesFromNumber(value, GetNumberTypeWidth(type)))
                                           .View());
}

Ops Default(uint8_t value, EFI_DEFAULT_ID id) {
  return Op(EFI_IFR_DEFAULT_OP, id, EFI_IFR_TYPE_NUM_SIZE_8, value);
}

// The condition has to come first, because a reader takes the expression at the head of the scope
// for it.
Ops SuppressIf(const Ops& condition, const List& inside) {
  return Scoped(Op(EFI_IFR_SUPPRESS_IF_OP), {condition, Join(inside)});
}

Ops GrayOutIf(const Ops& condition, const List& inside) {
  return Scoped(Op(EFI_IFR_GRAY_OUT_IF_OP), {condition, Join(inside)});
}

Ops NoSubmitIf(const Ops& condition, EFI_STRING_ID message) {
  return Scoped(Op(EFI_IFR_NO_SUBMIT_IF_OP, message), {condition});
}

Ops InconsistentIf(const Ops& condition, EFI_STRING_ID message) {
  return Scoped(Op(EFI_IFR_INCONSISTENT_IF_OP, message), {condition});
}

Ops Equals(EFI_QUESTION_ID question, uint16_t value) {
  return Op(EFI_IFR_EQ_ID_VAL_OP, question, value);
}

Ops Number(uint64_t value) {
  return Op(EFI_IFR_UINT64_OP, value);
}

Ops Boolean(bool value) {
  return Op(value ? EFI_IFR_TRUE_OP : EFI_IFR_FALSE_OP);
}

Ops StringRef(EFI_STRING_ID id) {
  return Op(EFI_IFR_STRING_REF1_OP, id);
}

// Expressions are in postfix order: the question's number is pushed first, and the reference takes
// it off the stack. The result is two opcodes, so it cannot be the op of Scoped.
Ops QuestionOfDevice(EFI_STRING_ID path, EFI_QUESTION_ID question) {
  return Join({Number(question), Op(EFI_IFR_QUESTION_REF3_OP, path)});
}

}  // namespace ifr
