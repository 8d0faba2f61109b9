#include "platform/gfx/canvas.h"

#include <gmock/gmock.h>

#include <random>

#include "platform/gfx/filters.h"
#include "platform/gfx/typeface.h"
#include "tests/support/built_files.h"

namespace gfx {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::ElementsAreArray;

constexpr Color kWhite = 0xFFFFFFFF;
constexpr Color kRed = 0xFFFF0000;

Bitmap Filled(int32_t width, int32_t height, Color color) {
  Bitmap bitmap = *Bitmap::Create(width, height);
  bitmap.Clear(color);
  return bitmap;
}

Bitmap Noise(int32_t width, int32_t height) {
  std::mt19937 random(1);
  Bitmap bitmap = Filled(width, height, 0);
  for (Pixel& pixel : bitmap.Pixels()) pixel = Premultiply(random());
  return bitmap;
}

class CanvasTest : public testing::Test {
 protected:
  Rect Painted() const {
    Rect painted;
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
      for (int32_t x = 0; x < bitmap.Width(); ++x) {
        if (bitmap.Row(y)[x] != 0) painted = painted.Union({x, y, 1, 1});
      }
    }
    return painted;
  }
  int Alpha(int32_t x, int32_t y) const { return static_cast<int>(bitmap.Row(y)[x] >> 24); }

  Bitmap bitmap = Filled(64, 48, 0);
  Canvas canvas{bitmap};
  ByteVector font = ReadBuiltFile("generated/fonts/regular.ttf");
  std::unique_ptr<Typeface> face = Typeface::Create(font);
};

TEST_F(CanvasTest, BlendsWithAlphaAndColorMatrix) {
  constexpr ColorMatrix kRedToGreen = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  bitmap.Clear(0xFF0000FF);
  canvas.FillRect({0, 0, 7, 1}, 0x80FF0000);
  canvas.DrawBitmap(Filled(7, 1, kRed), Point{0, 1}, {.Alpha = 0x80});
  canvas.DrawBitmap(Filled(7, 1, 0x80FF0000), Point{0, 2}, {.Filter = &kRedToGreen});
  EXPECT_THAT(std::span(bitmap.Row(0), 7), Each(0xFF80007F));
  EXPECT_THAT(std::span(bitmap.Row(1), 7), Each(0xFF80007F));
  EXPECT_THAT(std::span(bitmap.Row(2), 7), Each(0xFF00807F));
}

TEST_F(CanvasTest, DrawingInClippedPiecesEqualsDrawingWhole) {
  const Bitmap noise = Noise(23, 19);
  const auto draw = [&](Canvas& on) {
    on.DrawBitmap(noise, Point{-3, 5}, {.Alpha = 200});
    on.DrawBitmap(noise, Rect{10, 2, 51, 40});
    on.FillRoundRect({4, 4, 40, 30}, 9, 0x60FFFFFF);
    on.DrawShadow({20, 14, 20, 20}, 3, 8, kRed);
    on.DrawText(u"Wjф", {3, 30}, *face, 24, kWhite);
    on.Rotate(33, {30, 20});
    on.DrawBitmap(noise, Point{20, 10});
    on.DrawPolyline(std::array<Point, 3>{{{-9, 0}, {30, 40}, {90, 3}}}, 3, 0x80FF0000);
  };
  draw(canvas);
  Bitmap pieces = Filled(64, 48, 0);
  for (int32_t y = 0; y < 48; y += 11) {
    for (int32_t x = 0; x < 64; x += 7) {
      Canvas piece(pieces);
      piece.ClipRect({x, y, 7, 11});
      draw(piece);
    }
  }
  EXPECT_THAT(pieces.Pixels(), ElementsAreArray(bitmap.Pixels()));
}

TEST_F(CanvasTest, ShapesCoverTheirPixels) {
  const std::pair<std::function<void()>, Rect> cases[] = {
      {[&] { canvas.DrawLine({0, 2}, {9, 2}, 0, kWhite); }, {0, 2, 9, 1}},
      {[&] { canvas.DrawLine({5, 9}, {5, 1}, 2, kWhite); }, {4, 1, 2, 8}},
      {[&] { canvas.StrokeRoundRect({3, 4, 20, 10}, 50, kWhite); }, {3, 4, 20, 10}},
      {[&] { canvas.DrawShadow({20, 20, 20, 10}, 0, 4, kWhite); }, {16, 16, 28, 18}},
      {[&] { canvas.DrawBitmap(Filled(1, 1, kRed), Rect{5, 6, 30, 7}); }, {5, 6, 30, 7}},
      {[&] { canvas.Scale(2, 3), canvas.FillRect({1, 1, 4, 4}, kWhite); }, {2, 3, 8, 12}},
      {[&] { canvas.Rotate(90, {20, 20}), canvas.DrawBitmap(Filled(10, 2, kRed), Point{20, 20}); },
       {18, 20, 2, 10}},
      {[&] { canvas.FillRoundRect({-90000, 5, 200000, 3}, 1, kWhite); }, {0, 5, 64, 3}},
      {[&] {
         canvas.ClipRect({70, 0, 5, 5}), canvas.ClipPolygon({}), canvas.DrawShadow({0, 0, 9, 9}, 2, 3, kRed);
       },
       {}},
  };
  for (const auto& [draw, expected] : cases) {
    bitmap.Clear();
    canvas.Save();
    draw();
    canvas.Restore();
    EXPECT_EQ(Painted(), expected) << expected.Width;
  }
}

