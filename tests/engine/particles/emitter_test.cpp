/*
 * Steps particle emitters by whole frames of a thirtieth of a second and checks them by live
 * particle count, by the pixels of a captured screen, and by the parameters read from JSON
 * records. The plain tests pick rates and lifespans that come out as whole frames, so counts can
 * be worked out by hand. EmitterDrawing matches window pixels to content units and looks for red
 * at chosen points. EmitterFiles writes its own records and images under a temporary asset root
 * and puts the former roots back afterwards.
 */
#include "engine/particles/emitter.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/app/app.h"
#include "engine/app/assets.h"
#include "engine/display/group.h"
#include "engine/display/pixels.h"
#include "engine/particles/particle_system.h"
#include "tests/support/test_app.h"

using testing_support::HeadlessApp;
using testing_support::headlessConfig;
using testing_support::TempDir;

namespace {

// Still particles of one colour: nothing moves them, so a capture shows where they were laid.
eng::EmitterParams stillDots() {
  eng::EmitterParams p;
  p.maxParticles = 300;
  p.particleLifespan = 10;  // one a frame
  // Start and finish values are equal, so a particle looks the same at any age and a capture does
  // not depend on when it is taken.
  p.startParticleSize = p.finishParticleSize = 20;
  p.startColorRed = p.finishColorRed = 1;
  p.startColorGreen = p.finishColorGreen = 0;
  p.startColorBlue = p.finishColorBlue = 0;
  p.startColorAlpha = p.finishColorAlpha = 1;
  return p;
}

TEST(Emitter, EmitsAtMaxParticlesPerLifespanUntilItsDurationEnds) {
  HeadlessApp h;
  eng::EmitterParams p;
  p.maxParticles = 60;
  p.particleLifespan = 2;  // 30 a second: one a frame
  // At one particle a frame, half a second is 15 frames and so 15 particles.
  p.duration = 0.5;
  auto e = eng::Emitter::create(p);
  h->stage().insert(e);
  EXPECT_DOUBLE_EQ(p.emissionRate(), 30);
  EXPECT_EQ(h->service<eng::ParticleSystem>().emitterCount(), 1u);

  h->stepFrames(10);
  EXPECT_EQ(e->particleCount(), 10u);
  EXPECT_TRUE(e->isEmitting());
  h->stepFrames(5);
  EXPECT_EQ(e->particleCount(), 15u);
  EXPECT_FALSE(e->isEmitting());  // half a second of emission
  h->stepFrames(20);
  EXPECT_EQ(e->particleCount(), 15u);  // the live ones finish their two seconds
  // The last particle came in frame 15 and lives 60 frames, to about frame 75; this step ends at
  // frame 81, past them all.
  h->stepFrames(46);
  EXPECT_EQ(e->particleCount(), 0u);

  e->start();  // the emission time counts again from now
  // Twice the emission time, yet still 15: emission stopped halfway, and none of the new particles
  // has reached its two seconds.
  h->stepFrames(30);
  EXPECT_EQ(e->particleCount(), 15u);
}

TEST(Emitter, EndlessEmitterKeepsMaxParticlesUntilStopped) {
  HeadlessApp h;
  eng::EmitterParams p;
  p.maxParticles = 12;
  // 12 particles over 0.4 s is again 30 a second, with a life of 12 frames. The emitter is not put
  // on the stage, and it is stepped all the same.
  p.particleLifespan = 0.4;
  auto e = eng::Emitter::create(p);
  h->stepFrames(60);
  EXPECT_TRUE(e->isEmitting());
  EXPECT_LE(e->particleCount(), 12u);
  // Once full, a particle dies about as often as one is born, so the count may stand one short of
  // the maximum.
  EXPECT_GE(e->particleCount(), 11u);
  e->stop();
  // One frame more than a particle's whole life, so even the last one emitted is gone.
  h->stepFrames(13);
  EXPECT_EQ(e->particleCount(), 0u);
}

TEST(Emitter, VariancesThatGoNegativeAreClamped) {
  HeadlessApp h;
  eng::EmitterParams p;
  p.maxParticles = 200;
  p.particleLifespan = 0.2;
  p.particleLifespanVariance = 3;  // most draws give no life at all
  // Drawn around -4 with a spread of 10, so sizes of either sign come up; the finish size is
  // negative outright.
  p.startParticleSize = -4;
  p.startParticleSizeVariance = 10;
  p.finishParticleSize = -10;
  p.startColorRed = 0.5;
  p.startColorVarianceRed = 5;
  p.finishColorAlpha = -2;
  p.speed = 100;
  p.speedVariance = 300;
  auto e = eng::Emitter::create(p);
  h->stage().insert(e);
  e->setPosition(240, 160);
  h->stepFrames(30);
  EXPECT_LE(e->particleCount(), 200u);
  // Drawing the particles puts the out-of-range sizes and colours through the renderer as well,
  // not only through the stepping.
  EXPECT_TRUE(h->captureScreen(h.dataDir() / "clamped.png"));

  // With no variance, no draw can give a positive life, so not a single particle may appear.
  p.particleLifespan = -1;
  p.particleLifespanVariance = 0;
  auto dead = eng::Emitter::create(p);
  h->stepFrames(10);
  EXPECT_EQ(dead->particleCount(), 0u);
}

class EmitterDrawing : public ::testing::Test {
 protected:
  static eng::AppConfig config(const std::filesystem::path& dir) {
    eng::AppConfig c = headlessConfig(dir);
    c.windowWidth = 480;  // one window pixel per content unit
    c.windowHeight = 320;
    return c;
  }
  eng::PixelImage capture() {
    // Each capture overwrites the one before, so the picture is read back at once.
    auto file = dir_.path() / "capture.png";
    EXPECT_TRUE(h->captureScreen(file));
    return eng::readImageFile(file);
  }
  static bool red(const eng::PixelImage& img, int x, int y) {
    const std::uint8_t* px = img.at(x, y);
    // Limits instead of exact values leave room for blending and rounding.
    return px[0] > 200 && px[1] < 60 && px[2] < 60;
  }

