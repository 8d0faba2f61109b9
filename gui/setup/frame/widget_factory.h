// From a widget type to a widget.
#pragma once

#include "gui/toolkit/widgets/widget_type.h"

class CView;

// The new widget's view, which `parent` owns; null for a type that has no widget.
CView* CreateNodeWidget(WIDGET_TYPE type, CView& parent);

// Whether widgets of the type take the keyboard focus unless their attributes say otherwise.
bool TakesFocus(WIDGET_TYPE type);
