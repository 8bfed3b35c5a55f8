/*
 * Rasterises shapes and text on the CPU into the RGBA image a Canvas owns. A shape method walks
 * the pixels of its bounding box, cut to the image, and hands colours to blend, which does the
 * compositing. Rounded boxes, ellipses, rings and lines turn a distance from the pixel centre into
 * partial alpha for a soft edge, while rectangles and polygons take whole pixels. Text finds its
 * characters in the glyph table, draws their set cells through fillRect and notes the string in
 * texts_. Later calls blend over earlier ones, so drawing order decides what shows.
 */
#include "tools/assetgen/canvas.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace assetgen {

namespace {

// 5 x 7 glyphs, one byte per row, the leftmost column in bit 4.
struct Glyph {
  char ch;
  std::array<std::uint8_t, 7> rows;
};

// Searched from the front by glyphFor. The '?' entry has to stay, because it is the fallback for
// characters that are not listed. The lower-case 'x' has a smaller shape of its own beside the
// capital.
constexpr Glyph kGlyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}}, {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}},
    {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}}, {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}}, {'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}},
    {'$', {0x04, 0x0F, 0x14, 0x0E, 0x05, 0x1E, 0x04}}, {'#', {0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A}}, {'%', {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03}},
    {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}}, {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},
    {'=', {0x00, 0x00, 0x1F, 0x00, 0x1F, 0x00, 0x00}}, {'x', {0x00, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x00}},
    {'<', {0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02}}, {'>', {0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08}},
    {' ', {0, 0, 0, 0, 0, 0, 0}},
};

const Glyph* glyphFor(char c) {
  // Lower-case letters borrow the capitals' glyphs, except 'x', which would otherwise never reach
  // its own entry.
  if (c >= 'a' && c <= 'z' && c != 'x') c = static_cast<char>(c - 'a' + 'A');
  for (const Glyph& g : kGlyphs) {
    if (g.ch == c) return &g;
  }
  // Ends after one more call because '?' is in the table. The lookup works on single bytes, so a
  // two-byte UTF-8 character draws two question marks.
  return glyphFor('?');
}

// Rounds to the nearest whole number before limiting it to a byte: 69.6 gives 70, -3 gives 0 and
// 300 gives 255. Without the limit the cast would wrap. The bounds are long because std::clamp
// needs the type that lround returns.
std::uint8_t clampByte(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// Projects p on the line through a and b, then holds t within 0..1 so that points past an end
// measure to that end. With a (0,0), b (10,0) and p (13,4), t is 1.3 cut to 1 and the result is 5.
// Coinciding ends give the distance to that point.
double distToSegment(Pt p, Pt a, Pt b) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
  double qx = a.x + t * dx - p.x, qy = a.y + t * dy - p.y;
  return std::sqrt(qx * qx + qy * qy);
}

// Even-odd test: counts the edges crossed to the right of (x, y), with j trailing i so that the
// last point joins the first. The strict comparison on both ends counts a shared vertex once, and
// it skips level edges before the division by their zero height.
bool insidePolygon(const std::vector<Pt>& pts, double x, double y) {
  bool in = false;
  for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    if ((pts[i].y > y) != (pts[j].y > y) &&
        x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x) {
      in = !in;
    }
  }
  return in;
}

}  // namespace

// Up to 1, f multiplies the channels; above 1, f - 1 is the share of the way to white, full at 2.
// A channel of 100 becomes 70 at 0.7 and 154 at 1.35. Alpha is kept.
Rgba Rgba::shade(double f) const {
  if (f <= 1) return {clampByte(r * f), clampByte(g * f), clampByte(b * f), a};
  double t = std::min(1.0, f - 1);
  return {clampByte(r + (255 - r) * t), clampByte(g + (255 - g) * t), clampByte(b + (255 - b) * t), a};
}

// Sizes below 1 become 1, so there is at least one pixel. The image starts fully transparent. The
// cast comes first so that the product is worked out in size_t and not in int.
Canvas::Canvas(int width, int height) {
  img_.width = std::max(1, width);
  img_.height = std::max(1, height);
  img_.rgba.assign(static_cast<std::size_t>(img_.width) * img_.height * 4, 0);
}

