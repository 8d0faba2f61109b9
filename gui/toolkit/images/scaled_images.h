// Pictures stretched to the size of the views that show them. A long list shows the same switch or icon in
// every row, and stretching it anew for each costs far more than copying it.
#pragma once

#include "gui/toolkit/images/image_cache.h"

// The picture as drawn over the whole of a `width` by `height` area; the picture itself at its own size. The
// caller keeps the copy for as long as it shows it, and other callers share it meanwhile. Null for an area
// too large to keep, or without memory for the copy: the caller then stretches the picture as it draws.
SharedImage ScaleImage(const SharedImage& image, int32_t width, int32_t height);
