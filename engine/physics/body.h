// Body: one physics body attached to a display object. Made by PhysicsWorld::addBody, which
// keeps it until removeBody or the world's end; a handle kept after that is inert (reads give
// zeros, changes are ignored).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/affine.h"
#include "engine/display/display_object.h"
#include "engine/physics/body_def.h"
#include "engine/util/listener_list.h"

class b2Body;

namespace eng {

class Body;
class PhysicsWorld;

// Where a body was and how it moved, in content units (per second) and degrees (per second).
struct BodyState {
  Point position;
  Point velocity;
  double rotation = 0;
  double angularVelocity = 0;
};

// The beginning of a contact between two bodies, with both bodies' states as they were at the
// moment the contact began inside the step (before the step's collision response). A body's own
// contact listener hears it with itself as `a`.
struct ContactEvent {
  std::shared_ptr<Body> a, b;
  BodyState stateA, stateB;
};
using ContactListener = std::function<void(const ContactEvent&)>;

class Body : public std::enable_shared_from_this<Body> {
 public:
  ~Body();
  Body(const Body&) = delete;
  Body& operator=(const Body&) = delete;

  const std::string& name() const { return name_; }
  BodyType type() const { return type_; }
  // The display object the body moves; null once it is gone.
  DisplayObjectPtr object() const { return object_.lock(); }
  // True once removed from its world (or the world has ended).
  bool isRemoved() const { return b2_ == nullptr; }

  // Position (content units, the display object's parent coordinates) and rotation (degrees).
  Point position() const;
  double rotation() const;
  BodyState state() const;

  // Content units per second. Velocities and gravity scales that are not numbers are refused
  // with a warning, as is moving the display object to such a place.
  Point linearVelocity() const;
  void setLinearVelocity(double vx, double vy);
  // Degrees per second, clockwise on screen.
  double angularVelocity() const;
  void setAngularVelocity(double degreesPerSecond);

  // Continuous collision against other moving bodies, for fast bodies such as the ball.
  bool isBullet() const;
  void setBullet(bool on);
  bool isSleepingAllowed() const;
  void setSleepingAllowed(bool on);
  bool isAwake() const;
  void setAwake(bool on);
  bool isFixedRotation() const;
  void setFixedRotation(bool on);
  double gravityScale() const;
  void setGravityScale(double scale);
  // The sensor flag of every fixture of the body; true when any fixture is a sensor.
  bool isSensor() const;
  void setSensor(bool on);
  // The collision category and mask of the body's first fixture; 0 once the body is gone.
  std::uint16_t category() const;
  std::uint16_t mask() const;

  // Hears the contacts that begin with this body, after the global listeners. Listeners are
  // called after the step, so they may change or remove bodies.
  ListenerId addContactListener(ContactListener fn);
  void removeContactListener(ListenerId id);

 private:
  friend class PhysicsWorld;
  Body() = default;
  // True when a change may reach Box2D now; warns about the refused change otherwise.
  bool changeAllowed(const char* what) const;
  // True when the values are finite; warns about the refused change otherwise.
  bool finite(const char* what, double v, double w = 0) const;

  PhysicsWorld* world_ = nullptr;
  b2Body* b2_ = nullptr;
  std::weak_ptr<DisplayObject> object_;
  std::string name_;
  BodyType type_ = BodyType::Dynamic;
  ListenerList<void(const ContactEvent&)> listeners_;
};

using BodyPtr = std::shared_ptr<Body>;

}  // namespace eng