  // dir_ has to come before h: h is built from its path, and as members are destroyed in reverse
  // order, the app is gone before the folder is.
  TempDir dir_;
  HeadlessApp h{config(dir_.path())};
};

TEST_F(EmitterDrawing, ParticlesDrawAroundTheEmitterAndFollowIt) {
  auto layer = eng::Group::create();
  h->stage().insert(layer);
  auto e = eng::Emitter::create(stillDots());
  layer->insert(e);
  e->setPosition(100, 100);
  // Three frames lay three particles on the same spot, each 20 units across, so the emitter's own
  // point is sure to be covered.
  h->stepFrames(3);
  auto img = capture();
  ASSERT_FALSE(img.empty());
  EXPECT_TRUE(red(img, 100, 100));
  EXPECT_FALSE(red(img, 300, 200));

  // Laid in its own coordinates, the particles go where the emitter goes.
  e->setPosition(300, 200);
  img = capture();
  EXPECT_TRUE(red(img, 300, 200));
  // Checking the old place too tells particles that moved along from a new one laid at the new
  // place.
  EXPECT_FALSE(red(img, 100, 100));

  e->setAlpha(0);
  img = capture();
  EXPECT_FALSE(red(img, 300, 200));
}

TEST_F(EmitterDrawing, ParticlesLaidInAnotherGroupStayWhereTheyWereEmitted) {
  auto scene = eng::Group::create();
  h->stage().insert(scene);
  scene->setPosition(20, 0);  // the particle group is not the stage: its offset counts
  auto holder = eng::Group::create();
  scene->insert(holder);
  auto e = eng::Emitter::create(stillDots());
  holder->insert(e);
  e->setParticleGroup(scene);
  e->setPosition(80, 100);  // content (100, 100)
  h->stepFrames(3);
  // Stopped before the move, or the next frame would lay a particle at the new place and the last
  // check would find red there.
  e->stop();
  // Content x 300, as the scene's offset of 20 is added.
  e->setPosition(280, 100);
  h->stepFrames(1);
  auto img = capture();
  EXPECT_TRUE(red(img, 100, 100));
  EXPECT_FALSE(red(img, 300, 100));
}

TEST_F(EmitterDrawing, FlippedRecordsTurnTheirYAxisOntoTheScreen) {
  eng::EmitterParams p = stillDots();
  p.maxParticles = 30;
  p.particleLifespan = 1;
  p.startParticleSize = p.finishParticleSize = 6;
  p.gravityy = 1800;  // n(n + 1) units after n frames: the first particle is 30 units out after 5
  for (int flip : {1, -1}) {
    p.yCoordFlipped = flip;
    auto e = eng::Emitter::create(p);
    h->stage().insert(e);
    e->setPosition(240, 160);
    // The step grows by 1800 / 30² = 2 units a frame, so the first particle covers 2 + 4 + 6 + 8 +
    // 10 = 30. The younger ones are 20 units out or less, and being 6 across they do not reach the
    // point tested.
    h->stepFrames(5);
    auto img = capture();
    EXPECT_EQ(red(img, 240, 160 + 30 * flip), true) << flip;
    EXPECT_FALSE(red(img, 240, 160 - 30 * flip)) << flip;
    // Left in place, this emitter would go on laying particles on its side, which is just where
    // the next round expects none.
    e->removeSelf();
  }
}

class EmitterFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved before anything can fail: TearDown runs even after a failed assertion in SetUp, and it
    // would otherwise set an empty list of roots.
    saved_ = eng::assetRoots();
    auto fx = root_.path() / "jsons" / "fx";
    std::filesystem::create_directories(fx);
    // Four pixels of four bytes, all 255: an opaque white dot.
    eng::PixelImage dot{2, 2, std::vector<std::uint8_t>(16, 255)};
    ASSERT_TRUE(eng::writePng(dot, fx / "spark.png"));
    // Lies in the root and not beside the records, so rooted.json finds it only if the root is
    // searched too.
    ASSERT_TRUE(eng::writePng(dot, root_.path() / "dot.png"));
    std::ofstream(fx / "trail.json") << R"({"emitterType": 1, "maxParticles": 50, "duration": 6,
      "particleLifespan": 0.05, "particleLifespanVariance": 1.17, "minRadius": 0, "maxRadius": 1,
      "maxRadiusVariance": 72.63, "rotatePerSecondVariance": 153.95, "blendFuncSource": 770,
      "blendFuncDestination": 1, "yCoordFlipped": -1, "textureFileName": "spark.png",
      "absolutePosition": true, "angle": "not a number"})";
    std::ofstream(fx / "rooted.json") << R"({"textureFileName": "dot.png"})";
    // The record sits two folders below the root, so three steps up lead out of it.
    std::ofstream(fx / "escape.json") << R"({"textureFileName": "../../../outside.png"})";
    std::ofstream(fx / "broken.json") << R"({"maxParticles": 5,)";
    eng::setAssetRoots({root_.path()});
  }
  void TearDown() override {
    // The asset roots are shared beyond this fixture, so they are put back for the tests that
    // follow.
    eng::setAssetRoots(saved_);
    eng::clearMissingAssets();
  }
  TempDir root_;
  std::vector<std::filesystem::path> saved_;
};

