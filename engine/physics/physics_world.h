// PhysicsWorld: the per-app Box2D world (app.service<eng::PhysicsWorld>()). 60 content units are
// one meter; y grows downwards and rotations are degrees clockwise, like the display list. When
// started it takes one fixed step of 1/30 s in every frame's physics step, moves the display
// objects of non-static bodies, then hands the contacts that began to the listeners.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/physics/body.h"
#include "engine/physics/body_def.h"

namespace eng {

class App;

class PhysicsWorld {
 public:
  static constexpr double kUnitsPerMeter = 60;
  static constexpr double kStepSeconds = 1.0 / 30;
  // 9.8 m/s² downwards.
  static constexpr double kDefaultGravity = 9.8 * kUnitsPerMeter;

  explicit PhysicsWorld(App& app);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // start steps the world in every frame from the next physics step; pause halts it with every
  // body kept as it is; stop halts it and removes every body (listeners stay).
  void start();
  void pause();
  void stop();
  bool isRunning() const { return running_; }

  // Content units per second squared; a value that is not a number is refused with a warning.
  void setGravity(double gx, double gy);
  Point gravity() const;

  // Makes a body at the object's position and rotation and attaches it: setting the object's
  // x, y or rotation moves the body; stepping moves the object. An object that already has a
  // body gets the new one in its place. Null when the object is null or the world is stepping.
  // A position or rotation of the object that is not a number starts the body at 0 there.
  BodyPtr addBody(const DisplayObjectPtr& object, const BodyDef& def);
  // Destroys the body and detaches its object. Refused while the world is stepping.
  void removeBody(const BodyPtr& body);
  // The body attached to an object, or null.
  BodyPtr bodyOf(const DisplayObject& object) const;
  std::size_t bodyCount() const { return bodies_.size(); }

  // Hears every contact that begins, before the bodies' own listeners.
  ListenerId addContactListener(ContactListener fn);
  void removeContactListener(ListenerId id);

  // One fixed step, the object updates and the contact dispatch. The frame's physics step calls
  // it while the world runs; benchmarks and tools may call it directly.
  void step();
  // True inside Box2D's step, when no body may be made, destroyed or changed.
  bool isLocked() const;

 private:
  friend class Body;
  struct Impl;
  struct PendingContact {
    Body* a;
    Body* b;
    BodyState stateA, stateB;
  };

  void onObjectMoved(Body& body);
  void detach(Body& body);
  void dispatch(const std::vector<PendingContact>& contacts);
  void warn(const std::string& what) const;

  App& app_;
  std::unique_ptr<Impl> impl_;
  bool running_ = false;
  ListenerId hook_ = 0;
  std::vector<BodyPtr> bodies_;  // in creation order, which is the order objects are moved
  std::unordered_map<std::uint64_t, Body*> byObject_;
  ListenerList<void(const ContactEvent&)> listeners_;
};

}  // namespace eng
