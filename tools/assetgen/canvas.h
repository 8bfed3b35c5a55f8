// A small CPU painter for the placeholder art: flat shapes with outlines, gradients and a blocky
// built-in font, so every generated picture is reproducible byte for byte on any machine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/pixels.h"

namespace assetgen {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  Rgba withAlpha(std::uint8_t alpha) const { return {r, g, b, alpha}; }
  // The same hue darkened (f < 1) or lightened towards white (f > 1).
  Rgba shade(double f) const;
};

struct Pt {
  double x = 0, y = 0;
};

class Canvas {
 public:
  Canvas(int width, int height);

  int width() const { return img_.width; }
  int height() const { return img_.height; }
  const eng::PixelImage& image() const { return img_; }
  eng::PixelImage take() { return std::move(img_); }

  // Source-over blend of one pixel; coordinates outside the canvas are ignored.
  void blend(int x, int y, Rgba c);
  void clear(Rgba c);

  void fillRect(double x, double y, double w, double h, Rgba c);
  void strokeRect(double x, double y, double w, double h, double line, Rgba c);
  // Rounded rectangle with an optional outline drawn inside its edge.
  void roundRect(double x, double y, double w, double h, double radius, Rgba fill, Rgba outline,
                 double line);
  void fillEllipse(double cx, double cy, double rx, double ry, Rgba c);
  void ellipse(double cx, double cy, double rx, double ry, Rgba fill, Rgba outline, double line);
  void ring(double cx, double cy, double rOuter, double rInner, Rgba c);
  void fillPolygon(const std::vector<Pt>& pts, Rgba c);
  void polygon(const std::vector<Pt>& pts, Rgba fill, Rgba outline, double line);
  void line(Pt a, Pt b, double width, Rgba c);
  // Vertical gradient from `top` to `bottom` over a rectangle.
  void gradientRect(double x, double y, double w, double h, Rgba top, Rgba bottom);
  // Another canvas drawn over this one with its top-left corner at (x, y).
  void paste(const Canvas& src, int x, int y);
  // A soft round spot fading from `c` in the middle to transparent at the edge.
  void softSpot(double cx, double cy, double r, Rgba c);

  // Blocky upper-case text; `scale` is the size of one font cell in pixels. Centred on (cx, cy).
  void text(std::string_view s, double cx, double cy, int scale, Rgba c);
  // The same with a dark one-cell outline, readable on any background.
  void label(std::string_view s, double cx, double cy, int scale, Rgba c, Rgba outline);
  // The largest cell size at which `s` fits in `w` x `h` (at least 1).
  static int fitScale(std::string_view s, double w, double h);
  static int textWidth(std::string_view s, int scale);
  // Every text written on the canvas so far, in order (a label's outline copies included).
  const std::vector<std::string>& texts() const { return texts_; }

 private:
  eng::PixelImage img_;
  std::vector<std::string> texts_;
};

}  // namespace assetgen
