// Reads a picture that is stretched or turned, with bilinear filtering.
#pragma once

#include "platform/gfx/bitmap.h"
#include "platform/gfx/transform.h"

namespace gfx {

class Sampler {
 public:
  // `inverse` leads from the target's pixels to the picture's. Only the part `source` is read. An upright
  // picture keeps its hard edges; a turned one fades out over a pixel.
  Sampler(const Bitmap& picture, const Rect& source, const Transform& inverse);

  // The target's pixels from `start` to the right.
  void Sample(Point start, std::span<Pixel> row) const;

 private:
  // A position in the picture, in fixed point, so that it does not depend on where a row starts.
  struct Position {
    int64_t X;
    int64_t Y;
  };

  Pixel PixelNearEdge(int64_t x, int64_t y) const;

  const Bitmap& picture_;
  Rect source_;
  bool hard_edges_;
  Position origin_;
  Position column_step_;
  Position row_step_;
};

}  // namespace gfx
