// A question's value in the form in which its driver's callback takes it and hands it back.
#pragma once

#include "engine/data/setup_tables.h"

class CallbackValue {
 public:
  // Reads the value from the cache. `typed_password` is the text of a password that is being set.
  CallbackValue(const CONTROL_INFO& question, std::optional<ByteVector> typed_password);
  CallbackValue(const CallbackValue&) = delete;
  CallbackValue& operator=(const CallbackValue&) = delete;
  // Leaves no password behind, here or in the HII database.
  ~CallbackValue();

  uint8_t Type() const { return type_; }
  EFI_IFR_TYPE_VALUE* Get() { return reinterpret_cast<EFI_IFR_TYPE_VALUE*>(value_.data()); }

  // Drops whatever the driver has done to the value.
  void Revert() { value_ = sent_; }

  // Into the cache.
  void Store();

 private:
  bool IsPassword() const { return question_.Type == CONTROL_TYPE_PASSWORD; }
  void StoreText();

  const CONTROL_INFO& question_;
  std::optional<ByteVector> typed_password_;
  uint8_t type_;
  ByteVector cached_;
  // Both have room for any EFI_IFR_TYPE_VALUE. A text travels as a string id.
  ByteVector sent_;
  ByteVector value_;
};
