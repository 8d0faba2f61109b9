// Keeping the settings of the compatibility module (CSM) consistent with Secure Boot.
#pragma once

// Notes the state at the start of setup, and has the first save put the settings right.
void InitCsmStateHook();
