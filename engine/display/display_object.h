// DisplayObject: the base of everything drawn. Held by shared_ptr; a group owns its children and
// a child knows its parent weakly. A removed object can still be touched safely by whoever holds
// it; it is simply no longer drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/display/affine.h"
#include "engine/display/color.h"
#include "engine/display/touch_event.h"

namespace eng {

class Group;
class Renderer;

// Properties that transitions animate.
enum class Prop { X, Y, XScale, YScale, Rotation, Alpha, Width, Height };

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  DisplayObject();
  virtual ~DisplayObject();
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  // Position in the parent's coordinates; rotation in degrees, clockwise.
  double x() const { return x_; }
  double y() const { return y_; }
  void setX(double v);
  void setY(double v);
  void setPosition(double x, double y);
  double rotation() const { return rotation_; }
  void setRotation(double degrees);
  // Negative scales mirror.
  double xScale() const { return xScale_; }
  double yScale() const { return yScale_; }
  void setXScale(double v);
  void setYScale(double v);
  void setScale(double sx, double sy);

  // Opacity 0..1, multiplied down the tree. An object at alpha 0 takes no touches.
  double alpha() const { return alpha_; }
  void setAlpha(double v);
  bool isVisible() const { return visible_; }
  void setVisible(bool v) { visible_ = v; }

  // Where the object's own box sits on its position: 0 left/top, 0.5 centre, 1 right/bottom.
  double anchorX() const { return anchorX_; }
  double anchorY() const { return anchorY_; }
  void setAnchor(double ax, double ay);

  BlendMode blendMode() const { return blend_; }
  void setBlendMode(BlendMode m) { blend_ = m; }

  // Optional name, for finding objects (scripts and tests tap them by name).
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }

  // Unique for the life of the process.
  std::uint64_t id() const { return id_; }

  Group* parent() const;
  std::shared_ptr<Group> parentPtr() const { return parent_.lock(); }
  // Detaches from the parent. Harmless when already detached.
  void removeSelf();
  // True while the parent chain reaches the app's stage.
  bool isOnStage() const;
  // True when this object and every ancestor are visible with alpha above 0.
  bool isEffectivelyShown() const;

  // Size of the object's own box, for objects that have one (images, rects, texts).
  virtual bool hasSize() const { return false; }
  virtual double width() const { return 0; }
  virtual double height() const { return 0; }
  virtual void setWidth(double) {}
  virtual void setHeight(double) {}

  // Generic property access, used by transitions.
  double get(Prop p) const;
  void set(Prop p, double v);

  // This object's transform into its parent's coordinates.
  Affine localTransform() const;
  // This object's transform into content (stage) coordinates.
  Affine contentTransform() const;
  Point localToContent(Point p) const { return contentTransform().apply(p); }
  Point contentToLocal(Point p) const { return contentTransform().inverse().apply(p); }
  // The object's own box in its own coordinates (before its transform); empty for none.
  virtual Bounds localBounds() const;
  // The object's box (children included for groups) in content coordinates.
  virtual Bounds contentBounds() const;
  // Bounds in the parent's coordinates.
  Bounds parentBounds() const;

  // Touch handling: a handler that returns true swallows the touch. Only objects with a
  // handler (or that ask for touches) are hit-tested.
  void setTouchHandler(std::function<bool(const TouchEvent&)> handler) { touch_ = std::move(handler); }
  bool hasTouchHandler() const { return static_cast<bool>(touch_); }
  bool dispatchTouch(const TouchEvent& e);
  // True when the content point lies on this object's own shape.
  virtual bool hitTest(Point content) const;

  // Physics (or anything else) hears of x, y or rotation set from outside.
  void setTransformObserver(std::function<void()> fn) { observer_ = std::move(fn); }
  // Sets position and rotation without telling the observer (physics writing its results back).
  void setTransformSilently(double x, double y, double rotation);

  // Draws this object under the given content-to-window transform and inherited alpha.
  virtual void render(Renderer& r, const Affine& world, float alpha) = 0;
  // True when render() with these arguments would wholly hide what was drawn before it.
  virtual bool covers(Renderer&, const Affine&, float) { return false; }

 protected:
  void notifyTransform();

 private:
  friend class Group;
  double x_ = 0, y_ = 0, rotation_ = 0, xScale_ = 1, yScale_ = 1, alpha_ = 1;
  double anchorX_ = 0.5, anchorY_ = 0.5;
  bool visible_ = true;
  BlendMode blend_ = BlendMode::Normal;
  std::string name_;
  std::uint64_t id_;
  std::weak_ptr<Group> parent_;
  std::function<bool(const TouchEvent&)> touch_;
  std::function<void()> observer_;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

}  // namespace eng
