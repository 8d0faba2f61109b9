// Talking to the drivers that own the forms, through their Config Access callbacks.
//
// An edit goes: SaveCallbackOldValue, write the new value, CallQuestionCallback with REASON_CHANGING. If the
// driver refuses, the old value is back in the cache afterwards.
#pragma once

#include "engine/data/setup_tables.h"
#include "platform/uefi/hii_config_access.h"

enum QUESTION_CALLBACK_REASON : uint32_t {
  REASON_CHANGING = 1,
  REASON_RETRIEVE = 2,
  REASON_FORM_OPEN = 3,
  REASON_FORM_CLOSE = 4,
  REASON_DEFAULT_STANDARD = 0x1000,
  REASON_DEFAULT_MANUFACTURING = 0x1001,
};

// Both keep something only for an interactive control, until the next CallQuestionCallback. Null just drops
// the old value.
void SaveCallbackOldValue(const CONTROL_INFO* control);
// For a password, whose driver wants the text as typed rather than as stored.
void SaveCallbackNewValue(const CONTROL_INFO& control, ByteSpan value);

// Sends the value, stores the one that comes back and carries out the driver's request. A change that the
// driver accepts, or does not handle, is followed by EFI_BROWSER_ACTION_CHANGED and counts as a success.
EFI_STATUS CallQuestionCallback(const CONTROL_INFO& control, QUESTION_CALLBACK_REASON reason);

// For a polled action: sends its prompt's id.
EFI_STATUS CallActionQuestionCallback(const CONTROL_INFO& control);

// The last request of a callback that succeeded, since it was last taken.
EFI_BROWSER_ACTION_REQUEST TakeLastActionRequest();
// Submitting, or applying a form: the driver takes what it holds.
bool AskedToKeepChanges(EFI_BROWSER_ACTION_REQUEST request);

// To every interactive control.
void BroadcastBrowserAction(QUESTION_CALLBACK_REASON reason);

// A bare EFI_BROWSER_ACTION_CHANGED; the driver's request is ignored.
EFI_STATUS SendQuestionChanged(EFI_HII_HANDLE handle, EFI_QUESTION_ID question_id, uint64_t value);

// Routes an action's configuration string, when it has one.
EFI_STATUS RouteActionConfigString(const CONTROL_INFO& control);
