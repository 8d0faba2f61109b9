// A UEFI shell expects a plain text console, whatever POST has left on the screen.
#pragma once

// Until StopWatchingForShell, the start of a shell clears the screen and shows the cursor.
void WatchForShellStart();
void StopWatchingForShell();
