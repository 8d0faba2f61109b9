// A bitmap behind a clip: where all of a canvas's drawing ends. Coordinates are the bitmap's pixels.
#pragma once

#include "platform/gfx/bitmap.h"
#include "platform/gfx/raster/mask.h"

namespace gfx {

class Target {
 public:
  // `clip_mask` is null, or covers at least `clip`.
  Target(Bitmap& bitmap, const Rect& clip, const Mask* clip_mask)
      : bitmap_(bitmap), clip_(clip), clip_mask_(clip_mask) {}

  void FillRect(const Rect& rect, Pixel color) const;
  void FillMask(const Mask& mask, Point offset, Pixel color) const;
  // The part `source`, which lies inside `picture`, with its top left corner at `position`.
  void Draw(const Bitmap& picture, const Rect& source, Point position, const Paint& paint) const;
  // `matrix` leads from the picture's pixels to the target's.
  void Draw(const Bitmap& picture, const Rect& source, const Transform& matrix, const Paint& paint) const;

 private:
  // Over an area of one colour the result is one colour too, worked out once. The area lies inside the clip.
  void BlendArea(const Rect& area, Pixel color) const;
  // The row lies inside the clip.
  void BlendRow(Point start, int32_t count, const Pixel* pixels, const Paint& paint) const;

  Bitmap& bitmap_;
  Rect clip_;
  const Mask* clip_mask_;
};

}  // namespace gfx
