#include "tools/forms/variables_header.h"

#include "tools/forms/cpp_text.h"

namespace tools {
namespace {

using std::to_string;

// Constants of the field's own type, so that they compare with and assign to it without a cast.
std::string OptionConstants(const OptionSet& set) {
  std::string text = "struct " + set.Name + "Option {\n";
  for (const Option& option : set.Options) {
    if (option.Name.empty()) continue;
    text += "  static constexpr uint" + to_string(set.Width * 8) + "_t " + option.Name + " = " +
            to_string(option.Value) + ";\n";
  }
  return text + "};\n\n";
}

std::string Gap(size_t from, size_t to) {
  return from == to ? "" : "  uint8_t Reserved" + to_string(from) + "[" + to_string(to - from) + "];\n";
}

std::string RecordDefinition(const Record& record, const std::string& constants) {
  std::string text = "struct [[gnu::packed]] " + record.Name + " {\n" + constants;
  size_t end = 0;
  for (const Field& field : record.Fields) {
    text += Gap(end, field.Offset) + "  " + field.CppType + " " + field.Name;
    if (field.Count) text += "[" + to_string(*field.Count) + "]";
    text += ";  // at " + to_string(field.Offset);
    if (field.Options != nullptr) text += ", " + field.Options->Name + "Option";
    text += "\n";
    end = field.Offset + field.Size();
  }
  return text + Gap(end, record.Size()) + "};\nstatic_assert(sizeof(" + record.Name +
         ") == " + to_string(record.Size()) + ");\n\n";
}

std::string VariableConstants(const Variable& variable) {
  std::string text = "  static constexpr const char16_t* kName = u\"" + variable.StoredName + "\";\n";
  text += "  static constexpr EFI_GUID kGuid = " + GuidLiteral(variable.Guid) + ";\n";
  text += "  static constexpr uint32_t kAttributes = " + to_string(variable.Attributes) + ";\n";
  if (variable.Index) text += "  static constexpr uint32_t kIndex = " + to_string(*variable.Index) + ";\n";
  return text + "\n";
}

}  // namespace

std::string VariablesHeader(const Storage& storage) {
  std::string text = HeaderOpening("platform/uefi/base.h");
  for (const OptionSet& set : storage.OptionSets()) text += OptionConstants(set);
  for (const Record& record : storage.Records()) text += RecordDefinition(record, "");
  for (const Variable& variable : storage.Variables())
    text += RecordDefinition(variable.Layout, VariableConstants(variable));
  return text;
}

}  // namespace tools
