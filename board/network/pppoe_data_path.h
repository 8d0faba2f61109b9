// Carries IPv4 over the PPPoE session that setup has negotiated. The platform's stack cannot, so this layer
// sits under it, in each adapter's Simple Network protocol, and acts while VemoPppoeData names that adapter.
#pragma once

namespace board {

void InstallPppoeDataPath();

}  // namespace board
