#include "engine/front_end.h"

bool gGraphicalSetupActive = false;
uint32_t gCurrentPageId = 0;
uint16_t gDriverFormsParentPage = 0;
FrontEnd* gFrontEnd = nullptr;
