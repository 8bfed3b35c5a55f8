/*
 * Builds small physics worlds in a headless app and checks where bodies, their display objects and
 * the contact listeners stand after a given number of frames. A test puts objects on the stage,
 * gives them bodies, calls start and then steps frames; bodies stay where they are until start is
 * called. A frame is 1/30 s, and the expected distances and speeds are worked out from that.
 * Object and body are tied both ways: a step moves the object, and moving the object by hand moves
 * the body.
 */
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/app/app.h"
#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "tests/support/test_app.h"

using testing_support::HeadlessApp;

namespace {

using eng::BodyDef;
using eng::BodyType;
using eng::FixtureDef;

// An object on the stage at (x, y), to carry a body.
std::shared_ptr<eng::Group> objectAt(HeadlessApp& h, double x, double y) {
  auto g = eng::Group::create();
  g->setPosition(x, y);
  h->stage().insert(g);
  return g;
}

// By default the fixture is in category 1 and accepts every category, so only the other fixture's
// mask can still keep the two apart.
FixtureDef circle(double r, std::uint16_t category = 1, std::uint16_t mask = 0xFFFF,
                  bool sensor = false) {
  return FixtureDef{
      .shape = eng::CircleShape{.radius = r}, .sensor = sensor, .category = category, .mask = mask};
}

FixtureDef box(double w, double h, bool sensor = false) {
  return FixtureDef{.shape = eng::BoxShape{.width = w, .height = h}, .sensor = sensor};
}

TEST(PhysicsWorld, DroppedBallFallsWithDefaultGravityOnTheFrameClock) {
  HeadlessApp h;
  auto& world = h->service<eng::PhysicsWorld>();
  EXPECT_NEAR(world.gravity().y, 588.0, 1e-4);
  auto ball = objectAt(h, 100, 0);
  auto body = world.addBody(ball, BodyDef{.type = BodyType::Dynamic, .fixtures = {circle(13)}});
  ASSERT_TRUE(body);

  h->stepFrames(5);  // not started yet: nothing moves
  EXPECT_DOUBLE_EQ(ball->y(), 0);

  world.start();
  h->stepFrames(30);
  // Semi-implicit Euler: 588 * (1/30)^2 * 30 * 31 / 2.
  EXPECT_NEAR(ball->y(), 303.8, 0.05);
  // Thirty frames are one second, so the speed is 588. The distance above is 303.8 and not the 294
  // of a continuous fall, because each frame moves the ball by its already raised speed, which
  // adds 588 / 30 / 2 = 9.8 over the second.
  EXPECT_NEAR(body->linearVelocity().y, 588.0, 0.05);
  EXPECT_DOUBLE_EQ(ball->x(), 100);

  world.pause();
  h->stepFrames(10);
  EXPECT_NEAR(ball->y(), 303.8, 0.05);
}

TEST(PhysicsWorld, VelocitiesAreContentUnitsAndDegreesPerSecond) {
  HeadlessApp h;
  auto& world = h->service<eng::PhysicsWorld>();
  auto obj = objectAt(h, 0, 50);
  // Gravity does not act on a kinematic body, so one second of constant velocity gives plain sums:
  // x 0 + 60, y 50 - 30, rotation 0 + 90.
  auto body = world.addBody(obj, BodyDef{.type = BodyType::Kinematic, .fixtures = {box(10, 10)}});
  body->setLinearVelocity(60, -30);
  body->setAngularVelocity(90);
  world.start();
  h->stepFrames(30);
  EXPECT_NEAR(obj->x(), 60, 1e-3);
  EXPECT_NEAR(obj->y(), 20, 1e-3);
  EXPECT_NEAR(obj->rotation(), 90, 1e-3);
  EXPECT_NEAR(body->angularVelocity(), 90, 1e-3);

  // The display object drives the body: its position is the body's from the next step on.
  obj->setPosition(200, 100);
  obj->setRotation(45);
  // No frame is stepped before these reads: the body reports the object's new place at once.
  EXPECT_NEAR(body->position().x, 200, 1e-3);
  EXPECT_NEAR(body->rotation(), 45, 1e-3);
}

// Bodies of the runner's table, by their category and mask bits.
struct Kind {
  const char* name;
  BodyType type;
  // Two fixtures meet only if each one's category bit is in the other's mask. Ball (2, 61) and
  // hero (8, 6) meet, as 61 contains 8 and 6 contains 2. Obstacle (4, 11) and ground (1, 2) do
  // not: 11 contains 1, but 2 lacks 4.
  std::uint16_t category, mask;
  bool sensor;
};
const Kind kBall{"ball", BodyType::Dynamic, 2, 61, false};
const Kind kHero{"hero", BodyType::Kinematic, 8, 6, true};
const Kind kObstacle{"obstacle", BodyType::Dynamic, 4, 11, true};
const Kind kPickup{"pickup", BodyType::Kinematic, 16, 2, true};
const Kind kGround{"ground", BodyType::Kinematic, 1, 2, false};
const Kind kEffects{"effects", BodyType::Dynamic, 64, 0, false};

TEST(PhysicsWorld, CategoriesAndMasksDecideWhichPairsMeet) {
  struct Case {
    Kind a, b;
    bool meet;
  };
  const Case cases[] = {
      {kBall, kHero, true},          {kBall, kObstacle, true},    {kBall, kPickup, true},
      {kBall, kGround, true},        {kBall, kEffects, false},    {kHero, kObstacle, true},
      {kHero, kPickup, false},       {kHero, kGround, false},     {kObstacle, kGround, false},
      {kObstacle, kObstacle, false}, {kObstacle, kPickup, false}, {kEffects, kObstacle, false},
      {kEffects, kGround, false},
  };
  for (const Case& c : cases) {
    // Each pair gets its own app and world, so no body or contact of an earlier pair can be
    // counted.
    HeadlessApp h;
    auto& world = h->service<eng::PhysicsWorld>();
    world.setGravity(0, 0);
    auto make = [&](const Kind& k, double x) {
      return world.addBody(objectAt(h, x, 100),
                           BodyDef{.type = k.type,
                                   .fixtures = {circle(13, k.category, k.mask, k.sensor)},
                                   .name = k.name});
    };
    // Circles of radius 13 placed 10 apart overlap from the first step, and without gravity they
    // are not pulled away, so the bits alone decide whether a contact is reported.
    make(c.a, 100);
    make(c.b, 110);
    int contacts = 0;
    world.addContactListener([&](const eng::ContactEvent&) { ++contacts; });
    world.start();
    h->stepFrames(3);
    EXPECT_EQ(contacts > 0, c.meet) << c.a.name << " with " << c.b.name;
  }
}

TEST(PhysicsWorld, SensorWithSensorContactIsReported) {
  HeadlessApp h;
  auto& world = h->service<eng::PhysicsWorld>();
  world.setGravity(0, 0);
  // One of the two has to be dynamic: Box2D makes no contact between two bodies that are both
  // static or kinematic.
  auto a = world.addBody(
      objectAt(h, 100, 100),
      BodyDef{.type = BodyType::Dynamic, .fixtures = {box(20, 20, true)}, .name = "a"});
  auto b = world.addBody(
      objectAt(h, 300, 100),
      BodyDef{.type = BodyType::Kinematic, .fixtures = {box(20, 20, true)}, .name = "b"});
  std::vector<std::string> seen;
  b->addContactListener(
      [&](const eng::ContactEvent& e) { seen.push_back(e.a->name() + ">" + e.b->name()); });
  a->addContactListener(
      [&](const eng::ContactEvent& e) { seen.push_back(e.a->name() + ">" + e.b->name()); });
  world.start();
  h->stepFrames(2);
  EXPECT_TRUE(seen.empty());
  // The centres were 200 apart and are now 5 apart, so the 20 wide boxes overlap. The sensors push
  // nothing away, and the contact lasts through the next frames.
  b->object()->setX(105);
  h->stepFrames(3);
  // Each body's own listener hears the contact with itself first; only its beginning counts.
  ASSERT_EQ(seen.size(), 2u);
  // Which of the two listeners runs first is left open, so the entries are searched for and not
  // compared by index.
  EXPECT_NE(std::find(seen.begin(), seen.end(), "a>b"), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), "b>a"), seen.end());
}