TEST_F(CanvasTest, OutlinesAreHollowAndPolygonsClip) {
  canvas.StrokeRoundRect({0, 0, 20, 20}, 5, kWhite);
  EXPECT_THAT((std::array{Alpha(10, 0), Alpha(10, 1), Alpha(19, 10), Alpha(0, 0)}),
              ElementsAre(255, 0, 255, 0));
  canvas.ClipPolygon(std::array<Point, 3>{{{30, 0}, {60, 0}, {30, 30}}});
  canvas.DrawBitmap(Filled(2, 2, kRed), bitmap.Bounds());
  EXPECT_THAT((std::array{Alpha(35, 5), Alpha(55, 25)}), ElementsAre(255, 0));
  EXPECT_NEAR(Alpha(44, 15), 128, 1);
}

TEST_F(CanvasTest, RadialGradientFadesToItsRadius) {
  canvas.FillRect({0, 0, 64, 2}, RadialGradient{{32, 1}, 30, kWhite, 0});
  EXPECT_THAT((std::array{Alpha(0, 0), Alpha(63, 1)}), Each(0));
  EXPECT_NEAR(Alpha(47, 0), 124, 2);
  EXPECT_GT(Alpha(32, 0), 245);
}

TEST_F(CanvasTest, TextStandsOnItsBaselineAndIsAsWideAsMeasured) {
  canvas.DrawText(u"HЩH\n", {2, 30}, *face, 20, kWhite);
  EXPECT_NEAR(Painted().Right(), 2 + face->MeasureText(u"HЩH", 20), 2);
  // Hinting rounds the height of small letters up to 11 rows, and capitals with them.
  EXPECT_EQ(Painted().Y, 30 - 15);
  EXPECT_EQ(face->MeasureText(u"\U0001F600", 20), face->MeasureText(u"\uE000", 20));
  EXPECT_FALSE(Typeface::Create(ByteSpan(font).first(100)));
}

// Hinting puts the baseline, the tops of capitals and an edge of each stem on whole pixels, where unhinted
// outlines at most sizes leave them a fraction of a pixel off, and soft.
TEST_F(CanvasTest, SmallTextIsHintedOntoThePixels) {
  for (const int32_t size : {11, 13, 15, 16, 20}) {
    bitmap.Clear();
    canvas.DrawText(u"E", {1, 30}, *face, size, kWhite);
    const Rect glyph = Painted();
    const auto full_in_row = [&](int32_t y) {
      for (int32_t x = glyph.X; x < glyph.Right(); ++x) {
        if (Alpha(x, y) == 255) return true;
      }
      return false;
    };
    const auto full_column = [&] {
      for (int32_t x = glyph.X; x < glyph.Right(); ++x) {
        bool whole = true;
        for (int32_t y = glyph.Y; y < glyph.Bottom(); ++y) whole &= Alpha(x, y) == 255;
        if (whole) return true;
      }
      return false;
    };
    EXPECT_EQ(glyph.Bottom(), 30) << size;
    EXPECT_TRUE(full_in_row(glyph.Y) && full_in_row(glyph.Bottom() - 1) && full_column()) << size;
    EXPECT_EQ(face->Spacing(U'E', size).Advance % kFixedOne, 0) << size;
  }
}

// The figures share one width, so that numbers line up, and within it each stands where the font puts it.
TEST_F(CanvasTest, TheGapsInANumberAreEven) {
  canvas.DrawText(u"3600", {1, 30}, *face, 10, kWhite);
  std::vector<int32_t> gaps;
  std::optional<int32_t> last_inked;
  for (int32_t x = 0; x < bitmap.Width(); ++x) {
    int32_t ink = 0;
    for (int32_t y = 0; y < bitmap.Height(); ++y) ink += Alpha(x, y);
    if (ink <= 200) continue;
    if (last_inked && x - *last_inked > 1) gaps.push_back(x - *last_inked - 1);
    last_inked = x;
  }
  EXPECT_THAT(gaps, ElementsAre(1, 1, 1));
}