void Canvas::blend(int x, int y, Rgba c) {
  if (x < 0 || y < 0 || x >= img_.width || y >= img_.height || c.a == 0) return;
  std::uint8_t* p = img_.at(x, y);
  // An opaque source hides what was there, so the pixel is replaced without the arithmetic below.
  if (c.a == 255) {
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
    return;
  }
  // Straight (non-premultiplied) source-over.
  double sa = c.a / 255.0, da = p[3] / 255.0;
  double oa = sa + da * (1 - sa);
  // Weights each colour by its alpha and divides by the combined alpha, since the stored channels
  // are not premultiplied. Half-transparent red on an empty pixel thus stays full red at alpha 128
  // and does not darken.
  auto mix = [&](double s, double d) { return oa > 0 ? (s * sa + d * da * (1 - sa)) / oa : 0.0; };
  p[0] = clampByte(mix(c.r, p[0]));
  p[1] = clampByte(mix(c.g, p[1]));
  p[2] = clampByte(mix(c.b, p[2]));
  p[3] = clampByte(oa * 255);
}

// Overwrites the pixels and does not blend, so a transparent colour erases the picture.
void Canvas::clear(Rgba c) {
  for (int y = 0; y < img_.height; ++y) {
    for (int x = 0; x < img_.width; ++x) {
      std::uint8_t* p = img_.at(x, y);
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  }
}

void Canvas::fillRect(double x, double y, double w, double h, Rgba c) {
  // Bounds grow outwards to whole pixels: x 1.5 with w 2 fills columns 1, 2 and 3 at full
  // strength. Neighbouring rectangles that meet at a fraction therefore share a column, which
  // shows with a translucent colour.
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  int x1 = static_cast<int>(std::ceil(x + w)), y1 = static_cast<int>(std::ceil(y + h));
  for (int py = std::max(0, y0); py < std::min(img_.height, y1); ++py) {
    for (int px = std::max(0, x0); px < std::min(img_.width, x1); ++px) blend(px, py, c);
  }
}

void Canvas::strokeRect(double x, double y, double w, double h, double t, Rgba c) {
  fillRect(x, y, w, t, c);
  fillRect(x, y + h - t, w, t, c);
  // The sides leave out the corners that the top and bottom bars have covered, so at whole
  // coordinates a translucent colour is not laid on twice.
  fillRect(x, y + t, t, h - 2 * t, c);
  fillRect(x + w - t, y + t, t, h - 2 * t, c);
}

void Canvas::roundRect(double x, double y, double w, double h, double radius, Rgba fill, Rgba outline,
                       double t) {
  // More than half the shorter side would make the inner box below negative; at exactly half the
  // ends become semicircles.
  radius = std::min({radius, w / 2, h / 2});
  // Signed distance to the rounded box decides fill, outline and a one-pixel soft edge.
  double cx = x + w / 2, cy = y + h / 2;
  for (int py = std::max(0, static_cast<int>(y)); py < std::min(img_.height, static_cast<int>(std::ceil(y + h))); ++py) {
    for (int px = std::max(0, static_cast<int>(x)); px < std::min(img_.width, static_cast<int>(std::ceil(x + w))); ++px) {
      // Taking the absolute value folds the four quadrants into one. qx and qy are then distances
      // past a box shrunk by the radius, both positive only in a corner. In a 10 x 10 box at the
      // origin with radius 2, pixel (9, 5) gives qx 1.5, qy -2.5 and d -0.5, which is full cover,
      // so edges on whole pixels stay crisp.
      double qx = std::abs(px + 0.5 - cx) - (w / 2 - radius);
      double qy = std::abs(py + 0.5 - cy) - (h / 2 - radius);
      double outside = std::sqrt(std::pow(std::max(qx, 0.0), 2) + std::pow(std::max(qy, 0.0), 2));
      double d = outside + std::min(std::max(qx, qy), 0.0) - radius;  // < 0 inside
      if (d > 0.5) continue;
      double cover = std::clamp(0.5 - d, 0.0, 1.0);
      // The outline takes the place of the fill in a band t wide inside the edge. A fill of alpha
      // 0 therefore leaves the middle untouched, which is how a bare frame is drawn; t = 0 gives
      // no outline.
      Rgba c = (t > 0 && d > -t) ? outline : fill;
      blend(px, py, c.withAlpha(clampByte(c.a * cover)));
    }
  }
}

void Canvas::fillEllipse(double cx, double cy, double rx, double ry, Rgba c) {
  ellipse(cx, cy, rx, ry, c, c, 0);
}

void Canvas::ellipse(double cx, double cy, double rx, double ry, Rgba fill, Rgba outline, double t) {
  // The radii are divisors below.
  if (rx <= 0 || ry <= 0) return;
  for (int py = std::max(0, static_cast<int>(cy - ry - 1)); py < std::min(img_.height, static_cast<int>(cy + ry + 2)); ++py) {
    for (int px = std::max(0, static_cast<int>(cx - rx - 1)); px < std::min(img_.width, static_cast<int>(cx + rx + 2)); ++px) {
      double nx = (px + 0.5 - cx) / rx, ny = (py + 0.5 - cy) / ry;
      double r = std::sqrt(nx * nx + ny * ny);
      // Exact for circles. On a long ellipse the outline widens at the far ends: with rx 10, ry 5
      // and t 1 the band is 2 pixels wide there and 1 pixel at the top.
      double d = (r - 1) * std::min(rx, ry);  // approximate distance in pixels, < 0 inside
      if (d > 0.5) continue;
      double cover = std::clamp(0.5 - d, 0.0, 1.0);
      Rgba c = (t > 0 && d > -t) ? outline : fill;
      blend(px, py, c.withAlpha(clampByte(c.a * cover)));
    }
  }
}

void Canvas::ring(double cx, double cy, double rOuter, double rInner, Rgba c) {
  for (int py = std::max(0, static_cast<int>(cy - rOuter - 1)); py < std::min(img_.height, static_cast<int>(cy + rOuter + 2)); ++py) {
    for (int px = std::max(0, static_cast<int>(cx - rOuter - 1)); px < std::min(img_.width, static_cast<int>(cx + rOuter + 2)); ++px) {
      double r = std::hypot(px + 0.5 - cx, py + 0.5 - cy);
      // The nearer of the two rims sets the cover. With radii 10 and 8, a pixel centre at 9 gets
      // full cover and one at 10 gets half.
      double cover = std::clamp(std::min(rOuter - r, r - rInner) + 0.5, 0.0, 1.0);
      if (cover > 0) blend(px, py, c.withAlpha(clampByte(c.a * cover)));
    }
  }
}

void Canvas::fillPolygon(const std::vector<Pt>& pts, Rgba c) { polygon(pts, c, c, 0); }

void Canvas::polygon(const std::vector<Pt>& pts, Rgba fill, Rgba outline, double t) {
  // Fewer than three points enclose nothing, and the code below reads pts[0].
  if (pts.size() < 3) return;
  double minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
  for (const Pt& p : pts) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  for (int py = std::max(0, static_cast<int>(minY)); py < std::min(img_.height, static_cast<int>(std::ceil(maxY))); ++py) {
    for (int px = std::max(0, static_cast<int>(minX)); px < std::min(img_.width, static_cast<int>(std::ceil(maxX))); ++px) {
      // Pixels whose centre lies outside are dropped before the edge test, so the outline shows
      // only on the inner side, t wide. The pixels are taken whole, without a soft edge.
      if (!insidePolygon(pts, px + 0.5, py + 0.5)) continue;
      bool edge = false;
      if (t > 0) {
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size() && !edge; j = i++) {
          edge = distToSegment({px + 0.5, py + 0.5}, pts[j], pts[i]) < t;
        }
      }
      blend(px, py, edge ? outline : fill);
    }
  }
}

