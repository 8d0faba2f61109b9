// Forms that another driver sends with SendForm while setup runs, from one of its callbacks (a file chooser,
// say): shown among setup's own pages, with mouse and keyboard, until the user or the driver leaves them;
// then the user is back on the page and the row from which the driver was called.
#pragma once

#include <span>

#include "platform/uefi/hii.h"
#include "platform/uefi/ifr.h"
#include "platform/uefi/status.h"

// `form` 0 is the first form of the first list. EFI_NOT_FOUND when there is no such form.
EFI_STATUS ShowSentForm(std::span<const EFI_HII_HANDLE> handles, EFI_FORM_ID form);

// A driver's request to exit, or to submit and exit, ends a sent form that is shown, rather than setup: then
// this is true. `apply` first writes the form's changes.
bool LeaveSentForm(bool apply);
