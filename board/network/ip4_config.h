// The first generation of the IPv4 configuration protocol, on top of the second, which is all that the
// platform's network stack offers.
#pragma once

namespace board {

// Serves every interface, now and later.
void InstallIp4Config();

}  // namespace board
