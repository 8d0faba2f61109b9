// Updating the firmware with an image from the Internet.
#pragma once

// True when the platform's network stack is on. Otherwise it offers to switch it on, which resets the
// machine.
bool EnableNetworkStack();

// Over the update page.
void EnterInternetUpdate();
