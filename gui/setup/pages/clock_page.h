// The dialog that sets the date and the time.
#pragma once

void ShowClockPage();
