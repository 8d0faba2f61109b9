// A control's value and options, for the front ends.
#pragma once

#include "engine/data/setup_tables.h"

inline size_t GetQuestionStorageOffset(const CONTROL_INFO& control) {
  return control.Offset;
}

// The control's bytes of the working cache, or of the standard defaults; zeros when they cannot be read.
ByteVector ReadControlValue(const CONTROL_INFO& control, bool use_defaults = false);
// The first eight of them.
uint64_t ReadControlNumber(const CONTROL_INFO& control, bool use_defaults = false);

// WriteQuestionValue at the control's place, with the value cut or padded to its width.
EFI_STATUS WriteControlValue(const CONTROL_INFO& control, ByteSpan value);
EFI_STATUS WriteControlNumber(const CONTROL_INFO& control, uint64_t value);

struct QuestionOptions {
  // Of the options' texts.
  EFI_HII_HANDLE HiiHandle = nullptr;
  std::vector<QuestionOption> Options;
};

// Those of a one-of or ordered list that are not suppressed now; "Disabled" and "Enabled" for a checkbox.
QuestionOptions GetQuestionOptions(const CONTROL_INFO& control);

// From and to the clock, the wake-up time or the cache, as the question says. A value in the cache has only
// its date or its time of day; the other fields are left alone.
EFI_STATUS GetDateTimeValue(const CONTROL_INFO& control, EFI_TIME& time);
EFI_STATUS SetDateTimeValue(const CONTROL_INFO& control, const EFI_TIME& time);

// Takes the stored bytes into the cache; when they are there already, an interactive question is retrieved.
EFI_STATUS RefreshControlValue(const CONTROL_INFO& control);

bool PasswordNeedsEncoding(const CONTROL_INFO& control);

// A reset button: gives every question of the control's page its default of that id.
EFI_STATUS ApplyPageDefaults(const CONTROL_INFO& control, EFI_DEFAULT_ID default_id);
