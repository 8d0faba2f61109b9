// The graphical setup's answers to what the engine and the widgets need of it.
#pragma once

// They set and clear gFrontEnd and gWidgetFrontEnd.
void ConnectFrontEnds();
void DisconnectFrontEnds();
