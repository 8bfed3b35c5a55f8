/*
 * Wraps one Box2D body, converting between its meters and radians and the engine's content units
 * and degrees. Reads check `b2_` and give zeros or false once the body is removed. Setters ask
 * changeAllowed first, and those taking numbers then ask finite, which warns through `world_` and
 * so relies on that order. PhysicsWorld fills both pointers in addBody and clears them together in
 * detach.
 */
#include "engine/physics/body.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <cmath>

#include "engine/physics/physics_world.h"

namespace eng {
namespace {
constexpr double kUnits = PhysicsWorld::kUnitsPerMeter;
// Degrees per radian, about 57.3: reads multiply by it and setters divide, so 180 degrees per
// second reaches Box2D as about 3.14.
constexpr double kDegrees = 180.0 / M_PI;
}  // namespace

Body::~Body() = default;

bool Body::changeAllowed(const char* what) const {
  // A removed body is refused silently, as it has no world left to warn through.
  if (!b2_ || !world_) return false;
  if (world_->isLocked()) {
    world_->warn(std::string(what) + " of body '" + name_ + "' refused while the world steps");
    return false;
  }
  return true;
}

// Uses `world_` unchecked, so changeAllowed must have passed first. A single value is tested
// alone, since `w` defaults to a finite 0.
bool Body::finite(const char* what, double v, double w) const {
  if (std::isfinite(v) && std::isfinite(w)) return true;
  // Box2D would carry it into every later step of the body and of whatever it touches.
  world_->warn(std::string(what) + " of body '" + name_ + "' refused: not a number");
  return false;
}

Point Body::position() const {
  if (!b2_) return {};
  b2Vec2 p = b2_->GetPosition();
  return {p.x * kUnits, p.y * kUnits};
}

double Body::rotation() const {
  return b2_ ? b2_->GetAngle() * kDegrees : 0;
}

// Only reads, so it also works while the world is locked; the contact recorder calls it from
// inside the step.
BodyState Body::state() const {
  return BodyState{position(), linearVelocity(), rotation(), angularVelocity()};
}

Point Body::linearVelocity() const {
  if (!b2_) return {};
  b2Vec2 v = b2_->GetLinearVelocity();
  return {v.x * kUnits, v.y * kUnits};
}

void Body::setLinearVelocity(double vx, double vy) {
  if (!changeAllowed("the velocity") || !finite("the velocity", vx, vy)) return;
  b2_->SetLinearVelocity(b2Vec2(float(vx / kUnits), float(vy / kUnits)));
}

double Body::angularVelocity() const {
  return b2_ ? b2_->GetAngularVelocity() * kDegrees : 0;
}

void Body::setAngularVelocity(double degreesPerSecond) {
  if (!changeAllowed("the angular velocity") || !finite("the angular velocity", degreesPerSecond))
    return;
  b2_->SetAngularVelocity(float(degreesPerSecond / kDegrees));
}

bool Body::isBullet() const {
  return b2_ && b2_->IsBullet();
}

void Body::setBullet(bool on) {
  if (changeAllowed("the bullet flag")) b2_->SetBullet(on);
}

bool Body::isSleepingAllowed() const {
  return b2_ && b2_->IsSleepingAllowed();
}

void Body::setSleepingAllowed(bool on) {
  if (changeAllowed("the sleeping flag")) b2_->SetSleepingAllowed(on);
}

bool Body::isAwake() const {
  return b2_ && b2_->IsAwake();
}

void Body::setAwake(bool on) {
  if (changeAllowed("waking")) b2_->SetAwake(on);
}

bool Body::isFixedRotation() const {
  return b2_ && b2_->IsFixedRotation();
}

void Body::setFixedRotation(bool on) {
  if (changeAllowed("the fixed rotation")) b2_->SetFixedRotation(on);
}

double Body::gravityScale() const {
  return b2_ ? b2_->GetGravityScale() : 0;
}

void Body::setGravityScale(double scale) {
  if (!changeAllowed("the gravity scale") || !finite("the gravity scale", scale)) return;
  b2_->SetGravityScale(float(scale));
  // A sleeping body would not notice its new weight until something woke it.
  b2_->SetAwake(true);
}

bool Body::isSensor() const {
  if (!b2_) return false;
  for (const b2Fixture* f = b2_->GetFixtureList(); f; f = f->GetNext()) {
    if (f->IsSensor()) return true;
  }
  return false;
}

std::uint16_t Body::category() const {
  // Box2D puts each new fixture at the head of its list, so with several fixtures this reads the
  // one created last. A body without fixtures gives 0, like a removed one.
  const b2Fixture* f = b2_ ? b2_->GetFixtureList() : nullptr;
  return f ? f->GetFilterData().categoryBits : 0;
}

std::uint16_t Body::mask() const {
  const b2Fixture* f = b2_ ? b2_->GetFixtureList() : nullptr;
  return f ? f->GetFilterData().maskBits : 0;
}

void Body::setSensor(bool on) {
  if (!changeAllowed("the sensor flag")) return;
  // An outline can be split into several fixtures, so the flag goes to all of them.
  for (b2Fixture* f = b2_->GetFixtureList(); f; f = f->GetNext()) f->SetSensor(on);
  // A ball asleep on a floor that turns into a sensor must wake up to fall through it; Box2D
  // only wakes the body whose fixture changed, and a static one not even that.
  for (b2ContactEdge* e = b2_->GetContactList(); e; e = e->next) e->other->SetAwake(true);
}

ListenerId Body::addContactListener(ContactListener fn) {
  // A removed body stores nothing and returns 0.
  if (!world_) return 0;
  return listeners_.add(std::move(fn));
}

void Body::removeContactListener(ListenerId id) {
  // Needs no world check: the list belongs to the body itself and outlives its removal.
  listeners_.remove(id);
}

}  // namespace eng