// Where hinting moved the facing sides of two letters half a pixel or more, the pen closes or opens the gap
// by a pixel, in either direction.
TEST(TextPen, EvensOutTheGapsThatHintingLeft) {
  constexpr Fixed kTen = 10 * kFixedOne;
  const struct {
    int32_t RightOfFirst, LeftOfSecond;
    Fixed Second;
  } cases[] = {{0, 0, kTen},
               {32, 0, kTen},
               {33, 0, kTen - kFixedOne},
               {-32, 0, kTen + kFixedOne},
               {20, -20, kTen - kFixedOne},
               {-40, 30, kTen + kFixedOne}};
  for (const auto& [right, left, second] : cases) {
    TextPen pen;
    EXPECT_EQ(pen.Place({kTen, 30, right}), 0);
    // A control character takes no room and stands between them unnoticed.
    EXPECT_EQ(pen.Place({}), kTen);
    EXPECT_EQ(pen.Place({kTen, left, 0}), second) << right << " " << left;
    EXPECT_EQ(pen.Position(), second + kTen);

    // Across a blank, whose own shifts are no sides of a letter.
    TextPen spaced;
    spaced.Place({kTen, 30, right});
    EXPECT_EQ(spaced.Place({kFixedOne * 3, -40, 40, true}), kTen);
    EXPECT_EQ(spaced.Place({kTen, left, 0}), second + kFixedOne * 3) << right << " " << left;
  }
}

TEST_F(CanvasTest, ARunThatContinuesALineIsSpacedAsThatLine) {
  constexpr std::u16string_view kLine = u"Wave, Type: 7 VA";
  canvas.DrawText(kLine, {1, 30}, *face, 13, kWhite);
  Bitmap runs = Filled(64, 48, 0);
  Canvas on(runs);
  const TextPen pen = face->Measure(kLine.substr(0, 5), 13);
  on.DrawText(kLine.substr(0, 5), {1, 30}, *face, 13, kWhite);
  on.DrawText(kLine.substr(5), {1, 30}, *face, 13, kWhite, {}, pen);
  EXPECT_THAT(runs.Pixels(), ElementsAreArray(bitmap.Pixels()));

  // The fonts' hinting does move sides that far, and the measure counts it.
  Fixed advances = 0;
  for (const char16_t character : kLine) advances += face->Spacing(character, 13).Advance;
  EXPECT_NE(face->Measure(kLine, 13).Position(), advances);
}

// A bitmap remembers which of its parts are empty and whether it is all one colour, and drawing it spares
// the work by that: the result must be what blending every one of its pixels gives.
TEST_F(CanvasTest, WhatABitmapKnowsOfItsPixelsChangesNothingThatDrawingItShows) {
  const auto text = [&](Bitmap& picture) { Canvas(picture).DrawText(u"Wjф", {5, 20}, *face, 16, kWhite); };
  const std::pair<const char*, std::function<void(Bitmap&)>> cases[] = {
      {"new", [](Bitmap&) {}},
      {"cleared translucent", [](Bitmap& picture) { picture.Clear(0x4D1CECFE); }},
      {"filled twice",
       [](Bitmap& picture) { Canvas(picture).Fill(0x80202830), Canvas(picture).Fill(0x40FFFFFF); }},
      {"cleared opaque", [](Bitmap& picture) { picture.Clear(kRed); }},
      {"text alone", text},
      {"text on a ground", [&](Bitmap& picture) { picture.Clear(0x30FFFFFF), text(picture); }},
      {"a corner", [](Bitmap& picture) { Canvas(picture).FillRect({30, 12, 10, 9}, 0xC0FF8000); }},
      {"cleared again", [&](Bitmap& picture) { text(picture), picture.Clear(0x20000000); }},
  };
  for (const auto& [what, make] : cases) {
    Bitmap picture = Filled(40, 21, 0);
    make(picture);
    Bitmap forgotten = Filled(40, 21, 0);
    std::ranges::copy(std::as_const(picture).Pixels(), forgotten.Pixels().begin());
    for (int32_t y = 0; y < picture.Height(); ++y) {
      for (int32_t x = 0; x < picture.Width(); ++x) {
        const Pixel pixel = std::as_const(picture).Row(y)[x];
        if (!picture.DrawnArea().Contains(Point{x, y})) ASSERT_EQ(pixel, 0u) << what;
        if (picture.UniformPixel()) ASSERT_EQ(pixel, *picture.UniformPixel()) << what;
      }
    }
    for (const uint8_t alpha : {255, 128, 1}) {
      const auto draw = [&](const Bitmap& drawn) {
        Bitmap below = Noise(64, 48);
        Canvas on(below);
        on.ClipRect({2, 3, 50, 40});
        on.DrawBitmap(drawn, Point{-5, 1}, {.Alpha = alpha});
        on.DrawBitmap(drawn, Point{30, 30}, {.Alpha = alpha});
        return std::vector(below.Pixels().begin(), below.Pixels().end());
      };
      EXPECT_EQ(draw(picture), draw(forgotten)) << what << " at alpha " << int{alpha};
    }
  }
}

