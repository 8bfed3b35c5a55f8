// 2D affine transforms and the small geometry types of the display list.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

struct Point {
  double x = 0;
  double y = 0;
};

// An axis-aligned box; empty when xMin > xMax.
struct Bounds {
  // Inverted infinities let the first add() set both corners: adding (3, 4) gives xMin = xMax = 3
  // and yMin = yMax = 4. That one-point box is not empty, though its width and height are 0.
  double xMin = std::numeric_limits<double>::infinity();
  double yMin = std::numeric_limits<double>::infinity();
  double xMax = -std::numeric_limits<double>::infinity();
  double yMax = -std::numeric_limits<double>::infinity();

  bool empty() const { return xMin > xMax || yMin > yMax; }
  double width() const { return empty() ? 0 : xMax - xMin; }
  double height() const { return empty() ? 0 : yMax - yMin; }
  void add(Point p) {
    xMin = std::min(xMin, p.x);
    yMin = std::min(yMin, p.y);
    xMax = std::max(xMax, p.x);
    yMax = std::max(yMax, p.y);
  }
  void add(const Bounds& b) {
    // Without this check, a default box's infinities would be added as points and stretch this box
    // over the whole plane.
    if (b.empty()) return;
    add(Point{b.xMin, b.yMin});
    add(Point{b.xMax, b.yMax});
  }
  bool contains(Point p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Affine scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Degrees, clockwise on a y-down screen.
  static Affine rotate(double degrees) {
    double r = degrees * M_PI / 180.0;
    double cs = std::cos(r), sn = std::sin(r);
    // At 90 degrees (1, 0) goes to (0, 1), which is down on the screen.
    return {cs, sn, -sn, cs, 0, 0};
  }
  // This transform applied after `o` (this * o).
  Affine operator*(const Affine& o) const {
    // The right-hand side acts first: translate(10, 0) * scale(2, 2) takes (1, 1) to (12, 2),
    // while the reverse order gives (22, 2).
    return {a * o.a + c * o.b,      b * o.a + d * o.b,      a * o.c + c * o.d,
            b * o.c + d * o.d,      a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  double determinant() const { return a * d - b * c; }
  Affine inverse() const {
    double det = determinant();
    // A nearly flat transform yields all zeros, sending every point to the origin; callers who
    // need a real inverse must test determinant() themselves.
    if (std::abs(det) < 1e-12) return {0, 0, 0, 0, 0, 0};
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The offset is undone through the inverted linear part: a scale of 2 with tx = 10 inverts to
    // 0.5 and -5, so 12 returns to 1.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  Bounds apply(const Bounds& box) const {
    // All four corners are needed: a unit square turned 45 degrees is about 1.41 wide, yet its
    // corners (0, 0) and (1, 1) both land on x = 0.
    Bounds out;
    if (box.empty()) return out;
    out.add(apply(Point{box.xMin, box.yMin}));
    out.add(apply(Point{box.xMax, box.yMin}));
    out.add(apply(Point{box.xMin, box.yMax}));
    out.add(apply(Point{box.xMax, box.yMax}));
    return out;
  }
};

}  // namespace eng
