// A small world like the runner's: a ball dropped on a ground strip while an emitter trails
// particles; the picture shows the ball resting on the ground and the particles drawn.
#include <gtest/gtest.h>

#include "engine/app/app.h"
#include "engine/display/group.h"
#include "engine/display/pixels.h"
#include "engine/display/shapes.h"
#include "engine/particles/emitter.h"
#include "engine/physics/physics_world.h"
#include "tests/support/test_app.h"

using testing_support::HeadlessApp;
using testing_support::headlessConfig;
using testing_support::TempDir;

namespace {

TEST(WorldPicture, BallRestsOnTheGroundAmongDrawnParticles) {
  // Declared before the app, so it is destroyed after it and the folder outlives everything the
  // app does.
  TempDir dir;
  eng::AppConfig config = headlessConfig(dir.path());
  config.windowWidth = 480;  // one window pixel per content unit
  config.windowHeight = 320;
  HeadlessApp h(config);
  auto world = eng::Group::create();
  h->stage().insert(world);

  // The ground is placed by its centre: it covers y 275 to 285 and is wider than the window. The
  // shapes carry the bodies themselves, so the picture shows where physics left them.
  auto ground = eng::Rect::create(240, 280, 600, 10);
  ground->setFillColor(eng::Color{0, 1, 0, 1});
  world->insert(ground);
  auto ball = eng::Circle::create(240, 40, 13);
  ball->setFillColor(eng::Color{1, 1, 1, 1});
  world->insert(ball);

  auto& physics = h->service<eng::PhysicsWorld>();
  physics.addBody(ground,
                  eng::BodyDef{.type = eng::BodyType::Kinematic,
                               .fixtures = {{.shape = eng::BoxShape{.width = 600, .height = 10},
                                             .friction = 0.4,
                                             .bounce = 0.4,
                                             .category = 1,
                                             .mask = 2}},
                               .name = "gameOver"});
  // Ball and ground meet because the ball's mask 61 contains the ground's category 1 and the
  // ground's mask is the ball's category 2.
  auto body =
      physics.addBody(ball, eng::BodyDef{.type = eng::BodyType::Dynamic,
                                         .fixtures = {{.shape = eng::CircleShape{.radius = 13},
                                                       .density = 3,
                                                       .friction = 0.1,
                                                       .category = 2,
                                                       .mask = 61}},
                                         .name = "ballon",
                                         .bullet = true});
  int bounces = 0;
  physics.addContactListener([&](const eng::ContactEvent&) { ++bounces; });

  eng::EmitterParams fire;
  fire.maxParticles = 90;
  fire.particleLifespan = 3;
  fire.speed = 20;
  fire.angleVariance = 180;
  // Size and colour are the same at start and finish, so the colour check below does not depend on
  // how old the drawn particles are.
  fire.startParticleSize = fire.finishParticleSize = 8;
  fire.startColorRed = fire.finishColorRed = 1;
  fire.startColorGreen = fire.finishColorGreen = 0.3f;
  fire.startColorBlue = fire.finishColorBlue = 0;
  fire.finishColorAlpha = 1;
  auto emitter = eng::Emitter::create(fire);
  emitter->setPosition(100, 120);
  world->insert(emitter);

  physics.start();
  // The ball needs about 26 frames to fall the 222 units to its resting place; the rest let its
  // bounces die out.
  h->stepFrames(150);
  EXPECT_GE(bounces, 1);
  EXPECT_NEAR(ball->y(), 280 - 5 - 13, 1.5);
  EXPECT_NEAR(body->linearVelocity().y, 0, 1);

  auto file = dir.path() / "world.png";
  ASSERT_TRUE(h->captureScreen(file));
  eng::PixelImage img = eng::readImageFile(file);
  ASSERT_EQ(img.width, 480);
  // With one pixel per content unit, picture coordinates are the stage's own. The channels come in
  // the order red, green, blue, from 0 to 255.
  auto px = [&](int x, int y) { return img.at(x, y); };
  EXPECT_GT(px(240, 262)[0], 200);  // the ball, white
  EXPECT_GT(px(240, 262)[2], 200);
  EXPECT_GT(px(240, 281)[1], 200);  // the ground, green
  EXPECT_LT(px(240, 281)[0], 60);
  // The resting ball's top is at 262 - 13 = 249, so y 230 must show the background; a ball still
  // bouncing could be caught here.
  EXPECT_LT(px(240, 230)[1], 60);   // nothing above the ball
  EXPECT_GT(px(100, 120)[0], 200);  // the particles, orange, around the emitter
  EXPECT_LT(px(100, 120)[2], 60);
}

}  // namespace
