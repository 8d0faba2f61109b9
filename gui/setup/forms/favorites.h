// The user's list of favourite settings, as it is kept in "MyFav".
#pragma once

#include "engine/data/setup_tables.h"

// Names a question of the board's formset from one boot to the next.
struct [[gnu::packed]] SETUP_ITEM_REF {
  uint16_t QuestionOrdinal;
  uint16_t QuestionSubKey;
  EFI_FORM_ID FormId;

  friend bool operator==(const SETUP_ITEM_REF&, const SETUP_ITEM_REF&) = default;
};
static_assert(sizeof(SETUP_ITEM_REF) == 6);

// Once in a boot: the stored list or, on a board that has none and whose user never deleted them all, the
// default one.
void LoadFavorites();
// A new start of the driver reads the list again.
void ForgetFavorites();
// Does nothing before LoadFavorites.
EFI_STATUS SaveFavorites();

// Null when the question has gone.
CONTROL_INFO* FindFavoriteControl(const SETUP_ITEM_REF& item);
// In the list's order. A favourite whose question has gone stays in the list but is left out here.
std::vector<CONTROL_INFO*> FindFavoriteControls();

// False when the list has it already, or is full.
bool AddFavorite(const CONTROL_INFO& control);
bool RemoveFavorite(const CONTROL_INFO& control);
void RemoveAllFavorites();
void RestoreDefaultFavorites();
