// The function keys of setup, for the graphical front end and the text browser alike.
#pragma once

#include <span>

#include "platform/protocols/keycode_input.h"
#include "platform/protocols/post_manager.h"

struct HOT_KEY_ENTRY {
  POST_HOT_KEY Key;
  void (*Handler)();
  // The key is for the pages of forms. Its handler checks that itself.
  bool FormsOnly;
};

extern const std::span<const HOT_KEY_ENTRY> gHotKeyTable;

// A `wanted` state with both sides of a modifier accepts either side.
bool MatchKeyShiftState(uint32_t actual, uint32_t wanted);
bool MatchesHotKey(const KEY_DATA_RECORD& key, const POST_HOT_KEY& wanted);

bool IsSetupHotKey(const KEY_DATA_RECORD& key);

// Runs the handler of every row that matches.
void DispatchHotKey(const KEY_DATA_RECORD& key);
