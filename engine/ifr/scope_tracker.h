// Keeps count of the open scopes on a walk over opcodes, and of the conditions among them.
#pragma once

#include "engine/ifr/ifr_fields.h"

class ScopeTracker {
 public:
  ScopeTracker() = default;
  // For a walk that begins inside conditions.
  explicit ScopeTracker(std::vector<IfrOp> outer) : conditions_(std::move(outer)) {}

  // For each opcode in turn.
  void Pass(IfrOp op) {
    if (op.Is(EFI_IFR_END_OP)) {
      Close();
    } else if (op.HasScope()) {
      open_.push_back(op);
      if (IsCondition(op)) conditions_.push_back(op);
    }
  }

  size_t Depth() const { return open_.size(); }
  // Outermost first.
  const std::vector<IfrOp>& Conditions() const { return conditions_; }

 private:
  void Close() {
    if (open_.empty()) return;
    if (IsCondition(open_.back())) conditions_.pop_back();
    open_.pop_back();
  }

  std::vector<IfrOp> open_;
  std::vector<IfrOp> conditions_;
};
