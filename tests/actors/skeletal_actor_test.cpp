/*
 * Steps an actor over the hero's rig through a headless app and checks how much time reaches its
 * animation track. Nothing moves until init registers the step; after that a frame adds the time
 * since lastTime, scaled by the speed factor. A guard drops the time before the first step, pause
 * stops the stepping, and resumeStep continues without the gap. PlainActor makes the base's verbs
 * public so the tests can call them.
 */
#include "actors/skeletal_actor.h"

#include <gtest/gtest.h>

#include "engine/app/assets.h"
#include "tests/support/test_app.h"

namespace {

using testing_support::HeadlessApp;

constexpr double kFrame = 1.0 / 30;

// A plain actor over the hero's rig, its verbs opened up for the tests.
class PlainActor : public game::SkeletalActor {
 public:
  explicit PlainActor(bool guard, double k = 1)
      : SkeletalActor({.file = "jsons/Hero.json",
                       .scale = 0.5,
                       .skin = "Dravik",
                       .guard = guard,
                       .speed = k}) {}
  using SkeletalActor::after;
  using SkeletalActor::resumeStep;
  using SkeletalActor::setAnimation;
  using SkeletalActor::setGuard;
  using SkeletalActor::showNow;
};

class SkeletalActorTest : public ::testing::Test {
 protected:
  HeadlessApp app;
  void frames(int n) { app->stepFrames(n); }
  double seconds() { return app->now() / 1000.0; }
};

TEST_F(SkeletalActorTest, BuiltActorDrawsNothingAndWaitsForInit) {
  PlainActor a(false);
  EXPECT_EQ(a.lastTime(), 0);
  EXPECT_FALSE(a.isRunning());
  EXPECT_EQ(a.group().x(), 0);
  EXPECT_EQ(a.group().numChildren(), 0u);
  frames(3);
  EXPECT_EQ(a.group().numChildren(), 0u);
  // Lengths can be read before init, and an unknown name gives 0.
  EXPECT_DOUBLE_EQ(a.duration("Jump"), 1.3);
  EXPECT_EQ(a.duration("NoSuchAnimation"), 0);
}

// After a long stop an unguarded actor plays the whole stopped time at its first step; a guarded
// one starts its animation at the first frame.
TEST_F(SkeletalActorTest, FirstStepAfterALongStopIsGuardedOrNot) {
  for (bool guarded : {false, true}) {
    SCOPED_TRACE(guarded ? "guarded" : "unguarded");
    PlainActor a(guarded);
    a.setAnimation("Walk", true);
    // lastTime is still 0 here, so the unguarded first step covers the whole clock, these five
    // seconds plus one frame, while the guarded one adds nothing.
    frames(150);  // five seconds before init
    a.init();
    frames(1);
    double expected = guarded ? 0 : seconds();
    EXPECT_NEAR(a.state().trackTime(), expected, 1e-9);
    EXPECT_NEAR(a.lastTime(), seconds(), 1e-9);
    frames(1);
    EXPECT_NEAR(a.state().trackTime(), expected + kFrame, 1e-9);
    EXPECT_GT(a.group().numChildren(), 0u);
    a.pause();
  }
}

TEST_F(SkeletalActorTest, SpeedFactorScalesEveryStep) {
  PlainActor a(true, 1.5);
  a.setAnimation("Walk", true);
  a.init();
  frames(1);  // guarded: 0
  frames(4);
  // Four counted frames at factor 1.5 give 4 / 30 * 1.5 = 0.2 s.
  EXPECT_NEAR(a.state().trackTime(), 4 * kFrame * 1.5, 1e-9);
}

TEST_F(SkeletalActorTest, PauseFreezesTheFigureAndResumeSkipsTheStoppedTime) {
  PlainActor a(false);
  a.setAnimation("Walk", true);
  a.init();
  frames(5);
  a.pause();
  double stopped = a.state().trackTime();
  double rotation = a.skeleton().findBone("LegFrontTop")->pose.rotation;
  frames(60);
  EXPECT_FALSE(a.isRunning());
  EXPECT_EQ(a.state().trackTime(), stopped);
  EXPECT_EQ(a.skeleton().findBone("LegFrontTop")->pose.rotation, rotation);
  EXPECT_GT(a.group().numChildren(), 0u);  // stopping does not hide

  // The 60 stopped frames are two seconds, yet the next step adds 1/30 s, even without a guard.
  a.resumeStep();
  frames(1);
  EXPECT_NEAR(a.state().trackTime(), stopped + kFrame, 1e-9);
}

TEST_F(SkeletalActorTest, InitOnARunningActorRegistersOnce) {
  PlainActor a(true);
  a.setAnimation("Walk", true);
  a.init();
  frames(1);
  a.init();
  a.init();
  frames(3);
  // The guarded first frame adds 0 and the next three make 0.1 s; an init that armed the guard
  // again would lose one of them.
  EXPECT_NEAR(a.state().trackTime(), 3 * kFrame, 1e-9);
}

TEST_F(SkeletalActorTest, ShowNowPosesAStoppedActor) {
  PlainActor a(false);
  a.setAnimation("Jump", false);
  // The track is moved by hand and init is not called, so showNow alone can pose the bones.
  a.state().update(0.45);
  a.showNow();
  EXPECT_GT(a.group().numChildren(), 0u);
  // The rig is loaded at scale 0.5, so 230 rig units become 115 on top of the setup y. Bone 1 has
  // to be the Hip.
  EXPECT_NEAR(a.skeleton().findBone("Hip")->pose.y, a.skeleton().data().bones[1].y + 230 * 0.5,
              1e-9);
}

// Actors' timers are untagged: a pause does not stop them, and one whose actor is gone does
// nothing instead of reaching freed memory.
TEST_F(SkeletalActorTest, TimersOutliveAPauseButNotTheActor) {
  int fired = 0;
  {
    PlainActor a(false);
    a.init();
    a.after(100, [&] { ++fired; });
    a.pause();
    frames(5);
    EXPECT_EQ(fired, 1);
  }
  {
    auto a = std::make_unique<PlainActor>(false);
    auto keptGroup = a->groupPtr();
    // raw dangles once the actor is reset; fired staying at 1 shows that the callback did not run.
    a->after(100, [&, raw = a.get()] {
      ++fired;
      raw->setGuard();
    });
    a.reset();
    frames(5);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(keptGroup);
  }
}

TEST_F(SkeletalActorTest, MissingRigIsReportedAndLeavesAnEmptyFigure) {
  std::vector<std::string> errors;
  app->setUnhandledErrorHandler(
      [&](const std::string& message, const std::string&) { errors.push_back(message); });
  game::SkeletalActor a({.file = "jsons/NoSuchRig.json"});
  a.init();
  frames(2);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(a.group().numChildren(), 0u);
  eng::clearMissingAssets();
}

}  // namespace
