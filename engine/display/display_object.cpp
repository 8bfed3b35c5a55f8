/*
 * Holds a drawn object's placement and derives its matrices and boxes from it on demand. No matrix
 * is cached: content bounds and hit tests walk the parent chain afresh, so a change to an ancestor
 * shows at the next call. Position and rotation setters store first and then run the observer,
 * while scale, alpha and anchor setters only store.
 */
#include "engine/display/display_object.h"

#include <atomic>

#include "engine/display/group.h"

namespace eng {
namespace {
std::atomic<std::uint64_t> nextObjectId{1};
}

DisplayObject::DisplayObject() : id_(nextObjectId++) {}

DisplayObject::~DisplayObject() = default;

void DisplayObject::setX(double v) {
  x_ = v;
  notifyTransform();
}

void DisplayObject::setY(double v) {
  y_ = v;
  notifyTransform();
}

void DisplayObject::setPosition(double x, double y) {
  x_ = x;
  y_ = y;
  // Runs once both coordinates are stored, so the observer never sees a half-moved object.
  notifyTransform();
}

void DisplayObject::setRotation(double degrees) {
  rotation_ = degrees;
  notifyTransform();
}

void DisplayObject::setXScale(double v) { xScale_ = v; }
void DisplayObject::setYScale(double v) { yScale_ = v; }

void DisplayObject::setScale(double sx, double sy) {
  xScale_ = sx;
  yScale_ = sy;
}

void DisplayObject::setAlpha(double v) { alpha_ = std::clamp(v, 0.0, 1.0); }

void DisplayObject::setAnchor(double ax, double ay) {
  anchorX_ = ax;
  anchorY_ = ay;
}

void DisplayObject::setTransformSilently(double x, double y, double rotation) {
  x_ = x;
  y_ = y;
  rotation_ = rotation;
}

void DisplayObject::notifyTransform() {
  if (observer_) observer_();
}

Group* DisplayObject::parent() const { return parent_.lock().get(); }

void DisplayObject::removeSelf() {
  // The lock keeps the group alive until remove() returns.
  if (auto p = parent_.lock()) p->remove(this);
}

bool DisplayObject::isOnStage() const {
  const DisplayObject* o = this;
  while (o) {
    if (auto g = dynamic_cast<const Group*>(o); g && g->isStage()) return true;
    o = o->parent();
  }
  return false;
}

bool DisplayObject::isEffectivelyShown() const {
  for (const DisplayObject* o = this; o; o = o->parent()) {
    if (!o->visible_ || o->alpha_ <= 0) return false;
  }
  return true;
}

double DisplayObject::get(Prop p) const {
  switch (p) {
    case Prop::X: return x_;
    case Prop::Y: return y_;
    case Prop::XScale: return xScale_;
    case Prop::YScale: return yScale_;
    case Prop::Rotation: return rotation_;
    case Prop::Alpha: return alpha_;
    case Prop::Width: return width();
    case Prop::Height: return height();
  }
  return 0;
}

void DisplayObject::set(Prop p, double v) {
  switch (p) {
    case Prop::X: setX(v); break;
    case Prop::Y: setY(v); break;
    case Prop::XScale: setXScale(v); break;
    case Prop::YScale: setYScale(v); break;
    case Prop::Rotation: setRotation(v); break;
    case Prop::Alpha: setAlpha(v); break;
    case Prop::Width: setWidth(v); break;
    case Prop::Height: setHeight(v); break;
  }
}

Affine DisplayObject::localTransform() const {
  // Applied right to left: scale, rotate, then move. Unrotated at (100, 50) with scale 2, local
  // (10, 0) lands on (120, 50).
  return Affine::translate(x_, y_) * Affine::rotate(rotation_) * Affine::scale(xScale_, yScale_);
}

Affine DisplayObject::contentTransform() const {
  Affine t = localTransform();
  // Each ancestor multiplies on the left, so it acts after the transforms nearer the object. The
  // walk ends before the stage, whose own transform is left out.
  for (const Group* p = parent(); p && !p->isStage(); p = p->parent()) t = p->localTransform() * t;
  return t;
}

Bounds DisplayObject::localBounds() const {
  if (!hasSize()) return Bounds{};
  double w = width(), h = height();
  // The anchor point becomes the local origin: width 100 with anchor 0.5 spans -50 to 50, with
  // anchor 0 it spans 0 to 100.
  double x0 = -anchorX_ * w, y0 = -anchorY_ * h;
  return Bounds{x0, y0, x0 + w, y0 + h};
}

Bounds DisplayObject::contentBounds() const { return contentTransform().apply(localBounds()); }

Bounds DisplayObject::parentBounds() const { return localTransform().apply(localBounds()); }

bool DisplayObject::dispatchTouch(const TouchEvent& e) {
  if (!touch_) return false;
  TouchEvent copy = e;
  copy.target = this;
  // Keep the object alive while its own handler runs (the handler may remove it).
  auto keep = weak_from_this().lock();
  // A copy is called, so a handler that replaces or clears touch_ does not destroy the function
  // still running.
  auto handler = touch_;
  return handler(copy);
}

bool DisplayObject::hitTest(Point content) const {
  Bounds b = localBounds();
  if (b.empty()) return false;
  return b.contains(contentToLocal(content));
}

}  // namespace eng