TEST(PhysicsWorld, ContactCarriesTheStateFromBeforeTheResponseAndIsDispatchedAfterTheStep) {
  HeadlessApp h;
  auto& world = h->service<eng::PhysicsWorld>();
  auto ballObj = objectAt(h, 240, 100);
  auto ball = world.addBody(
      ballObj, BodyDef{.type = BodyType::Dynamic,
                       .fixtures = {{.shape = eng::CircleShape{.radius = 13}, .bounce = 0}},
                       .name = "ballon",
                       .bullet = true});
  // In 20 frames the ball falls 588 / 900 * 20 * 21 / 2 = 137 units, so it cannot reach the ground
  // before the ground is moved.
  auto ground = objectAt(h, 240, 2000);  // parked far below
  world.addBody(
      ground, BodyDef{.type = BodyType::Kinematic, .fixtures = {box(600, 10)}, .name = "gameOver"});
  world.start();
  h->stepFrames(20);
  const double fallSpeed = ball->linearVelocity().y;
  ASSERT_GT(fallSpeed, 300);

  std::vector<std::string> log;
  eng::ContactEvent got;
  bool lockedInside = true;
  eng::BodyPtr madeInside;
  world.addContactListener([&](const eng::ContactEvent& e) {
    got = e;
    // Contacts are handed out once the step is over, so the world is unlocked here and the
    // listener may add a body itself.
    lockedInside = world.isLocked();
    // The objects already stand where this step left their bodies.
    log.push_back("contact");
    EXPECT_DOUBLE_EQ(ballObj->y(), ball->position().y);
    madeInside = world.addBody(objectAt(h, 0, 0),
                               BodyDef{.type = BodyType::Static, .fixtures = {box(1, 1)}});
  });
  // Logged in each frame from here on, to show on which side of the animations step the contact is
  // dispatched.
  h->addStepHook(eng::FrameStep::Animations, [&] { log.push_back("animations"); });
  // The runner moves the ground under the falling ball by its display object.
  ground->setY(ballObj->y() + 13 + 5 + fallSpeed / 30 / 2);
  // The 13 and 5 are the ball's radius and half the ground's height. The gap left is half of what
  // the ball falls in a frame: at a speed of 392, about 6.5 of 13 units. The loop ends with the
  // frame that brings the contact.
  for (int i = 0; i < 4 && got.a == nullptr; ++i) h->step();

  ASSERT_TRUE(got.a);
  EXPECT_FALSE(lockedInside);
  EXPECT_TRUE(madeInside);
  ASSERT_GE(log.size(), 2u);
  // Nothing is stepped after the contact's frame, so the last two entries both belong to it.
  EXPECT_EQ(log[log.size() - 2], "contact");
  EXPECT_EQ(log.back(), "animations");
  // Which body comes first in the event is not fixed, so the ball's state is picked by name.
  const eng::BodyState& at = got.a->name() == "ballon" ? got.stateA : got.stateB;
  EXPECT_GT(at.velocity.y, fallSpeed);     // still falling when the contact began
  EXPECT_LT(ball->linearVelocity().y, 1);  // stopped by the ground within the same step
}

