// Plain shapes: rectangles, circles and lines, filled with a Paint and optionally stroked.
#pragma once

#include <memory>
#include <vector>

#include "engine/display/display_object.h"
#include "engine/display/paint.h"

namespace eng {

// A box placed by its anchor. Size, fill and stroke are read afresh on each render, so a setter
// needs no rebuild step.
class Rect : public DisplayObject {
 public:
  static std::shared_ptr<Rect> create(double x, double y, double w, double h);

  bool hasSize() const override { return true; }
  double width() const override { return w_; }
  double height() const override { return h_; }
  // Negative sizes become 0, and a box with either side at 0 isn't drawn at all, stroke included.
  void setWidth(double w) override { w_ = std::max(0.0, w); }
  void setHeight(double h) override { h_ = std::max(0.0, h); }

  void setFill(Paint p) { fill_ = std::move(p); }
  void setFillColor(Color c) { fill_ = Paint::solid(c); }
  const Paint& fill() const { return fill_; }
  // A width of 0 or less turns the outline off. The stroke is centred on the edge, so half of it
  // lies outside the box.
  void setStroke(Color c, double width) {
    stroke_ = c;
    strokeWidth_ = width;
  }

  Bounds localBounds() const override;
  bool hitTest(Point content) const override;
  void render(Renderer& r, const Affine& world, float alpha) override;

 protected:
  Rect() = default;

 private:
  double w_ = 0, h_ = 0;
  Paint fill_;
  Color stroke_;
  double strokeWidth_ = 0;
};

// A circle whose local origin is its centre; drawing and bounds use the radius and leave the
// anchor out.
class Circle : public DisplayObject {
 public:
  static std::shared_ptr<Circle> create(double x, double y, double radius);

  double radius() const { return radius_; }
  void setRadius(double r) { radius_ = std::max(0.0, r); }
  bool hasSize() const override { return true; }
  double width() const override { return radius_ * 2; }
  double height() const override { return radius_ * 2; }
  // Width and height share one radius, so the last setter wins: setWidth(100) then setHeight(40)
  // leaves a radius of 20 and a width of 40.
  void setWidth(double w) override { setRadius(w / 2); }
  void setHeight(double h) override { setRadius(h / 2); }

  void setFill(Paint p) { fill_ = std::move(p); }
  void setFillColor(Color c) { fill_ = Paint::solid(c); }
  void setStroke(Color c, double width) {
    stroke_ = c;
    strokeWidth_ = width;
  }

  Bounds localBounds() const override;
  bool hitTest(Point content) const override;
  void render(Renderer& r, const Affine& world, float alpha) override;

 protected:
  Circle() = default;

 private:
  double radius_ = 0;
  Paint fill_;
  Color stroke_;
  double strokeWidth_ = 0;
};

// A polyline through points given in its own coordinates (its position is the origin).
class Line : public DisplayObject {
 public:
  static std::shared_ptr<Line> create(double x1, double y1, double x2, double y2);

  // Takes coordinates relative to the line's position, unlike create, whose two ends are both in
  // the same space as that position.
  void append(double x, double y) { points_.push_back({x, y}); }
  void setStroke(Color c, double width) {
    color_ = c;
    strokeWidth_ = width;
  }
  const std::vector<Point>& points() const { return points_; }

  Bounds localBounds() const override;
  // Lines report no hit at any point, however wide the stroke.
  bool hitTest(Point) const override { return false; }
  void render(Renderer& r, const Affine& world, float alpha) override;

 protected:
  Line() = default;

 private:
  std::vector<Point> points_;
  Color color_;
  // Starts at 1, not 0 as in the filled shapes, because the stroke is all that a line draws.
  double strokeWidth_ = 1;
};

}  // namespace eng
