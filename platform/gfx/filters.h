// Operations on whole pictures.
#pragma once

#include <cstddef>

#include "platform/gfx/bitmap.h"

namespace gfx {

// Frosted glass: every pixel becomes the opaque mean of the 21 x 21 around it, with the edges repeated.
// Without memory for its work the bitmap stays as it is.
void BoxBlur21(Bitmap& bitmap);

// Both pictures are Blt buffers without gaps between rows. The target's reserved bytes are not written.
void ScaleImageBilinear(const uint8_t* source, size_t source_width, size_t source_height, uint8_t* target,
                        size_t target_width, size_t target_height);

}  // namespace gfx
