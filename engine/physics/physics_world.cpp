#include "engine/physics/physics_world.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_common.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/app/app.h"
#include "engine/physics/outline.h"

namespace eng {
namespace {

constexpr double kUnits = PhysicsWorld::kUnitsPerMeter;
constexpr double kRadians = M_PI / 180.0;
// Box2D's recommended iteration counts.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Nothing thinner than this reaches Box2D: a degenerate box grows to it.
constexpr double kMinHalfExtent = b2_linearSlop;

b2BodyType toB2(BodyType t) {
  switch (t) {
    case BodyType::Static:
      return b2_staticBody;
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Dynamic:
      return b2_dynamicBody;
  }
  return b2_dynamicBody;
}

Body* bodyOfFixture(b2Fixture* f) {
  return reinterpret_cast<Body*>(f->GetBody()->GetUserData().pointer);
}

// A box in meters, never thinner than Box2D can take.
b2PolygonShape boxShape(double cx, double cy, double w, double h, double degrees) {
  double hx = std::isfinite(w) ? std::max(std::abs(w) * 0.5, kMinHalfExtent) : kMinHalfExtent;
  double hy = std::isfinite(h) ? std::max(std::abs(h) * 0.5, kMinHalfExtent) : kMinHalfExtent;
  b2PolygonShape s;
  s.SetAsBox(float(hx), float(hy),
             b2Vec2(float(std::isfinite(cx) ? cx : 0), float(std::isfinite(cy) ? cy : 0)),
             float(std::isfinite(degrees) ? degrees * kRadians : 0));
  return s;
}

// The box around some points (meters), as the stand-in for an outline with no usable part.
b2PolygonShape boundingBoxShape(const Bounds& b) {
  if (b.empty()) return boxShape(0, 0, 0, 0, 0);
  return boxShape((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2, b.width(), b.height(), 0);
}

// Checked convex parts (meters) as Box2D polygons; parts Box2D would refuse are left out.
std::vector<b2PolygonShape> polygonShapes(const std::vector<std::vector<Point>>& parts) {
  std::vector<b2PolygonShape> out;
  for (const auto& part : parts) {
    std::vector<Point> hull = checkedConvexPart(part);
    if (hull.empty()) continue;
    b2Vec2 pts[b2_maxPolygonVertices];
    for (std::size_t i = 0; i < hull.size(); ++i)
      pts[i] = b2Vec2(float(hull[i].x), float(hull[i].y));
    b2PolygonShape s;
    s.Set(pts, static_cast<int32>(hull.size()));
    out.push_back(s);
  }
  return out;
}

bool finiteTransform(double x, double y, double rotation) {
  return std::isfinite(x) && std::isfinite(y) && std::isfinite(rotation);
}

class ContactRecorder : public b2ContactListener {
 public:
  void BeginContact(b2Contact* contact) override {
    Body* a = bodyOfFixture(contact->GetFixtureA());
    Body* b = bodyOfFixture(contact->GetFixtureB());
    if (!a || !b) return;
    // The states are read now, inside the step, before the solver answers the contact.
    pending.push_back({a, b, a->state(), b->state()});
  }
  struct Entry {
    Body* a;
    Body* b;
    BodyState stateA, stateB;
  };
  std::vector<Entry> pending;
};

}  // namespace

struct PhysicsWorld::Impl {
  b2World world{b2Vec2(0, float(kDefaultGravity / kUnits))};
  ContactRecorder recorder;
  // Traced outlines in pixels, by cache key and coarseness.
  std::map<std::pair<std::string, double>, std::vector<std::vector<Point>>> outlines;

