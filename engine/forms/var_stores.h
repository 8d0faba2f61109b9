// A formset's variable stores, and the records of the variable table that they get.
#pragma once

#include "engine/forms/formsets.h"

class VarStoreMap {
 public:
  explicit VarStoreMap(FORMSET_INFO& formset) : formset_(formset) {}

  // For any of the three kinds of store opcode; others are ignored.
  void AddVarStore(IfrOp op);

  // Sets the variable, and for stores without offsets the offset, of a question.
  void MapVarStoreId(CONTROL_INFO& question);

 private:
  struct Store {
    VARIABLE_INFO Declared;
    // Nothing when each question names a variable of its own.
    std::optional<VariableIndex> Index;
  };

  FORMSET_INFO& formset_;
  std::vector<Store> stores_;
};

// For a question without storage.
void GivePrivateStorage(FORMSET_INFO& formset, CONTROL_INFO& question);

VariableIndex AppendVariableInfo(VARIABLE_INFO variable);
