// Advanced mode: the tabs and form pages, with the tool bar above them, the help line and the bottom bar
// below, and the hardware monitor beside them.
#pragma once

#include "gui/setup/frame/layout_node.h"

// Null until the frame is first shown: a setup that starts in Quick mode builds it only when the user leaves
// that.
extern Weak<LAYOUT_NODE> gAdvancedFrameTree;

// The setup screens are being built anew: the frame of an earlier build is let go, and a new one is built
// when the frame is next shown.
void ForgetAdvancedFrame();
// Makes it the current page, on the main form or else on its first tab, building it if need be.
void ShowAdvancedFrameAtStart();
// For a setup that starts on another page: the start form becomes the engine's current page, and the frame
// opens on it when it is first shown.
void ChooseAdvancedFrameStart();
// Makes it the current page as the user left it, or at its start after ChooseAdvancedFrameStart.
void ShowAdvancedFrame();
