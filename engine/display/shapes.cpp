/*
 * Turns boxes, circles and polylines into triangle lists and hands them to the renderer. Each
 * shape's render works in local units; every vertex then goes through the world transform and has
 * the inherited alpha multiplied into its colour, so the renderer gets finished positions. Fill
 * goes out first and stroke second, as separate draws with the same blend mode, which puts the
 * outline on top. Sizes are held at zero or above, and an empty box or circle draws nothing.
 */
#include "engine/display/shapes.h"

#include <cmath>

#include "engine/display/renderer.h"

namespace eng {
namespace {

Color withAlpha(Color c, float alpha) {
  c.a *= alpha;
  return c;
}

// Fills a box in local units with a paint, as a grid of quads so gradients interpolate.
void fillBox(Renderer& r, const Affine& world, float alpha, const Paint& paint, double x0,
             double y0, double w, double h, BlendMode blend) {
  std::vector<Vertex> v;
  std::vector<int> idx;
  auto vert = [&](double lx, double ly, Color c) {
    Point p = world.apply(Point{lx, ly});
    v.push_back(Vertex{static_cast<float>(p.x), static_cast<float>(p.y), withAlpha(c, alpha), 0, 0});
  };
  if (paint.kind == Paint::Kind::Radial) {
    // A fan of rings from the centre; each ring edge takes the stop colour at its radius.
    const int segments = 48, rings = 16;
    double cx = x0 + w / 2, cy = y0 + h / 2;
    // With no outer radius set, the gradient ends at half the longer side: a 100 by 40 box uses
    // 50, and its corners, about 53.9 from the centre, take the colour at 1.
    double outer = paint.outerRadius > 0 ? paint.outerRadius : std::max(w, h) / 2;
    double inner = std::clamp<double>(paint.innerRadius, 0, outer);
    auto colorAt = [&](double rad) {
      double t = outer > inner ? (rad - inner) / (outer - inner) : 0;
      return paint.at(static_cast<float>(std::clamp(t, 0.0, 1.0)));
    };
    // Corners reach sqrt(2) * half size; extend the last ring so the whole box is filled.
    double maxRad = std::hypot(w / 2, h / 2);
    for (int ring = 0; ring <= rings; ++ring) {
      double rad = maxRad * ring / rings;
      for (int s = 0; s < segments; ++s) {
        double ang = 2 * M_PI * s / segments;
        // Points outside the box are pulled onto its edge, and the colour comes from the pulled
        // point's real distance, so the gradient isn't squeezed along the sides.
        double lx = std::clamp(cx + std::cos(ang) * rad, x0, x0 + w);
        double ly = std::clamp(cy + std::sin(ang) * rad, y0, y0 + h);
        vert(lx, ly, colorAt(std::hypot(lx - cx, ly - cy)));
      }
    }
    for (int ring = 0; ring < rings; ++ring) {
      for (int s = 0; s < segments; ++s) {
        // The modulo joins a ring's last segment to its first; without it b would land in the next
        // ring.
        int a = ring * segments + s, b = ring * segments + (s + 1) % segments;
        int c = a + segments, d = b + segments;
        idx.insert(idx.end(), {a, b, d, a, d, c});
      }
    }
  } else {
    // Solid and vertical gradients: one band per stop interval.
    std::vector<float> ts = {0.0f};
    if (paint.kind == Paint::Kind::Linear) {
      for (const auto& s : paint.stops) {
        // Stops at 0 and 1 are left out because both ends are already in the list. Bands join
        // neighbouring entries, so stops need ascending order; 0, 0.3 and 1 give two bands split
        // at 30% of the height.
        if (s.position > 0 && s.position < 1) ts.push_back(s.position);
      }
    }
    ts.push_back(1.0f);
    for (float t : ts) {
      Color c = paint.kind == Paint::Kind::Linear ? paint.at(t) : paint.color;
      vert(x0, y0 + h * t, c);
      vert(x0 + w, y0 + h * t, c);
    }
    for (std::size_t i = 0; i + 1 < ts.size(); ++i) {
      // Each t owns two vertices, left then right, so band 1 starts at vertex 2 and uses 2, 3, 5
      // and 2, 5, 4.
      int a = static_cast<int>(i * 2);
      idx.insert(idx.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
  }
  r.drawTriangles(v, idx, nullptr, blend);
}

// Strokes a closed or open polyline (local units) as quads of the given width.
void strokePath(Renderer& r, const Affine& world, float alpha, const std::vector<Point>& pts,
                bool closed, Color color, double width, BlendMode blend) {
  if (pts.size() < 2 || width <= 0) return;
  std::vector<Vertex> v;
  std::vector<int> idx;
  Color c = withAlpha(color, alpha);
  std::size_t n = closed ? pts.size() : pts.size() - 1;
  for (std::size_t i = 0; i < n; ++i) {
    Point a = pts[i], b = pts[(i + 1) % pts.size()];
    double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    // Repeated points give no direction, and their zero length would be divided by below.
    if (len <= 0) continue;
    // Half-width normal. From (0,0) to (10,0) at width 4 it is (0,2) and the extension is (2,0),
    // so the quad spans -2 to 12 along the line and -2 to 2 across it.
    double nx = -dy / len * width / 2, ny = dx / len * width / 2;
    // Extend each segment by half the width so corners close.
    double ex = dx / len * width / 2, ey = dy / len * width / 2;
    Point q[4] = {{a.x + nx - ex, a.y + ny - ey}, {b.x + nx + ex, b.y + ny + ey},
                  {b.x - nx + ex, b.y - ny + ey}, {a.x - nx - ex, a.y - ny - ey}};
    // Taken from the vertex count, not from i, because skipped segments add no vertices.
    int base = static_cast<int>(v.size());
    for (auto& p : q) {
      Point w = world.apply(p);
      v.push_back(Vertex{static_cast<float>(w.x), static_cast<float>(w.y), c, 0, 0});
    }
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  r.drawTriangles(v, idx, nullptr, blend);
}

}  // namespace

std::shared_ptr<Rect> Rect::create(double x, double y, double w, double h) {
  auto r = std::shared_ptr<Rect>(new Rect());
  r->setTransformSilently(x, y, 0);
  r->w_ = std::max(0.0, w);
  r->h_ = std::max(0.0, h);
  return r;
}

Bounds Rect::localBounds() const { return DisplayObject::localBounds(); }

bool Rect::hitTest(Point content) const { return DisplayObject::hitTest(content); }

void Rect::render(Renderer& r, const Affine& world, float alpha) {
  if (w_ <= 0 || h_ <= 0) return;
  // The anchor is a fraction of the size: 0.5 on a 100 wide box puts the left edge at -50.
  double x0 = -anchorX() * w_, y0 = -anchorY() * h_;
  fillBox(r, world, alpha, fill_, x0, y0, w_, h_, blendMode());
  if (strokeWidth_ > 0) {
    std::vector<Point> pts = {{x0, y0}, {x0 + w_, y0}, {x0 + w_, y0 + h_}, {x0, y0 + h_}};
    strokePath(r, world, alpha, pts, true, stroke_, strokeWidth_, blendMode());
  }
}

std::shared_ptr<Circle> Circle::create(double x, double y, double radius) {
  auto c = std::shared_ptr<Circle>(new Circle());
  c->setTransformSilently(x, y, 0);
  c->radius_ = std::max(0.0, radius);
  return c;
}

Bounds Circle::localBounds() const { return Bounds{-radius_, -radius_, radius_, radius_}; }

// Compares squared distances, which avoids a square root; a point exactly on the rim counts as a
// hit.
bool Circle::hitTest(Point content) const {
  Point p = contentToLocal(content);
  return p.x * p.x + p.y * p.y <= radius_ * radius_;
}

void Circle::render(Renderer& r, const Affine& world, float alpha) {
  if (radius_ <= 0) return;
  // Bigger circles get more sides: radius 20 gives 30, small ones stay at 16 and those from 64 up
  // at 96. The local radius decides, so scaling the object doesn't change the count.
  const int segments = std::clamp(static_cast<int>(radius_ * 1.5), 16, 96);
  std::vector<Vertex> v;
  std::vector<int> idx;
  double outer = fill_.outerRadius > 0 ? fill_.outerRadius : radius_;
  double inner = std::min<double>(fill_.innerRadius, outer);
  auto colorAt = [&](double rad) {
    if (fill_.kind != Paint::Kind::Radial) return fill_.color;
    // With inner 10 and outer 30, a radius of 20 gives t = 0.5. Equal radii would divide by zero,
    // so they use the colour at 0.
    double t = outer > inner ? (rad - inner) / (outer - inner) : 0;
    return fill_.at(static_cast<float>(std::clamp(t, 0.0, 1.0)));
  };
  const int rings = fill_.kind == Paint::Kind::Radial ? 12 : 1;
  Point centre = world.apply(Point{0, 0});
  v.push_back(Vertex{static_cast<float>(centre.x), static_cast<float>(centre.y),
                     withAlpha(colorAt(0), alpha), 0, 0});
  std::vector<Point> outline;
  for (int ring = 1; ring <= rings; ++ring) {
    double rad = radius_ * ring / rings;
    for (int s = 0; s < segments; ++s) {
      double ang = 2 * M_PI * s / segments;
      Point lp{std::cos(ang) * rad, std::sin(ang) * rad};
      // Kept in local units, since strokePath applies the world transform itself.
      if (ring == rings) outline.push_back(lp);
      Point p = world.apply(lp);
      v.push_back(Vertex{static_cast<float>(p.x), static_cast<float>(p.y),
                         withAlpha(colorAt(rad), alpha), 0, 0});
    }
  }
  // Vertex 0 is the centre and ring k starts at 1 + (k - 1) * segments. This fan fills the first
  // ring; the loop after it adds the bands between rings and does nothing for a flat fill.
  for (int s = 0; s < segments; ++s) idx.insert(idx.end(), {0, 1 + s, 1 + (s + 1) % segments});
  for (int ring = 1; ring < rings; ++ring) {
    for (int s = 0; s < segments; ++s) {
      int a = 1 + (ring - 1) * segments + s, b = 1 + (ring - 1) * segments + (s + 1) % segments;
      idx.insert(idx.end(), {a, b, b + segments, a, b + segments, a + segments});
    }
  }
  r.drawTriangles(v, idx, nullptr, blendMode());
  if (strokeWidth_ > 0) strokePath(r, world, alpha, outline, true, stroke_, strokeWidth_, blendMode());
}

std::shared_ptr<Line> Line::create(double x1, double y1, double x2, double y2) {
  auto l = std::shared_ptr<Line>(new Line());
  l->setTransformSilently(x1, y1, 0);
  // The first end becomes the position, so points are offsets from it: (10,20) to (30,50) stores
  // (0,0) and (20,30).
  l->points_ = {{0, 0}, {x2 - x1, y2 - y1}};
  return l;
}

Bounds Line::localBounds() const {
  Bounds b;
  for (auto p : points_) b.add(p);
  return b;
}

void Line::render(Renderer& r, const Affine& world, float alpha) {
  strokePath(r, world, alpha, points_, false, color_, strokeWidth_, blendMode());
}

}  // namespace eng