TEST_F(EmitterFiles, LoadsTheRecordAndFindsItsTextureBesideIt) {
  HeadlessApp h;
  auto e = eng::Emitter::load("jsons/fx/trail.json");
  ASSERT_TRUE(e);
  const auto& p = e->params();
  EXPECT_EQ(p.emitterType, 1);
  EXPECT_DOUBLE_EQ(p.maxParticles, 50);
  EXPECT_DOUBLE_EQ(p.duration, 6);
  EXPECT_DOUBLE_EQ(p.maxRadiusVariance, 72.63);
  EXPECT_EQ(p.yCoordFlipped, -1);
  // Worked out from the record's two blend functions; the record has no key for it.
  EXPECT_TRUE(p.additive());
  EXPECT_DOUBLE_EQ(p.angle, 0);  // a key of the wrong type keeps its default
  ASSERT_TRUE(e->textureFile());
  EXPECT_EQ(e->textureFile()->filename(), "spark.png");
  h->stage().insert(e);
  h->stepFrames(10);
  // Lifespans are drawn at random around 0.05 with a wide variance, so the exact count cannot be
  // foretold.
  EXPECT_GT(e->particleCount(), 0u);
  EXPECT_TRUE(h->captureScreen(h.dataDir() / "radial.png"));

  auto rooted = eng::Emitter::load("jsons/fx/rooted.json");
  ASSERT_TRUE(rooted && rooted->textureFile());
  EXPECT_EQ(rooted->textureFile()->filename(), "dot.png");
  auto escape = eng::Emitter::load("jsons/fx/escape.json");
  // A refused texture does not fail the load: the emitter is there, only without a texture file.
  ASSERT_TRUE(escape);
  EXPECT_FALSE(escape->textureFile());  // never outside the asset roots

  // Text that breaks off and a file that does not exist both give null, not an emitter with
  // default values.
  EXPECT_EQ(eng::Emitter::load("jsons/fx/broken.json"), nullptr);
  EXPECT_EQ(eng::Emitter::load("jsons/fx/none.json"), nullptr);
}

}  // namespace
