// The front end's window onto the board. The neighbouring headers give the values and texts.
#pragma once

// At each entry of setup, once the setup services are installed.
void InitBoardInformation();

// Whether form pages slide when the tab changes.
bool IsSetupByte450Zero();
