// Showing the TPM driver's state on the setup's Trusted Computing page.
#pragma once

// Copies that state into the cached settings, from which loading the defaults has just removed it.
void PublishTpmStatus();
