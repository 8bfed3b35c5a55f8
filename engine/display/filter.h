// Colour filters for images, made on the CPU once per texture and setting.
#pragma once

#include <string>

#include "engine/display/pixels.h"

namespace eng {

struct ImageFilter {
  enum class Kind { None, Invert, HueRotate };
  Kind kind = Kind::None;
  double degrees = 0;  // HueRotate; rounded to 10-degree steps
  bool operator==(const ImageFilter&) const = default;

  static ImageFilter invert() { return ImageFilter{Kind::Invert, 0}; }
  static ImageFilter hueRotate(double degrees) { return ImageFilter{Kind::HueRotate, degrees}; }
};

// The hue step (0..35) a rotation of this many degrees lands on.
int hueStep(double degrees);
// A short key naming the filter's effect ("" for none); two filters with the same key give the
// same pixels, so caches are keyed by it.
std::string filterKey(const ImageFilter& f);
// Applies the filter to straight-alpha RGBA pixels in place; alpha is kept.
void applyFilter(PixelImage& image, const ImageFilter& f);

}  // namespace eng
