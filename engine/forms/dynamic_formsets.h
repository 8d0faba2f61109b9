// Forms that drivers publish, replace or withdraw while setup runs. A notification only leaves a note; the
// tables change when the front end's main loop asks for it.
#pragma once

#include <span>

#include "platform/uefi/hii.h"
#include "platform/uefi/status.h"

EFI_STATUS RegisterPackageNotifications();
// Also forgets what is pending.
void UnregisterPackageNotifications();
// A new start of the driver: the registrations, notes and applying of an earlier start went with the machine
// that it ran on.
void ForgetPackageNotifications();

bool ArePackageNotificationsPending();

// For every pass of a main loop: brings the tables, the caches and the front end up to date. Does nothing
// inside a driver's callback.
void ProcessPackageNotifications();

// The same for these package lists alone, also inside a driver's callback: another driver sent them to be
// shown meanwhile, so they are no part of what the callback's driver is working on.
void ProcessPackageNotificationsOf(std::span<const EFI_HII_HANDLE> handles);

// Gives up waiting for withdrawn forms to come back: a user on one of them lands on the driver page.
EFI_STATUS CommitTableChanges();
