// Forms for tests, written as nested calls:
//   ifr::Form(1, {ifr::Checkbox({.Id = 1}), ifr::SuppressIf(ifr::Equals(1, 0), {ifr::Numeric({.Id = 2,
//   .Offset = 1})})})
#pragma once

#include "platform/support/bytes.h"
#include "platform/uefi/form_browser2.h"
#include "platform/uefi/ifr.h"

namespace ifr {

// One opcode or a run of them.
using Ops = ByteVector;
using List = std::vector<Ops>;

// Every FormsDriver has these strings, and a buffer store of this id.
inline constexpr EFI_STRING_ID kTitle = 2;
inline constexpr EFI_STRING_ID kPrompt = 3;
inline constexpr EFI_STRING_ID kHelp = 4;
inline constexpr EFI_VARSTORE_ID kStore = 1;
inline constexpr EFI_VARSTORE_ID kNoStore = 0;

inline constexpr uint8_t kInteractive = EFI_IFR_FLAG_CALLBACK;

struct Question {
  EFI_QUESTION_ID Id;
  uint16_t Offset = 0;
  uint8_t Flags = 0;
  EFI_VARSTORE_ID Store = kStore;
  EFI_STRING_ID Prompt = kPrompt;
};

Ops Join(const List& parts);
Ops Raw(uint8_t code, ByteSpan fields);

template <PlainData... Fields>
Ops Op(uint8_t code, Fields... fields) {
  ByteWriter bytes;
  (bytes.Write(fields), ...);
  return Raw(code, bytes.View());
}

// Makes the first opcode open a scope that holds `inside`.
Ops Scoped(Ops op, const List& inside);

Ops Formset(const EFI_GUID& guid, const List& inside,
            const EFI_GUID& class_guid = EFI_HII_PLATFORM_SETUP_FORMSET_GUID);
Ops VarStore(EFI_VARSTORE_ID id, const EFI_GUID& guid, std::string_view name, uint16_t size);
Ops EfiVarStore(EFI_VARSTORE_ID id, const EFI_GUID& guid, std::string_view name, uint16_t size);
Ops Form(EFI_FORM_ID id, const List& inside, EFI_STRING_ID title = kTitle);

Ops Subtitle(EFI_STRING_ID text = kPrompt);
Ops Text(EFI_STRING_ID text = kPrompt, EFI_STRING_ID value = 0);
Ops Checkbox(Question question, const List& inside = {}, uint8_t flags = 0);
// Unsigned, from 0 to `maximum`, of the width of `type`.
Ops Numeric(Question question, const List& inside = {}, uint8_t type = EFI_IFR_TYPE_NUM_SIZE_8,
            uint64_t maximum = 255);
Ops OneOf(Question question, const List& options, uint8_t type = EFI_IFR_TYPE_NUM_SIZE_8);
Ops OrderedList(Question question, uint8_t places, const List& inside);
Ops String(Question question, uint8_t longest, const List& inside = {});
Ops Password(Question question, uint16_t longest);
Ops Date(Question question, uint8_t storage = EFI_QF_STORAGE_NORMAL);
Ops Time(Question question, uint8_t storage = EFI_QF_STORAGE_NORMAL);
Ops Action(Question question);
Ops Ref(EFI_FORM_ID form, Question question = {.Id = 0, .Store = kNoStore});
Ops Ref(const EFI_GUID& formset, EFI_FORM_ID form, EFI_STRING_ID prompt = kPrompt);
// To a form of the package list of the device whose path has this text.
Ops RefToDevice(EFI_STRING_ID path, EFI_FORM_ID form, EFI_STRING_ID prompt = kPrompt);
// A reference whose target is its question's value, here its standard default.
Ops RefByValue(Question question, const EFI_HII_REF& target);

Ops Option(uint64_t value, uint8_t flags = 0, uint8_t type = EFI_IFR_TYPE_NUM_SIZE_8,
           EFI_STRING_ID text = kPrompt);
Ops Default(uint8_t value, EFI_DEFAULT_ID id = EFI_HII_DEFAULT_CLASS_STANDARD);

Ops SuppressIf(const Ops& condition, const List& inside);
Ops GrayOutIf(const Ops& condition, const List& inside);
Ops NoSubmitIf(const Ops& condition, EFI_STRING_ID message);
Ops InconsistentIf(const Ops& condition, EFI_STRING_ID message);

Ops Equals(EFI_QUESTION_ID question, uint16_t value);
Ops Number(uint64_t value);
Ops Boolean(bool value);
Ops StringRef(EFI_STRING_ID id);
// The value of a question of the formset of the device whose path has this text.
Ops QuestionOfDevice(EFI_STRING_ID path, EFI_QUESTION_ID question);

}  // namespace ifr
