/*
 * Recolours RGBA pixels in place by inversion or hue rotation, leaving alpha alone. The key and
 * the pixels both go through hueStep, so angles that share a key give the same picture.
 */
#include "engine/display/filter.h"

#include <algorithm>
#include <cmath>

namespace eng {

int hueStep(double degrees) {
  if (!std::isfinite(degrees)) return 0;
  // Rounds to tens and wraps into 0..35: 355 gives 36, then 0, and -30 gives -3, then 33.
  long step = std::lround(degrees / 10.0) % 36;
  return static_cast<int>(step < 0 ? step + 36 : step);
}

std::string filterKey(const ImageFilter& f) {
  switch (f.kind) {
    case ImageFilter::Kind::None: return {};
    case ImageFilter::Kind::Invert: return "invert";
    case ImageFilter::Kind::HueRotate: {
      int step = hueStep(f.degrees);
      return step == 0 ? std::string{} : "hue" + std::to_string(step * 10);
    }
  }
  return {};
}

void applyFilter(PixelImage& image, const ImageFilter& f) {
  if (image.empty()) return;
  std::size_t n = static_cast<std::size_t>(image.width) * image.height;
  if (f.kind == ImageFilter::Kind::Invert) {
    for (std::size_t i = 0; i < n; ++i) {
      std::uint8_t* p = &image.rgba[i * 4];
      p[0] = 255 - p[0];
      p[1] = 255 - p[1];
      p[2] = 255 - p[2];
    }
    return;
  }
  if (f.kind != ImageFilter::Kind::HueRotate) return;
  int step = hueStep(f.degrees);
  if (step == 0) return;
  // Rotation about the grey axis weighted by luminance, so brightness stays roughly put while
  // the colours turn around the wheel.
  double rad = step * 10.0 * M_PI / 180.0, cs = std::cos(rad), sn = std::sin(rad);
  // Each row sums to 1 at any angle, so greys stay unchanged.
  const double m[9] = {0.213 + cs * 0.787 - sn * 0.213, 0.715 - cs * 0.715 - sn * 0.715,
                       0.072 - cs * 0.072 + sn * 0.928, 0.213 - cs * 0.213 + sn * 0.143,
                       0.715 + cs * 0.285 + sn * 0.140, 0.072 - cs * 0.072 - sn * 0.283,
                       0.213 - cs * 0.213 - sn * 0.787, 0.715 - cs * 0.715 + sn * 0.715,
                       0.072 + cs * 0.928 + sn * 0.072};
  // Clamping comes before the 0.5 for rounding, so the cast sees at most 255.5. At 180 degrees
  // pure red gives about -146, 109, 109, stored as 0, 109, 109.
  auto to8 = [](double v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0) + 0.5); };
  for (std::size_t i = 0; i < n; ++i) {
    std::uint8_t* p = &image.rgba[i * 4];
    double r = p[0], g = p[1], b = p[2];
    p[0] = to8(m[0] * r + m[1] * g + m[2] * b);
    p[1] = to8(m[3] * r + m[4] * g + m[5] * b);
    p[2] = to8(m[6] * r + m[7] * g + m[8] * b);
  }
}

}  // namespace eng
