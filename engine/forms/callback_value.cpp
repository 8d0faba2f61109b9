#include "engine/forms/callback_value.h"

#include "engine/forms/control_reader.h"
#include "engine/forms/question_values.h"
#include "engine/library/hii_strings.h"
#include "engine/library/string_index.h"
#include "engine/login.h"
#include "platform/support/strings.h"

namespace {

uint8_t GetValueType(IfrOp question) {
  switch (question.Code()) {
    case EFI_IFR_ONE_OF_OP:
    case EFI_IFR_NUMERIC_OP:
      return question.As<EFI_IFR_NUMERIC>().Flags & EFI_IFR_NUMERIC_SIZE;
    case EFI_IFR_CHECKBOX_OP:
      return EFI_IFR_TYPE_BOOLEAN;
    case EFI_IFR_PASSWORD_OP:
    case EFI_IFR_STRING_OP:
      return EFI_IFR_TYPE_STRING;
    case EFI_IFR_DATE_OP:
      return EFI_IFR_TYPE_DATE;
    case EFI_IFR_TIME_OP:
      return EFI_IFR_TYPE_TIME;
    case EFI_IFR_ORDERED_LIST_OP:
      return EFI_IFR_TYPE_BUFFER;
    case EFI_IFR_REF_OP:
      return EFI_IFR_TYPE_REF;
    default:
      return EFI_IFR_TYPE_OTHER;
  }
}

EFI_STRING_ID StringIdIn(ByteSpan value) {
  return ByteReader(value).Read<EFI_STRING_ID>();
}

}  // namespace

CallbackValue::CallbackValue(const CONTROL_INFO& question, std::optional<ByteVector> typed_password)
    : question_(question),
      typed_password_(std::move(typed_password)),
      type_(GetValueType(question.Opcode)),
      cached_(ReadControlValue(question)) {
  if (type_ == EFI_IFR_TYPE_STRING) {
    std::u16string text = TextFromBytes(IsPassword() && typed_password_ ? *typed_password_ : cached_);
    sent_ = ToVector(BytesOf(NewStringAllLanguages(question.HiiHandle, text)));
    WipeAndFreeString(text);
  } else if (question.Type == CONTROL_TYPE_ACTION) {
    sent_ = ToVector(question.Opcode.From(offsetof(EFI_IFR_ACTION, QuestionConfig)));
  } else {
    sent_ = cached_;
  }
  sent_.resize(std::max(sent_.size(), sizeof(EFI_IFR_TYPE_VALUE)));
  Revert();
}

CallbackValue::~CallbackValue() {
  if (typed_password_) WipeBytes(*typed_password_);
  if (!IsPassword()) return;
  WipeBytes(cached_);
  const EFI_STRING_ID id = StringIdIn(sent_);
  if (id != kFailedStringId) SetStringAllLanguages(question_.HiiHandle, id, u"");
}

void CallbackValue::Store() {
  if (type_ == EFI_IFR_TYPE_STRING) return StoreText();
  if (question_.Width != 0) WriteControlValue(question_, value_);
}

void CallbackValue::StoreText() {
  // The driver, just called, may have rewritten any of its texts: the platform finds this one for less than
  // an export of the whole list would cost.
  const FreshStrings fresh;
  auto text = GetHiiString(question_.HiiHandle, StringIdIn(value_));
  // What came out of the cache goes back as it was: a stored password must not be encoded a second time.
  if (!text || (!typed_password_ && *text == TextFromBytes(cached_))) {
    WriteControlValue(question_, cached_);
  } else {
    ByteVector stored = IsPassword() && PasswordNeedsEncoding(question_)
                            ? EncodePasswordCopy(*text, question_.Width)
                            : TextToQuestionValue(*text, question_.Width);
    WriteControlValue(question_, stored);
    WipeBytes(stored);
  }
  if (text) WipeAndFreeString(*text);
}
