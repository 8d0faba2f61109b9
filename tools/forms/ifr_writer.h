// Turns a formset into its forms package, and notes where each control's opcodes went.
#pragma once

#include "tools/forms/formset.h"

namespace tools {

// Offsets count from the package's header; 0 stands for none.
struct PlacedControl {
  const Statement* Source;
  // That of the source, or that of one of its checks.
  CONTROL_TYPE Type;
  uint16_t NumberInForm;
  size_t OpcodeOffset;
  size_t ConditionOffset;
  // The question's DEFAULT opcodes; one that is an expression has the value 0.
  std::vector<std::pair<EFI_DEFAULT_ID, uint64_t>> Defaults;
};

struct FormsPackage {
  ByteVector Bytes;
  // For each form.
  std::vector<std::vector<PlacedControl>> Controls;
};

FormsPackage WriteFormsPackage(const Formset& formset, const Storage& storage, const StringTable& strings);

}  // namespace tools