TEST(PhysicsWorld, FlagsChangeAtRunTime) {
  HeadlessApp h;
  auto& world = h->service<eng::PhysicsWorld>();
  auto ballObj = objectAt(h, 100, 0);
  auto ball = world.addBody(ballObj, BodyDef{.type = BodyType::Dynamic, .fixtures = {circle(10)}});
  auto floor = world.addBody(objectAt(h, 100, 100),
                             BodyDef{.type = BodyType::Static, .fixtures = {box(400, 20)}});
  world.start();

  // The ball has no speed yet, so without gravity it stays at exactly 0.
  ball->setGravityScale(0);
  h->stepFrames(10);
  EXPECT_DOUBLE_EQ(ballObj->y(), 0);

  ball->setGravityScale(1);
  // Falling 80 units takes about 16 frames; the others let the ball come to rest at 90 less its
  // radius of 10.
  h->stepFrames(40);
  EXPECT_NEAR(ballObj->y(), 80, 1.0);  // resting on the floor's top edge at 90

  floor->setSensor(true);
  EXPECT_TRUE(floor->isSensor());
  h->stepFrames(20);
  // The floor's lower edge is at 110, so beyond 120 the whole ball has passed through it.
  EXPECT_GT(ballObj->y(), 120);  // falls through a sensor

  // Each flag is set both ways, so whatever its default is, one of the two calls has to change it.
  for (auto [set, get] :
       {std::pair{&eng::Body::setBullet, &eng::Body::isBullet},
        std::pair{&eng::Body::setFixedRotation, &eng::Body::isFixedRotation},
        std::pair{&eng::Body::setSleepingAllowed, &eng::Body::isSleepingAllowed}}) {
    (ball.get()->*set)(true);
    EXPECT_TRUE((ball.get()->*get)());
    (ball.get()->*set)(false);
    EXPECT_FALSE((ball.get()->*get)());
  }
}