// Over an area known to be one colour a translucent fill is worked out once; the pixels must be those that
// blending each one gives.
TEST_F(CanvasTest, ALayerOverAFlatGroundIsWhatBlendingEveryPixelGives) {
  const Bitmap tint = Filled(30, 12, 0x4D1CECFE);
  const auto layers = [&](Bitmap& below) {
    Canvas on(below);
    on.FillRect({4, 4, 50, 30}, 0x80202830);
    on.FillRect({6, 6, 40, 20}, 0x30FFFFFF);
    on.DrawBitmap(tint, Point{8, 8}, {.Alpha = 200});
    on.DrawBitmap(tint, Point{40, 30});
    on.DrawText(u"Wj", {10, 22}, *face, 14, kWhite);
    on.FillRect({2, 2, 30, 30}, 0x20FF0000);
    on.FillRect({44, 2, 16, 16}, kRed);
    on.FillRect({46, 4, 8, 8}, 0x10000000);
  };
  const auto expect_as_blended = [](const std::function<void(Bitmap&)>& draw) {
    Bitmap known = Filled(64, 48, 0xFF101418);
    draw(known);
    Bitmap forgotten = Filled(64, 48, 0xFF101418);
    forgotten.Pixels();
    draw(forgotten);
    EXPECT_THAT(known.Pixels(), ElementsAreArray(forgotten.Pixels()));
  };
  expect_as_blended(layers);

  // Drawing over a part of a flat area leaves a band beside it flat, and no more: a fill that reaches one
  // pixel further into what was drawn must blend that pixel. A flat layer over a part leaves the rest flat.
  const Bitmap noise = Noise(10, 10);
  const std::pair<Rect, Rect> cuts_and_fills[] = {
      {{20, 4, 10, 40}, {29, 4, 31, 40}},  // right of it
      {{40, 4, 10, 40}, {4, 4, 37, 40}},   // left
      {{4, 34, 56, 4}, {4, 4, 56, 31}},    // above
      {{4, 8, 56, 4}, {4, 11, 56, 33}},    // below
      {{20, 20, 10, 10}, {4, 4, 56, 17}},  // above before beside
  };
  for (const auto& [cut, fill] : cuts_and_fills) {
    expect_as_blended([&](Bitmap& below) {
      Canvas on(below);
      on.FillRect({4, 4, 56, 40}, 0x80202830);
      on.DrawBitmap(noise, cut);
      on.FillRect(fill, 0x60FFFFFF);
    });
  }
  for (const Rect& next_row : {Rect{4, 12, 56, 8}, {4, 11, 56, 8}}) {
    expect_as_blended([&](Bitmap& below) {
      Canvas on(below);
      on.FillRect({4, 4, 56, 40}, 0x80202830);
      on.FillRect({4, 4, 56, 8}, 0x38063438);
      on.FillRect(next_row, 0x1A1A1A1A);
    });
  }
}

TEST(BoxBlur21, IsTheMeanOfItsWindowAtAnySize) {
  for (const auto& [width, height] : {std::pair{30, 27}, {3, 1}}) {
    const Bitmap source = Noise(width, height);
    Bitmap blurred = Noise(width, height);
    BoxBlur21(blurred);
    for (int32_t i = 0; i < width * height; ++i) {
      Pixel sum = 0;
      for (int32_t y = i / width - 10; y <= i / width + 10; ++y) {
        Pixel row_sum = 0;
        for (int32_t x = i % width - 10; x <= i % width + 10; ++x)
          row_sum += source.Row(std::clamp(y, 0, height - 1))[std::clamp(x, 0, width - 1)] & 0xFF;
        sum += row_sum / 21;
      }
      ASSERT_EQ(blurred.Pixels()[i] & 0xFF0000FF, 0xFF000000 | sum / 21) << i;
    }
  }
}

}  // namespace
}  // namespace gfx
