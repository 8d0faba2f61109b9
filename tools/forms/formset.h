// What a board description says about its forms. resources/forms/README.md gives the syntax.
#pragma once

#include <map>

#include "engine/data/setup_data_records.h"
#include "platform/uefi/ifr.h"
#include "tools/forms/storage.h"
#include "tools/strings/string_table.h"

namespace tools {

// A field equals one of some values, or is greater than another field.
struct Comparison {
  FieldRef Left;
  std::vector<uint16_t> Values;
  std::optional<FieldRef> Right;
  bool Negated = false;
};

// Comparisons that are all joined by one operator. Without any, the condition always holds.
struct Condition {
  std::string Where;
  uint8_t Opcode;
  std::vector<Comparison> Comparisons;
  uint8_t Joiner = EFI_IFR_OR_OP;
  // What a failed check tells the user.
  EFI_STRING_ID Message = 0;
};

struct Statement {
  std::string Where;
  CONTROL_TYPE Type = CONTROL_TYPE_NONE;
  EFI_STRING_ID Prompt = 0;
  EFI_STRING_ID Help = 0;
  EFI_STRING_ID SecondText = 0;

  // Of a question. The name is that of its id in the generated header.
  std::string Name;
  EFI_QUESTION_ID QuestionId = 0;
  uint8_t QuestionFlags = 0;
  std::optional<FieldRef> Value;
  // Loading defaults leaves the value alone.
  bool KeepsValue = false;
  uint64_t Minimum = 0;
  uint64_t Maximum = 0;
  uint64_t Step = 1;
  bool Hexadecimal = false;
  std::string TargetForm;
  std::vector<Condition> Checks;

  // In place of all that, a condition and the statements that it applies to.
  std::optional<Condition> Guard;
  std::vector<Statement> Guarded;
};

struct Form {
  std::string Name;
  EFI_FORM_ID Id;
  std::string TitleKey;
  std::vector<Statement> Statements;
};

struct Formset {
  FORMSET_GUID_ENTRY Identity{};
  EFI_STRING_ID Title = 0;
  EFI_STRING_ID Help = 0;
  // The first one is the root.
  std::vector<Form> Forms;
  // The question through which a condition reads a field, by the field's path.
  std::map<std::string, EFI_QUESTION_ID> Questions;
  // The questions for which the board is called back, by their names.
  std::map<std::string, EFI_QUESTION_ID> Callbacks;
};

// `blocks` are the "formset" block and the "form" blocks.
Formset ReadFormset(std::span<const SourceNode> blocks, const Storage& storage, const StringTable& strings);

}  // namespace tools