void Canvas::line(Pt a, Pt b, double w, Rgba c) {
  int x0 = static_cast<int>(std::min(a.x, b.x) - w), x1 = static_cast<int>(std::max(a.x, b.x) + w + 1);
  int y0 = static_cast<int>(std::min(a.y, b.y) - w), y1 = static_cast<int>(std::max(a.y, b.y) + w + 1);
  for (int py = std::max(0, y0); py < std::min(img_.height, y1); ++py) {
    for (int px = std::max(0, x0); px < std::min(img_.width, x1); ++px) {
      // w is the full width, half on either side of the segment. As the distance is measured to
      // the segment's ends, the line has round caps, and equal ends draw a dot.
      double d = distToSegment({px + 0.5, py + 0.5}, a, b) - w / 2;
      if (d > 0.5) continue;
      blend(px, py, c.withAlpha(clampByte(c.a * std::clamp(0.5 - d, 0.0, 1.0))));
    }
  }
}

void Canvas::gradientRect(double x, double y, double w, double h, Rgba top, Rgba bottom) {
  for (int py = std::max(0, static_cast<int>(y)); py < std::min(img_.height, static_cast<int>(std::ceil(y + h))); ++py) {
    // Runs from 0 on the first row to 1 on the last: with y 0 and h 11, row 5 is halfway. A height
    // of 1 or less keeps the top colour, as h - 1 cannot divide then.
    double t = h > 1 ? (py - y) / (h - 1) : 0;
    Rgba c{clampByte(top.r + (bottom.r - top.r) * t), clampByte(top.g + (bottom.g - top.g) * t),
           clampByte(top.b + (bottom.b - top.b) * t), clampByte(top.a + (bottom.a - top.a) * t)};
    fillRect(x, py, w, 1, c);
  }
}

