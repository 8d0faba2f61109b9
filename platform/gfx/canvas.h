// Draws shapes, bitmaps and text into a bitmap, through a transformation and a clip. Everything is
// anti-aliased and blended over what is there. A canvas is cheap to make: keep the bitmap, not the canvas.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/paint.h"
#include "platform/gfx/transform.h"
#include "platform/gfx/typeface.h"

namespace gfx {

class Mask;
class Path;
class Target;

class Canvas {
 public:
  explicit Canvas(Bitmap& target) : bitmap_(target), state_{.Clip = target.Bounds()} {}

  // The transformation and the clip.
  void Save();
  void Restore();
  void Translate(int32_t dx, int32_t dy);
  void Scale(float x, float y);
  void Rotate(float degrees, Point pivot);  // clockwise
  void ClipRect(const Rect& rect);
  void ClipPolygon(std::span<const Point> corners);

  // All that the clip leaves.
  void Fill(Color color);

  // A radius of 0 or less gives square corners.
  void FillRect(const Rect& rect, Color color);
  void FillRect(const Rect& rect, const RadialGradient& gradient);
  void FillRoundRect(const Rect& rect, int32_t radius, Color color);
  // One pixel wide, on the rectangle's outermost pixels.
  void StrokeRoundRect(const Rect& rect, int32_t radius, Color color);
  // The blur of the shape, shown only outside it.
  void DrawShadow(const Rect& rect, int32_t radius, int32_t blur, Color color);

  // With butt ends. A width of 0 or less is one pixel. Level and upright lines cover whole pixels: one of
  // width 1 from (0, 2) to (9, 2) fills columns 0 to 8 of row 2.
  void DrawLine(Point from, Point to, int32_t width, Color color);
  void DrawPolyline(std::span<const Point> points, int32_t width, Color color);

  // The whole bitmap at its own size, the whole bitmap stretched, and a part of it stretched.
  void DrawBitmap(const Bitmap& bitmap, Point position, const Paint& paint = {});
  void DrawBitmap(const Bitmap& bitmap, const Rect& destination, const Paint& paint = {});
  void DrawBitmap(const Bitmap& bitmap, const Rect& source, const Rect& destination, const Paint& paint = {});

  // One line, from the baseline's start. A run that continues a line starts at the pen past the text in
  // front of it, so that the glyphs on either side are spaced as in one run.
  void DrawText(std::u16string_view text, Point baseline, const Typeface& face, int32_t size, Color color,
                Blur blur = {}, TextPen pen = {});

 private:
  struct State {
    Transform Matrix;
    Rect Clip;                               // in the bitmap's pixels
    std::shared_ptr<const Mask> ClipMask{};  // covers at least Clip; null when the clip is all of it
  };

  Target ClippedTarget();
  void ClipPath(const Path& path);
  void FillPath(const Path& path, Color color);
  void FillBlurredPath(const Path& path, Blur blur, Color color);

  Bitmap& bitmap_;
  State state_;
  std::vector<State> saved_;
};

}  // namespace gfx
