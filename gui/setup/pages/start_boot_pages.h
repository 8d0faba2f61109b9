// The two pages behind the Start page. Both are built anew each time, and ask before they go back.
#pragma once

// The stored boot order, to be dragged into another. Leaving the page stores that.
void ShowBootOrderPage();

// Every entry of the boot list, as a button that boots it.
void ShowBootOptionListPage();
