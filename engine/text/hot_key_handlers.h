// What setup's function keys do. The graphical setup implements these.
#pragma once

void OnHelpKey();                // F1
void OnLoadPreviousValuesKey();  // F2
void MyFavoriteHotKey();         // F3
void OnLightingHotKey();         // F4
void OnLoadDefaultsKey();        // F5
void FanControlHotKey();         // F6
void OnToggleModeKey();          // F7
void OnBootMenuKey();            // F8
void SearchHotKey();             // F9
void OnSaveAndExitKey();         // F10
void CaptureScreenHotKey();      // F12
void OnEscapeKey();              // Esc
