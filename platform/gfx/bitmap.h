// A picture in memory: rows of 32-bit pixels, top-down and without gaps, in the byte order of a Blt buffer.
#pragma once

#include <cstdlib>
#include <memory>
#include <optional>
#include <span>

#include "platform/gfx/geometry.h"

namespace gfx {

// 0xAARRGGBB with the colour channels already multiplied by alpha. An opaque Color is its own Pixel.
using Pixel = uint32_t;

Pixel Premultiply(Color color);

class Bitmap {
 public:
  static constexpr int32_t kLargestSide = 32767;

  // Transparent. Nothing when a side is not in 1 to kLargestSide or there is no memory.
  static std::optional<Bitmap> Create(int32_t width, int32_t height);

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  Rect Bounds() const { return {0, 0, width_, height_}; }

  // Whoever writes through these may write anything anywhere, so what was known of the content is forgotten.
  std::span<Pixel> Pixels() {
    ForgetContent();
    return {pixels_.get(), Offset(height_)};
  }
  std::span<const Pixel> Pixels() const { return {pixels_.get(), Offset(height_)}; }
  Pixel* Row(int32_t y) {
    ForgetContent();
    return pixels_.get() + Offset(y);
  }
  const Pixel* Row(int32_t y) const { return pixels_.get() + Offset(y); }

  // Makes every pixel this colour, without blending.
  void Clear(Color color = 0);

  // What is known of the content without looking at it, kept by Clear and by a canvas's drawing, so that
  // composing a surface can pass by its empty parts and lay a flat one down as one colour. Every pixel
  // outside the drawn area is transparent; the uniform pixel, when there is one, is every pixel.
  const Rect& DrawnArea() const { return drawn_; }
  std::optional<Pixel> UniformPixel() const {
    return flat_ == Bounds() ? std::optional(flat_pixel_) : std::nullopt;
  }

  // The owner's promise that every pixel has alpha 255, which turns drawing the bitmap into copying.
  bool IsOpaque() const { return opaque_; }
  void SetOpaque(bool opaque) { opaque_ = opaque; }

 private:
  // The raster writes through DrawingRow, after it has told the bitmap where with WillDraw.
  friend class Target;
  struct Freer {
    void operator()(Pixel* pixels) const { std::free(pixels); }
  };

  Bitmap(Pixel* pixels, int32_t width, int32_t height)
      : pixels_(pixels), width_(width), height_(height), flat_(Bounds()) {}
  size_t Offset(int32_t y) const { return static_cast<size_t>(y) * static_cast<size_t>(width_); }
  Pixel* DrawingRow(int32_t y) { return pixels_.get() + Offset(y); }
  void WillDraw(const Rect& area);
  // The one colour of every pixel in the area, if that is known.
  std::optional<Pixel> FlatPixelIn(const Rect& area) const;
  // After every pixel of the area was made this colour.
  void DrewFlat(const Rect& area, Pixel pixel);
  void ForgetContent() {
    drawn_ = Bounds();
    flat_ = {};
  }

  std::unique_ptr<Pixel, Freer> pixels_;
  int32_t width_;
  int32_t height_;
  bool opaque_ = false;
  Rect drawn_;
  // One area of one colour: the whole bitmap after Clear, then an area made flat since, less what was drawn
  // over a part of it.
  Rect flat_;
  Pixel flat_pixel_ = 0;
};

}  // namespace gfx
