// The dialog that asks whether the new firmware comes from a drive or from the Internet.
#pragma once

// Over the update page.
void ShowUpdateMethodPage();
