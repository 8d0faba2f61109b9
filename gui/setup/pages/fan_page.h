// The page on which the user chooses each fan's profile and output, and drags its manual curve. A choice
// programs the fan at once; dragged points and "Fan off" wait for Apply.
#pragma once

// Over the current page. The fan profiles are loaded anew.
void ShowFanControlPage();
