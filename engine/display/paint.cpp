/*
 * Gives a paint's colour at one position by mixing the two neighbouring stops, which must be in
 * ascending order.
 */
#include "engine/display/paint.h"

#include <algorithm>

namespace eng {

Color Paint::at(float t) const {
  if (kind == Kind::Solid || stops.empty()) return color;
  t = std::clamp(t, 0.0f, 1.0f);
  if (t <= stops.front().position) return stops.front().color;
  for (std::size_t i = 1; i < stops.size(); ++i) {
    const auto& a = stops[i - 1];
    const auto& b = stops[i];
    // With stops at 0 and 1, t = 0.25 takes a quarter of the second colour, alpha included.
    if (t <= b.position) {
      float span = b.position - a.position;
      float f = span > 0 ? (t - a.position) / span : 1.0f;
      return {a.color.r + (b.color.r - a.color.r) * f, a.color.g + (b.color.g - a.color.g) * f,
              a.color.b + (b.color.b - a.color.b) * f, a.color.a + (b.color.a - a.color.a) * f};
    }
  }
  return stops.back().color;
}

}  // namespace eng