// Box2D aborts the process on a body made at a place that is not a number, and carries such
// values through every later step; none of them may reach it.
TEST(PhysicsWorld, ValuesThatAreNotNumbersNeverReachTheWorld) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  HeadlessApp h;
  auto& world = h->service<eng::PhysicsWorld>();
  world.setGravity(nan, 588);
  EXPECT_NEAR(world.gravity().y, 588, 1e-3);
  EXPECT_DOUBLE_EQ(world.gravity().x, 0);

  struct Case {
    const char* what;
    double x, y, rotation;
  };
  // Each case spoils one value of the object's placement; the fixture's offset and the gravity
  // scale are spoiled in all of them. The body must still be made, with a finite state.
  for (const Case& c :
       {Case{"x", nan, 50, 0}, Case{"y", 30, inf, 0}, Case{"rotation", 30, 50, nan}}) {
    auto obj = objectAt(h, c.x, c.y);
    obj->setRotation(c.rotation);
    auto body = world.addBody(
        obj, BodyDef{.type = BodyType::Kinematic,
                     .fixtures = {{.shape = eng::CircleShape{.radius = 5, .x = nan, .y = 0}}},
                     .gravityScale = nan});
    ASSERT_TRUE(body) << c.what;
    eng::BodyState s = body->state();
    EXPECT_TRUE(std::isfinite(s.position.x) && std::isfinite(s.position.y)) << c.what;
    EXPECT_TRUE(std::isfinite(s.rotation)) << c.what;
    // Removed so that the ball below has the world to itself.
    world.removeBody(body);
  }

  auto ballObj = objectAt(h, 100, 0);
  auto ball = world.addBody(ballObj, BodyDef{.fixtures = {circle(10)}});
  world.start();
  h->stepFrames(3);
  const eng::BodyState before = ball->state();
  ball->setLinearVelocity(nan, 0);
  ball->setAngularVelocity(inf);
  ball->setGravityScale(nan);
  // A refused value leaves the old one in force: the ball keeps the speed it had gained in three
  // frames, 588 * 3 / 30 = 58.8.
  EXPECT_NEAR(ball->linearVelocity().y, before.velocity.y, 1e-9);
  EXPECT_DOUBLE_EQ(ball->gravityScale(), 1);
  // Moving the object there is refused too, and the next step puts the object back on its body.
  ballObj->setX(nan);
  EXPECT_NEAR(ball->position().x, 100, 1e-3);
  h->stepFrames(1);
  EXPECT_NEAR(ballObj->x(), 100, 1e-3);
  EXPECT_TRUE(std::isfinite(ballObj->y()));
  // The refused move did not halt the simulation: the ball fell on during that frame.
  EXPECT_GT(ballObj->y(), before.position.y);
}

TEST(PhysicsWorld, RemovedBodiesAndStopDetachTheirObjects) {
  HeadlessApp h;
  auto& world = h->service<eng::PhysicsWorld>();
  auto obj = objectAt(h, 10, 10);
  auto body = world.addBody(obj, BodyDef{.fixtures = {circle(5)}});
  EXPECT_EQ(world.bodyOf(*obj), body);
  world.removeBody(body);
  EXPECT_TRUE(body->isRemoved());
  EXPECT_EQ(world.bodyOf(*obj), nullptr);
  body->setLinearVelocity(100, 0);  // an inert handle ignores changes
  world.start();
  h->stepFrames(5);
  // Neither gravity nor the velocity set on the removed body has moved the object.
  EXPECT_DOUBLE_EQ(obj->y(), 10);
  obj->setX(50);  // no longer observed

  // An object whose body was removed can carry a new one. The removed body no longer counts, hence
  // 2 below and not 3.
  auto again = world.addBody(obj, BodyDef{.fixtures = {circle(5)}});
  auto other = world.addBody(objectAt(h, 90, 10), BodyDef{.fixtures = {circle(5)}});
  EXPECT_EQ(world.bodyCount(), 2u);
  world.stop();
  EXPECT_EQ(world.bodyCount(), 0u);
  // Stopping removes the bodies but not the handles held here, which can still be asked about
  // their state.
  EXPECT_TRUE(again->isRemoved() && other->isRemoved());
  EXPECT_FALSE(world.isRunning());
}

}  // namespace
