// Simulated: a recovery system's request to be booted once, left as a directory name in "LoaderRedirect".
#pragma once

namespace board {

void InstallLoaderRedirect();

}  // namespace board
