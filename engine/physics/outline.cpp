#include "engine/physics/outline.h"

#include <box2d/b2_common.h>
#include <box2d/b2_settings.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace eng {
namespace {

static_assert(kMaxPartVertices == b2_maxPolygonVertices);

double cross(Point o, Point a, Point b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double dist2(Point a, Point b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// Twice the signed area; positive for the clockwise-on-screen winding the tracer produces.
double signedArea2(const std::vector<Point>& poly) {
  double s = 0;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const Point& a = poly[i];
    const Point& b = poly[(i + 1) % poly.size()];
    s += a.x * b.y - b.x * a.y;
  }
  return s;
}

bool solidAt(const AlphaMask& m, int x, int y) {
  return x >= 0 && y >= 0 && x < m.width && y < m.height && m.at(x, y) >= kOutlineAlphaThreshold;
}

// Walks the pixel edges between opaque and clear pixels into closed loops of pixel corners.
// Every edge keeps the opaque side on its right, so outer boundaries come out with a positive
// area and holes with a negative one. Where two opaque pixels touch only at a corner the walk
// turns right, which keeps diagonal neighbours in separate loops.
std::vector<std::vector<Point>> traceLoops(const AlphaMask& m) {
  const int stride = m.width + 1;
  struct Edge {
    int from, to, dir;  // dir: 0 east, 1 south, 2 west, 3 north
    bool used = false;
  };
  std::vector<Edge> edges;
  std::vector<std::array<int, 2>> out(static_cast<std::size_t>(stride) * (m.height + 1), {-1, -1});
  auto add = [&](int x0, int y0, int x1, int y1, int dir) {
    int from = y0 * stride + x0;
    auto& slot = out[from];
    (slot[0] < 0 ? slot[0] : slot[1]) = static_cast<int>(edges.size());
    edges.push_back(Edge{from, y1 * stride + x1, dir});
  };
  for (int y = 0; y < m.height; ++y) {
    for (int x = 0; x < m.width; ++x) {
      if (!solidAt(m, x, y)) continue;
      if (!solidAt(m, x, y - 1)) add(x, y, x + 1, y, 0);
      if (!solidAt(m, x + 1, y)) add(x + 1, y, x + 1, y + 1, 1);
      if (!solidAt(m, x, y + 1)) add(x + 1, y + 1, x, y + 1, 2);
      if (!solidAt(m, x - 1, y)) add(x, y + 1, x, y, 3);
    }
  }

  std::vector<std::vector<Point>> loops;
  for (std::size_t start = 0; start < edges.size(); ++start) {
    if (edges[start].used) continue;
    std::vector<Point> loop;
    int e = static_cast<int>(start);
    int lastDir = -1;
    while (e >= 0 && !edges[e].used) {
      Edge& edge = edges[e];
      edge.used = true;
      // Only corners are kept: a straight run of edges adds no point.
      if (edge.dir != lastDir)
        loop.push_back(Point{double(edge.from % stride), double(edge.from / stride)});
      lastDir = edge.dir;
      // Each incoming edge has exactly one preferred successor, so the walk stops where it
      // began instead of running on into a loop that touches this one at a corner.
      int next = -1;
      for (int want : {(edge.dir + 1) % 4, edge.dir, (edge.dir + 3) % 4}) {
        for (int cand : out[edge.to]) {
          if (cand >= 0 && edges[cand].dir == want) next = cand;
        }
        if (next >= 0) break;
      }
      e = next;
    }
    // The loop closes on its first edge; drop a first point that lies on a straight run.
    if (loop.size() >= 3 && std::abs(cross(loop.back(), loop[0], loop[1])) < 1e-9)
      loop.erase(loop.begin());
    if (loop.size() >= 3 && signedArea2(loop) > 0) loops.push_back(std::move(loop));
  }
  return loops;
}

double segmentDistance2(Point p, Point a, Point b) {
  double len2 = dist2(a, b);
  if (len2 <= 0) return dist2(p, a);
  double t = std::clamp(((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / len2, 0.0, 1.0);
  return dist2(p, Point{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
}

void douglasPeucker(const std::vector<Point>& pts, std::size_t first, std::size_t last, double eps2,
                    std::vector<bool>& keep) {
  if (last <= first + 1) return;
  double best = -1;
  std::size_t at = first;
  for (std::size_t i = first + 1; i < last; ++i) {
    double d = segmentDistance2(pts[i], pts[first], pts[last]);
    if (d > best) {
      best = d;
      at = i;
    }
  }
  if (best > eps2) {
    keep[at] = true;
    douglasPeucker(pts, first, at, eps2, keep);
    douglasPeucker(pts, at, last, eps2, keep);
  }
}

// Simplifies a closed loop: it is cut at its first point and the point farthest from it, and
// each half is simplified on its own, so both anchors survive.
std::vector<Point> simplifyLoop(const std::vector<Point>& loop, double tolerance) {
  if (tolerance <= 0 || loop.size() <= 4) return loop;
  std::size_t far = 0;
  for (std::size_t i = 1; i < loop.size(); ++i) {
    if (dist2(loop[i], loop[0]) > dist2(loop[far], loop[0])) far = i;
  }
  std::vector<Point> ring(loop);
  ring.push_back(loop[0]);
  std::vector<bool> keep(ring.size(), false);
  keep[0] = keep[far] = keep.back() = true;
  douglasPeucker(ring, 0, far, tolerance * tolerance, keep);
  douglasPeucker(ring, far, ring.size() - 1, tolerance * tolerance, keep);
  std::vector<Point> out;
  for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
    if (keep[i]) out.push_back(ring[i]);
  }
  return out;
}

bool insideOrOnTriangle(Point p, Point a, Point b, Point c) {
  return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Ear clipping over a loop of positive winding; triangles are index triples into the loop.
// A loop that folds over itself after simplification may leave no ear; what remains is dropped.
std::vector<std::vector<int>> triangulate(const std::vector<Point>& poly) {
  std::vector<int> idx(poly.size());
  for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<int>(i);
  std::vector<std::vector<int>> tris;
  while (idx.size() > 3) {
    bool clipped = false;
    const std::size_t n = idx.size();
    for (std::size_t i = 0; i < n && !clipped; ++i) {
      int ip = idx[(i + n - 1) % n], ic = idx[i], in = idx[(i + 1) % n];
      Point a = poly[ip], b = poly[ic], c = poly[in];
      double turn = cross(a, b, c);
      if (std::abs(turn) < 1e-9) {  // a straight corner is no corner: drop it
        idx.erase(idx.begin() + static_cast<long>(i));
        clipped = true;
        break;
      }
      if (turn < 0) continue;
      bool empty = true;
      for (int j : idx) {
        if (j == ip || j == ic || j == in) continue;
        Point p = poly[j];
        if (dist2(p, a) < 1e-12 || dist2(p, b) < 1e-12 || dist2(p, c) < 1e-12) continue;
        if (insideOrOnTriangle(p, a, b, c)) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      tris.push_back({ip, ic, in});
      idx.erase(idx.begin() + static_cast<long>(i));
      clipped = true;
    }
    if (!clipped) return tris;
  }
  if (idx.size() == 3 && cross(poly[idx[0]], poly[idx[1]], poly[idx[2]]) > 0) tris.push_back(idx);
  return tris;
}

bool isConvex(const std::vector<int>& part, const std::vector<Point>& poly) {
  const std::size_t n = part.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (cross(poly[part[i]], poly[part[(i + 1) % n]], poly[part[(i + 2) % n]]) < -1e-9)
      return false;
  }
  return true;
}

// Joins neighbouring triangles across their shared edges while the result stays convex and
// small enough for Box2D (the Hertel-Mehlhorn idea, greedily).
std::vector<std::vector<int>> mergeConvex(std::vector<std::vector<int>> parts,
                                          const std::vector<Point>& poly) {
  bool merged = true;
  while (merged) {
    merged = false;
    for (std::size_t p = 0; p < parts.size() && !merged; ++p) {
      for (std::size_t q = p + 1; q < parts.size() && !merged; ++q) {
        const auto& P = parts[p];
        const auto& Q = parts[q];
        if (P.size() + Q.size() - 2 > static_cast<std::size_t>(kMaxPartVertices)) continue;
        for (std::size_t i = 0; i < P.size() && !merged; ++i) {
          int a = P[i], b = P[(i + 1) % P.size()];
          auto it = std::find(Q.begin(), Q.end(), b);
          if (it == Q.end()) continue;
          std::size_t j = static_cast<std::size_t>(it - Q.begin());
          if (Q[(j + 1) % Q.size()] != a) continue;
          // P walked from b round to a, then Q's points strictly between a and b.
          std::vector<int> joined;
          for (std::size_t k = 0; k < P.size(); ++k) joined.push_back(P[(i + 1 + k) % P.size()]);
          for (std::size_t k = 2; k < Q.size(); ++k) joined.push_back(Q[(j + k) % Q.size()]);
          if (!isConvex(joined, poly)) continue;
          parts[p] = std::move(joined);
          parts.erase(parts.begin() + static_cast<long>(q));
          merged = true;
        }
      }
    }
  }
  return parts;
}

}  // namespace

std::vector<std::vector<Point>> traceOutline(const AlphaMask& mask, double coarseness) {
  std::vector<std::vector<Point>> parts;
  if (mask.empty() || mask.alpha.size() < static_cast<std::size_t>(mask.width) * mask.height) {
    return parts;
  }
  for (const auto& loop : traceLoops(mask)) {
    std::vector<Point> simple = simplifyLoop(loop, coarseness);
    if (simple.size() < 3 || signedArea2(simple) <= 0) continue;
    for (const auto& part : mergeConvex(triangulate(simple), simple)) {
      std::vector<Point> pts;
      for (int i : part) pts.push_back(simple[i]);
      parts.push_back(std::move(pts));
    }
  }
  return parts;
}

Bounds opaqueBounds(const AlphaMask& mask) {
  Bounds b;
  if (mask.empty() || mask.alpha.size() < static_cast<std::size_t>(mask.width) * mask.height)
    return b;
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      if (!solidAt(mask, x, y)) continue;
      b.add(Point{double(x), double(y)});
      b.add(Point{double(x + 1), double(y + 1)});
    }
  }
  return b;
}

std::vector<Point> checkedConvexPart(const std::vector<Point>& meters) {
  // Box2D welds at half a slop and asserts on what is left; a little margin on every test keeps
  // its single-precision arithmetic on the same side as ours.
  const double weld = 0.5 * b2_linearSlop * 1.01;
  std::vector<Point> pts;
  for (const Point& p : meters) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
    bool unique = std::none_of(pts.begin(), pts.end(),
                               [&](const Point& q) { return dist2(p, q) < weld * weld; });
    if (unique) pts.push_back(p);
  }
  if (pts.size() < 3) return {};

  // Andrew's monotone chain; collinear points are left out.
  std::sort(pts.begin(), pts.end(),
            [](const Point& a, const Point& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::vector<Point> hull(2 * pts.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  for (std::size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
    hull[k++] = pts[i - 1];
  }
  hull.resize(k > 0 ? k - 1 : 0);

  // A corner that stands less than a weld's width off the line of its neighbours is one Box2D
  // may see as straight; it goes, so that Box2D's hull has the same corners as ours.
  bool removed = true;
  while (removed && hull.size() >= 3) {
    removed = false;
    for (std::size_t i = 0; i < hull.size(); ++i) {
      Point a = hull[(i + hull.size() - 1) % hull.size()], b = hull[i],
            c = hull[(i + 1) % hull.size()];
      double base = std::sqrt(dist2(a, c));
      if (base <= 0 || std::abs(cross(a, b, c)) / base < weld) {
        hull.erase(hull.begin() + static_cast<long>(i));
        removed = true;
        break;
      }
    }
  }
  if (hull.size() < 3 || hull.size() > static_cast<std::size_t>(kMaxPartVertices)) return {};
  if (std::abs(signedArea2(hull)) * 0.5 <= 1e-6) return {};
  return hull;
}

}  // namespace eng
