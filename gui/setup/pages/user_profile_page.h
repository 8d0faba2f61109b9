// The page that saves the settings to a USB drive and loads them from one.
#pragma once

#include "platform/protocols/setup_services.h"

EFI_STATUS RunUserProfileAddOn(USER_PROFILE_TRANSFER transfer);
