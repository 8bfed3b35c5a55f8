// How shapes are filled: one colour, a vertical linear gradient, or a radial gradient.
#pragma once

#include <vector>

#include "engine/display/color.h"

namespace eng {

struct GradientStop {
  float position = 0;  // 0 at the start (top, or inner radius), 1 at the end
  Color color;
};

struct Paint {
  enum class Kind { Solid, Linear, Radial };
  Kind kind = Kind::Solid;
  Color color;                      // Solid
  std::vector<GradientStop> stops;  // Linear (top to bottom) and Radial (inner to outer)
  float innerRadius = 0;            // Radial, in the shape's units
  float outerRadius = 0;            // Radial; 0 means the shape's half size

  static Paint solid(Color c) { return Paint{Kind::Solid, c, {}, 0, 0}; }
  static Paint vertical(Color top, Color bottom) {
    return Paint{Kind::Linear, top, {{0, top}, {1, bottom}}, 0, 0};
  }
  static Paint radial(Color inner, Color outer, float innerRadius, float outerRadius) {
    return Paint{Kind::Radial, inner, {{0, inner}, {1, outer}}, innerRadius, outerRadius};
  }
  // The colour at a position 0..1 along the stops.
  Color at(float t) const;
};

}  // namespace eng
