// Outlines traced from an alpha mask and split into the convex parts a physics body is made of.
#pragma once

#include <vector>

#include "engine/display/affine.h"
#include "engine/display/pixels.h"

namespace eng {

// Pixels whose alpha reaches this count as part of the outline.
inline constexpr int kOutlineAlphaThreshold = 128;
// Box2D takes polygons of at most this many vertices.
inline constexpr int kMaxPartVertices = 8;

// The outer outlines of every opaque region of the mask (holes are filled), simplified to the
// coarseness in pixels and split into convex parts of at most kMaxPartVertices points each.
// Points are in the mask's pixel coordinates (0..width, 0..height, y downwards), each part wound
// clockwise on screen. Nothing for an empty mask; parts may still be too small for Box2D.
std::vector<std::vector<Point>> traceOutline(const AlphaMask& mask, double coarseness);

// The box around the opaque pixels of the mask, in pixel coordinates; empty when none is opaque.
Bounds opaqueBounds(const AlphaMask& mask);

// The part Box2D would build from these points (in meters): points closer than half of
// b2_linearSlop welded, the convex hull taken. Empty unless the hull has 3 to kMaxPartVertices
// points and an area clearly above zero, so that Box2D's own checks can never fail on it.
std::vector<Point> checkedConvexPart(const std::vector<Point>& meters);

}  // namespace eng
