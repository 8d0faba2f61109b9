// The screen mode for the logo and for what is booted.
#pragma once

// Chooses the mode that suits the display: its preferred one (or one of the same shape) when the logo is to
// be shown at the native resolution, 1024 x 768 when the display does not say what it prefers. With the logo
// set otherwise, the mode stays and the screen is only cleared.
void SelectSetupVideoMode();
