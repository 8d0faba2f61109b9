// The blur behind frosted views.
#pragma once

#include "platform/gfx/bitmap.h"

namespace gfx {

// Frosted glass: every pixel becomes the opaque mean of the 21 x 21 around it, with the edges repeated.
// Without memory for its work the bitmap stays as it is.
void BoxBlur21(Bitmap& bitmap);

}  // namespace gfx