  // Every Box2D shape of one fixture record, in meters around the body's origin.
  std::vector<std::unique_ptr<b2Shape>> shapesOf(const FixtureDef& def);
};

std::vector<std::unique_ptr<b2Shape>> PhysicsWorld::Impl::shapesOf(const FixtureDef& def) {
  std::vector<std::unique_ptr<b2Shape>> out;
  auto addPolygons = [&](const std::vector<std::vector<Point>>& parts, const Bounds& fallback) {
    for (auto& s : polygonShapes(parts)) out.push_back(std::make_unique<b2PolygonShape>(s));
    if (out.empty()) out.push_back(std::make_unique<b2PolygonShape>(boundingBoxShape(fallback)));
  };

  if (const auto* c = std::get_if<CircleShape>(&def.shape)) {
    auto s = std::make_unique<b2CircleShape>();
    double r = std::isfinite(c->radius) ? std::abs(c->radius) / kUnits : 0;
    s->m_radius = float(std::max(r, kMinHalfExtent));
    s->m_p.Set(float(std::isfinite(c->x) ? c->x / kUnits : 0),
               float(std::isfinite(c->y) ? c->y / kUnits : 0));
    out.push_back(std::move(s));
  } else if (const auto* b = std::get_if<BoxShape>(&def.shape)) {
    out.push_back(std::make_unique<b2PolygonShape>(
        boxShape(b->x / kUnits, b->y / kUnits, b->width / kUnits, b->height / kUnits, b->angle)));
  } else if (const auto* p = std::get_if<PolygonShape>(&def.shape)) {
    std::vector<Point> meters;
    Bounds box;
    for (const Point& q : p->points) {
      meters.push_back({q.x / kUnits, q.y / kUnits});
      if (std::isfinite(q.x) && std::isfinite(q.y)) box.add(meters.back());
    }
    addPolygons({meters}, box);
  } else if (const auto* o = std::get_if<OutlineShape>(&def.shape)) {
    const double scale = (std::isfinite(o->scale) ? o->scale : 1) / kUnits;
    if (!o->mask || o->mask->empty()) {
      // A missing image: the box of its size, or the smallest box when even that is unknown.
      Bounds box;
      box.add(Point{-o->fallbackWidth / 2 / kUnits, -o->fallbackHeight / 2 / kUnits});
      box.add(Point{o->fallbackWidth / 2 / kUnits, o->fallbackHeight / 2 / kUnits});
      addPolygons({}, box);
      return out;
    }
    const AlphaMask& mask = *o->mask;
    const std::vector<std::vector<Point>>* pixels = nullptr;
    std::vector<std::vector<Point>> uncached;
    // A coarseness that is not a number would also break the cache's ordering.
    const double coarseness =
        std::isfinite(o->coarseness) ? std::max(0.0, o->coarseness) : OutlineShape{}.coarseness;
    if (!o->cacheKey.empty()) {
      auto key = std::make_pair(o->cacheKey, coarseness);
      auto it = outlines.find(key);
      if (it == outlines.end()) it = outlines.emplace(key, traceOutline(mask, coarseness)).first;
      pixels = &it->second;
    } else {
      uncached = traceOutline(mask, coarseness);
      pixels = &uncached;
    }
    // The mask's centre sits on the body's origin.
    auto toMeters = [&](Point q) {
      return Point{(q.x - mask.width / 2.0) * scale, (q.y - mask.height / 2.0) * scale};
    };
    std::vector<std::vector<Point>> parts;
    for (const auto& part : *pixels) {
      parts.emplace_back();
      for (const Point& q : part) parts.back().push_back(toMeters(q));
    }
    Bounds opaque = opaqueBounds(mask);
    if (opaque.empty()) opaque = Bounds{0, 0, double(mask.width), double(mask.height)};
    Bounds box;
    box.add(toMeters({opaque.xMin, opaque.yMin}));
    box.add(toMeters({opaque.xMax, opaque.yMax}));
    addPolygons(parts, box);
  }
  return out;
}

PhysicsWorld::PhysicsWorld(App& app) : app_(app), impl_(std::make_unique<Impl>()) {
  impl_->world.SetContactListener(&impl_->recorder);
  hook_ = app_.addStepHook(FrameStep::Physics, [this] {
    if (running_) step();
  });
}

PhysicsWorld::~PhysicsWorld() {
  app_.removeStepHook(hook_);
  for (auto& body : bodies_) detach(*body);
  bodies_.clear();
  impl_->world.SetContactListener(nullptr);
}

void PhysicsWorld::warn(const std::string& what) const {
  std::fprintf(stderr, "warning: physics: %s\n", what.c_str());
}

bool PhysicsWorld::isLocked() const {
  return impl_->world.IsLocked();
}

void PhysicsWorld::start() {
  running_ = true;
}

void PhysicsWorld::pause() {
  running_ = false;
}

void PhysicsWorld::stop() {
  running_ = false;
  if (isLocked()) {
    warn("removing the bodies refused while the world steps");
    return;
  }
  auto bodies = bodies_;
  for (auto& b : bodies) removeBody(b);
  impl_->recorder.pending.clear();
}

void PhysicsWorld::setGravity(double gx, double gy) {
  if (!std::isfinite(gx) || !std::isfinite(gy)) {
    warn("a gravity that is not a number refused");
    return;
  }
  impl_->world.SetGravity(b2Vec2(float(gx / kUnits), float(gy / kUnits)));
}

Point PhysicsWorld::gravity() const {
  b2Vec2 g = impl_->world.GetGravity();
  return {g.x * kUnits, g.y * kUnits};
}

BodyPtr PhysicsWorld::addBody(const DisplayObjectPtr& object, const BodyDef& def) {
  if (!object) {
    warn("a body needs a display object");
    return nullptr;
  }
  if (isLocked()) {
    warn("adding body '" + def.name + "' refused while the world steps");
    return nullptr;
  }
  if (auto old = bodyOf(*object)) removeBody(old);

  // Box2D aborts on a body made at a place or angle that is not a number; such a coordinate
  // starts at 0 instead, and stepping gives the object the body's place.
  double x = object->x(), y = object->y(), rotation = object->rotation();
  if (!finiteTransform(x, y, rotation)) {
    warn("body '" + def.name + "' made at a position or rotation that is not a number; 0 used");
    if (!std::isfinite(x)) x = 0;
    if (!std::isfinite(y)) y = 0;
    if (!std::isfinite(rotation)) rotation = 0;
  }
  b2BodyDef bd;
  bd.type = toB2(def.type);
  bd.position.Set(float(x / kUnits), float(y / kUnits));
  bd.angle = float(rotation * kRadians);
  bd.bullet = def.bullet;
  bd.allowSleep = def.sleepingAllowed;
  bd.awake = def.awake;
  bd.fixedRotation = def.fixedRotation;
  bd.gravityScale = float(std::isfinite(def.gravityScale) ? def.gravityScale : 1);

  BodyPtr body(new Body());
  body->world_ = this;
  body->object_ = object;
  body->name_ = def.name;
  body->type_ = def.type;
  bd.userData.pointer = reinterpret_cast<uintptr_t>(body.get());
  body->b2_ = impl_->world.CreateBody(&bd);

  std::vector<FixtureDef> fixtures = def.fixtures;
  if (fixtures.empty()) fixtures.push_back(FixtureDef{.shape = BoxShape{.width = 0, .height = 0}});
  for (const FixtureDef& f : fixtures) {
    for (auto& shape : impl_->shapesOf(f)) {
      b2FixtureDef fd;
      fd.shape = shape.get();
      fd.density = float(std::max(0.0, f.density));
      fd.friction = float(std::max(0.0, f.friction));
      fd.restitution = float(std::max(0.0, f.bounce));
      fd.isSensor = f.sensor;
      fd.filter.categoryBits = f.category;
      fd.filter.maskBits = f.mask;
      body->b2_->CreateFixture(&fd);
    }
  }

  std::weak_ptr<Body> weak = body;
  object->setTransformObserver([this, weak] {
    if (auto b = weak.lock()) onObjectMoved(*b);
  });
  bodies_.push_back(body);
  byObject_[object->id()] = body.get();
  return body;
}

void PhysicsWorld::onObjectMoved(Body& body) {
  auto object = body.object();
  if (!object || !body.changeAllowed("moving the body")) return;
  if (!finiteTransform(object->x(), object->y(), object->rotation())) {
    // Refused: the body stays where it was, and the next step puts the object back there.
    warn("moving body '" + body.name_ + "' to a position or rotation that is not a number refused");
    return;
  }
  body.b2_->SetTransform(b2Vec2(float(object->x() / kUnits), float(object->y() / kUnits)),
                         float(object->rotation() * kRadians));
  // A body moved by hand must take part in the next step even if it had fallen asleep.
  if (body.type_ != BodyType::Static) body.b2_->SetAwake(true);
}

void PhysicsWorld::detach(Body& body) {
  if (auto object = body.object()) {
    object->setTransformObserver(nullptr);
    auto it = byObject_.find(object->id());
    if (it != byObject_.end() && it->second == &body) byObject_.erase(it);
  }
  body.b2_ = nullptr;
  body.world_ = nullptr;
}

void PhysicsWorld::removeBody(const BodyPtr& body) {
  if (!body || body->world_ != this) return;
  if (isLocked()) {
    warn("removing body '" + body->name_ + "' refused while the world steps");
    return;
  }
  impl_->world.DestroyBody(body->b2_);
  // Ids, not the object, find the map entry: the object may already be gone.
  std::erase_if(byObject_, [&](const auto& kv) { return kv.second == body.get(); });
  detach(*body);
  std::erase(bodies_, body);
}

BodyPtr PhysicsWorld::bodyOf(const DisplayObject& object) const {
  auto it = byObject_.find(object.id());
  return it == byObject_.end() ? nullptr : it->second->shared_from_this();
}

ListenerId PhysicsWorld::addContactListener(ContactListener fn) {
  return listeners_.add(std::move(fn));
}

void PhysicsWorld::removeContactListener(ListenerId id) {
  listeners_.remove(id);
}

void PhysicsWorld::step() {
  if (isLocked()) return;
  impl_->recorder.pending.clear();
  impl_->world.Step(float(kStepSeconds), kVelocityIterations, kPositionIterations);

  for (auto& body : bodies_) {
    if (body->type_ == BodyType::Static) continue;
    if (auto object = body->object()) {
      // Box2D keeps single precision; a coordinate the body did not change keeps the
      // object's exact value instead of coming back rounded.
      b2Vec2 p = body->b2_->GetPosition();
      float angle = body->b2_->GetAngle();
      auto keep = [](double mine, float theirs, double per) {
        return float(mine / per) == theirs ? mine : theirs * per;
      };
      object->setTransformSilently(keep(object->x(), p.x, kUnits), keep(object->y(), p.y, kUnits),
                                   keep(object->rotation(), angle, 1 / kRadians));
    }
  }

  std::vector<PendingContact> contacts;
  for (const auto& e : impl_->recorder.pending) contacts.push_back({e.a, e.b, e.stateA, e.stateB});
  impl_->recorder.pending.clear();
  dispatch(contacts);
}

void PhysicsWorld::dispatch(const std::vector<PendingContact>& contacts) {
  // Removing bodies during the dispatch is allowed: later contacts of a removed body are
  // dropped, as Box2D would not have reported them. The bodies stay alive until it ends.
  std::vector<BodyPtr> alive;
  for (auto& b : bodies_) alive.push_back(b);
  auto live = [&](Body* b) { return b->world_ == this; };
  for (const auto& c : contacts) {
    if (!live(c.a) || !live(c.b)) continue;
    ContactEvent ev{c.a->shared_from_this(), c.b->shared_from_this(), c.stateA, c.stateB};
    listeners_.forEach([&](const ContactListener& fn) {
      app_.guard("contact listener", [&] { fn(ev); });
      return false;
    });
    ContactEvent swapped{ev.b, ev.a, ev.stateB, ev.stateA};
    for (const ContactEvent* e : {&ev, &swapped}) {
      e->a->listeners_.forEach([&](const ContactListener& fn) {
        if (live(e->a.get()) && live(e->b.get())) app_.guard("contact listener", [&] { fn(*e); });
        return false;
      });
    }
  }
}

}  // namespace eng
