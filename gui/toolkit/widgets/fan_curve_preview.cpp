#include "gui/toolkit/widgets/fan_curve_preview.h"

#include <algorithm>

#include "generated/pictures.h"
#include "gui/toolkit/images/image_cache.h"
#include "gui/toolkit/palette.h"
#include "platform/gfx/canvas.h"

namespace {

constexpr int32_t kLineWidth = 1;
constexpr gfx::Color kHistoryLineColor = palette::WithAlpha(palette::kWhite, 0x77);

}  // namespace

std::vector<gfx::Point> TraceFanCurve(const FAN_CURVE& curve, gfx::Point origin, int32_t width,
                                      int32_t height) {
  std::vector<gfx::Point> line = {{origin.X, height - origin.Y}, {origin.X, curve.Duty.front() + origin.Y}};
  for (size_t point = 0; point < kFanCurvePoints; ++point) {
    line.push_back({curve.Temperature[point] + origin.X, curve.Duty[point] + origin.Y});
  }
  line.push_back({width - origin.X, curve.Duty.back() + origin.Y});
  return line;
}

CFanCurvePreview::CFanCurvePreview(CView& parent) : CControl(parent), curve_color_(palette::kAmber) {
  GetView().SetNeedsSurface(true);
}

void CFanCurvePreview::ApplyAttributes(const AttributeList& attributes) {
  CControl::ApplyAttributes(attributes);
  if (const auto width = attributes.Find(ATTR_WIDTH))
    samples_.assign(static_cast<size_t>(std::max(*width, 0)), 0);
  if (const auto* profile = attributes.Find(ATTR_FAN_PROFILE).value_or(nullptr)) profile_ = *profile;
  attributes.Read(ATTR_CHART_X, origin_.X);
  attributes.Read(ATTR_CHART_Y, origin_.Y);
  attributes.Read(ATTR_CHART_OPTIONS, options_);
  attributes.Read(ATTR_CURVE_COLOR, curve_color_);
  empty_ground_.reset();
  GetView().Invalidate();
}

void CFanCurvePreview::AppendSample(uint16_t sample) {
  if (samples_.empty()) return;
  samples_.erase(samples_.begin());
  samples_.push_back(sample);
  GetView().Invalidate();
}

void CFanCurvePreview::Draw(gfx::Canvas& canvas) {
  CControl::Draw(canvas);
  if (options_.ShowsCurve) {
    DrawPicture(canvas, appearance_.Pictures[Look::Normal],
                {0, 0, GetView().GetWidth(), GetView().GetHeight()});
    DrawCurve(canvas);
  } else if (!samples_.empty() && options_.FullScale != 0) {
    DrawHistory(canvas);
  } else {
    DrawPicture(canvas, appearance_.Pictures[Look::Normal],
                {0, 0, GetView().GetWidth(), GetView().GetHeight()});
  }
}

void CFanCurvePreview::DrawCurve(gfx::Canvas& canvas) const {
  FAN_CURVE curve = profile_.Curve(profile_.Profile);
  // A manual curve starts flat, at the level of its first movable point.
  if (profile_.Profile == FanProfile::Manual) curve.Duty[0] = curve.Duty[1];
  canvas.DrawPolyline(TraceFanCurve(curve, origin_, GetView().GetWidth(), Content().GetHeight()), kLineWidth,
                      curve_color_);
}

bool CFanCurvePreview::PaintHistoryGrounds() {
  const int32_t width = GetView().GetWidth();
  const int32_t height = GetView().GetHeight();
  if (empty_ground_ && empty_ground_->Width() == width && empty_ground_->Height() == height) return true;
  empty_ground_ = gfx::Bitmap::Create(width, height);
  filled_ground_ = gfx::Bitmap::Create(width, height);
  if (!empty_ground_ || !filled_ground_) {
    empty_ground_.reset();
    return false;
  }
  const gfx::Rect area = empty_ground_->Bounds();
  const Picture& grid = appearance_.Pictures[Look::Normal];
  const SharedImage grid_image = grid ? LoadImageByGuidAndId(grid.Source, grid.Id) : nullptr;
  // Over a grid that hides all behind it, the fill's columns are copied with the grid under them; over any
  // other, the fill alone is laid on the grid.
  const bool opaque = grid_image != nullptr && grid_image->IsOpaque();
  gfx::Canvas empty(*empty_ground_);
  DrawPicture(empty, grid, area);
  gfx::Canvas filled(*filled_ground_);
  if (opaque) DrawPicture(filled, grid, area);
  DrawPicture(filled, IMG_HISTORY_FILL, area);
  empty_ground_->SetOpaque(opaque);
  filled_ground_->SetOpaque(opaque);
  return true;
}

// Below its sample each column shows the fill, copied a row at a time in runs of columns; the line joins each
// sample to the one before it, as a column of pixels from the one's height to the other's.
void CFanCurvePreview::DrawHistory(gfx::Canvas& canvas) {
  if (!PaintHistoryGrounds()) return;
  const int32_t height = GetView().GetHeight();
  const int32_t columns = std::min(static_cast<int32_t>(samples_.size()), GetView().GetWidth());
  std::vector<int32_t> tops(static_cast<size_t>(columns));
  for (int32_t x = 0; x < columns; ++x)
    tops[x] = std::clamp(height - height * samples_[x] / options_.FullScale, 0, height);

  canvas.DrawBitmap(*empty_ground_, gfx::Point{0, 0});
  for (int32_t y = std::ranges::min(tops); y < height; ++y) {
    for (int32_t x = 0; x < columns;) {
      if (tops[x] > y) {
        ++x;
        continue;
      }
      const int32_t first = x;
      while (x < columns && tops[x] <= y) ++x;
      const gfx::Rect run{first, y, x - first, 1};
      canvas.DrawBitmap(*filled_ground_, run, run);
    }
  }
  for (int32_t x = 0; x < columns; ++x) {
    const int32_t point = std::min(tops[x], height - 1);
    const int32_t previous = x > 0 ? std::min(tops[x - 1], height - 1) : point;
    canvas.FillRect({x, std::min(point, previous), 1, std::abs(point - previous) + 1}, kHistoryLineColor);
  }
}
