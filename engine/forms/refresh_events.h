// The event groups by which drivers ask for a question's value to be read again.
#pragma once

#include "engine/data/setup_tables.h"

// For a control of the tables; nothing to do unless it has CONTROL_FLAG_REFRESH_ID.
void CreateRefreshEvent(const CONTROL_INFO& control);

void CloseRefreshEventsOf(EFI_HII_HANDLE handle);
void CloseAllRefreshEvents();
