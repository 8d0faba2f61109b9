// The dialog from which Quick mode boots one entry of the boot list at once.
#pragma once

void ShowBootMenu();
