// From the connection to the flash: compares the server's newest release with the running firmware, offers
// it, and downloads it. Whatever ends the road early is told on a result panel.
#pragma once

#include "update/net/connection.h"

void ConnectAndCheckForUpdate(const ConnectionSettings& settings);

// Over the connection that stands.
void CheckBiosUpdateIndex();
