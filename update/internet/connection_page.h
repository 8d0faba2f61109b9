// The panels on which the user chooses a kind of connection and enters what it needs.
#pragma once

void ShowConnectionPage();