void Canvas::softSpot(double cx, double cy, double r, Rgba c) {
  for (int py = std::max(0, static_cast<int>(cy - r)); py < std::min(img_.height, static_cast<int>(cy + r + 1)); ++py) {
    for (int px = std::max(0, static_cast<int>(cx - r)); px < std::min(img_.width, static_cast<int>(cx + r + 1)); ++px) {
      double d = std::hypot(px + 0.5 - cx, py + 0.5 - cy) / r;
      if (d >= 1) continue;
      // The squared falloff drops quickly: halfway out a quarter of the alpha is left.
      double f = (1 - d) * (1 - d);
      blend(px, py, c.withAlpha(clampByte(c.a * f)));
    }
  }
}

// A character takes five columns and a gap, and the last gap is taken off: two characters at scale
// 2 are 22 pixels wide.
int Canvas::textWidth(std::string_view s, int scale) {
  return s.empty() ? 0 : static_cast<int>(s.size()) * 6 * scale - scale;
}

// Tries the next size until one side is too small. Four characters in 100 x 20 stop at 2, since
// scale 3 would need 21 rows. Text that does not fit even at 1 still gets 1 and runs past the box.
int Canvas::fitScale(std::string_view s, double w, double h) {
  int scale = 1;
  while (textWidth(s, scale + 1) <= w && 7 * (scale + 1) <= h) ++scale;
  return scale;
}

void Canvas::paste(const Canvas& src, int x, int y) {
  for (int sy = 0; sy < src.height(); ++sy) {
    for (int sx = 0; sx < src.width(); ++sx) {
      const std::uint8_t* px = src.img_.at(sx, sy);
      blend(x + sx, y + sy, Rgba{px[0], px[1], px[2], px[3]});
    }
  }
}

void Canvas::text(std::string_view s, double cx, double cy, int scale, Rgba c) {
  texts_.emplace_back(s);
  int x0 = static_cast<int>(std::lround(cx - textWidth(s, scale) / 2.0));
  int y0 = static_cast<int>(std::lround(cy - 3.5 * scale));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const Glyph* g = glyphFor(s[i]);
    for (int row = 0; row < 7; ++row) {
      for (int col = 0; col < 5; ++col) {
        // 0x10 is the leftmost column's bit, so shifting it right by col reads a row from left to
        // right.
        if (g->rows[row] & (0x10 >> col)) {
          fillRect(x0 + (static_cast<int>(i) * 6 + col) * scale, y0 + row * scale, scale, scale, c);
        }
      }
    }
  }
}

void Canvas::label(std::string_view s, double cx, double cy, int scale, Rgba c, Rgba outline) {
  // At least 1, because o is also the loops' step and a step of 0 would not end. It is half a font
  // cell, rounded down.
  int o = std::max(1, scale / 2);
  for (int dy = -o; dy <= o; dy += o) {
    for (int dx = -o; dx <= o; dx += o) {
      // Eight shifted copies make the outline, and the middle one is left for the fill, which
      // comes last to lie on top. One label therefore adds nine entries to texts_.
      if (dx || dy) text(s, cx + dx, cy + dy, scale, outline);
    }
  }
  text(s, cx, cy, scale, c);
}

}  // namespace assetgen
