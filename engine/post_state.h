// Where the power-on flow stands. POST keeps it; the engine reads it.
#pragma once

#include "platform/protocols/post_manager.h"

extern POST_STATE gPostState;
