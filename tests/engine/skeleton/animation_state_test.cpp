/*
 * Plays animations on a small rig and checks what reaches bone poses, slot attachments and images.
 * Each test sets an animation by name, advances time, applies the state to the skeleton and lets
 * the skeleton place its images, then reads the result. That order matters, since images are
 * placed from the pose applied last. Bone rotations count counter-clockwise and image rotations
 * clockwise, so one turn shows with opposite signs.
 */
#include "engine/skeleton/animation_state.h"

#include <gtest/gtest.h>

#include <cmath>

#include "skeleton_fixture.h"

using skeleton_test::childNames;
using skeleton_test::load;
using skeleton_test::RectHook;

namespace {

constexpr double kEps = 1e-9;

// The rig's "spin" bone has a setup rotation of 20 and "slide" sits at (5, -5).
struct Rig {
  eng::Skeleton skeleton{load("rig.json")};
  eng::AnimationState state{eng::AnimationStateData(skeleton.dataPtr())};
  RectHook hook;

  // The function handed over holds a pointer to this rig's hook member, so the rig must stay in
  // place while its skeleton draws.
  Rig() { skeleton.setImageHook(hook.hook()); }
  // One actor step: advance, apply, draw.
  void step(double seconds) {
    state.update(seconds);
    state.apply(skeleton);
    skeleton.updateWorldTransform();
  }
  double spin() { return skeleton.findBone("spin")->pose.rotation; }
  double slideX() { return skeleton.findBone("slide")->pose.x; }
};

// Equal as angles (whole turns apart).
void expectAngle(double actual, double expected) {
  // std::remainder brings the difference into -180 to 180, so 375 and 15 count as the same angle.
  EXPECT_NEAR(std::remainder(actual - expected, 360.0), 0, 1e-9) << actual << " vs " << expected;
}

TEST(AnimationState, TimeZeroShowsTheFirstFrameExactly) {
  Rig r;
  ASSERT_TRUE(r.state.setAnimation("A", true));
  r.step(0);
  EXPECT_EQ(r.spin(), 30);
}

TEST(AnimationState, LoopWrapsAfterALongAdvance) {
  Rig r;
  ASSERT_TRUE(r.state.setAnimation("turn", true));
  r.step(1000);  // 1000 s is 1333 loops of 0.75 s and a quarter second
  EXPECT_NEAR(r.spin(), 20 + 90 * (0.25 / 0.75), kEps);
  EXPECT_NEAR(r.skeleton.image(0)->rotation(), -50, kEps);
}

TEST(AnimationState, OnceAnimationHoldsItsLastPoseUntilTheSetupPose) {
  Rig r;
  ASSERT_TRUE(r.state.setAnimation("hold", false));
  r.step(0.25);
  EXPECT_NEAR(r.spin(), 40, kEps);
  r.step(2);
  EXPECT_NEAR(r.spin(), 60, kEps);
  r.step(5);
  EXPECT_NEAR(r.spin(), 60, kEps);
  // Past its end at 0.5 s the animation no longer writes to the bone, so 60 was merely left
  // standing. After this reset another step leaves the setup value of 20 alone.
  r.skeleton.setToSetupPose();
  r.step(1);
  EXPECT_NEAR(r.spin(), 20, kEps);
  ASSERT_TRUE(r.state.setAnimation("hold", false));  // played again from its start
  r.step(0.25);
  EXPECT_NEAR(r.spin(), 40, kEps);
}

TEST(AnimationState, ChangedSetupRotationShiftsTheAnimatedRotation) {
  Rig r;
  ASSERT_TRUE(r.state.setAnimation("turn", true));
  r.step(0.375);
  EXPECT_NEAR(r.spin(), 20 + 45, kEps);
  // Keys are offsets from the setup rotation, added when the state is applied. At 0.375 s, half of
  // the 0.75 s turn, the offset is 45, so a step of 0 is enough to move the result from 65 to 80.
  r.skeleton.findBone("spin")->setSetupRotation(35);
  r.step(0);
  EXPECT_NEAR(r.spin(), 35 + 45, kEps);
  EXPECT_NEAR(r.skeleton.image(0)->rotation(), -80, kEps);
}

TEST(AnimationState, CurvesBetweenKeys) {
  struct Case {
    const char* animation;
    double time;
    double slideX;
  };
  // [0, 0, 0, 1]: x(t) = t^3 and y(t) = 3t^2 - 2t^3, so halfway in time is t = cbrt(1/2).
  double t = std::cbrt(0.5);
  // With t about 0.794 the eased case gives 3t^2 - 2t^3 = 0.890, so x is about 93.99 where a
  // straight line would give 55. The stepped case keeps 5 up to 0.999 s and jumps to 105 on the
  // key.
  const Case cases[] = {
      {"ease", 0.5, 5 + 100 * (3 * t * t - 2 * t * t * t)},
      {"ease", 1, 105},
      {"step", 0.999, 5},
      {"step", 1, 105},
  };
  for (const Case& c : cases) {
    Rig r;
    ASSERT_TRUE(r.state.setAnimation(c.animation, false));
    r.step(c.time);
    EXPECT_NEAR(r.slideX(), c.slideX, 1e-7) << c.animation << " at " << c.time;
  }
}

TEST(AnimationState, RotationKeysTurnTheShortWayRound) {
  Rig r;  // keys 350 then 10: through 0, not back through 180
  ASSERT_TRUE(r.state.setAnimation("short", false));
  // A quarter of the 20 degrees from 350 gives 355, and half gives 360, that is 0. The long way
  // round would pass 265 and 180 at these times.
  r.step(0.25);
  expectAngle(r.spin(), 20 + 355);
  r.step(0.25);
  expectAngle(r.spin(), 20 + 0);
}

TEST(AnimationState, CrossfadeIsHalfwayAtHalfTheMix) {
  Rig r;
  r.state.stateData().setMix("A", "B", 1);
  r.state.stateData().setMix("B", "notLoaded", 0.5);  // allowed, never used
  ASSERT_TRUE(r.state.setAnimation("A", true));
  r.step(0.2);
  EXPECT_NEAR(r.spin(), 30, kEps);
  ASSERT_TRUE(r.state.setAnimation("B", true));
  // Two steps make a wrong blend visible: x is 15 after the first, and blending again from 15
  // would give 15 + 30 * 0.5 = 30, not the expected 25.
  r.step(0.25);
  r.step(0.25);
  EXPECT_TRUE(r.state.isMixing());
  EXPECT_NEAR(r.spin(), 30 + (70 - 30) * 0.5, kEps);
  // "slide" is keyed by B alone: it blends from where it stood, not from last frame's blend.
  EXPECT_NEAR(r.slideX(), 5 + 40 * 0.5, kEps);
  r.step(0.6);
  EXPECT_FALSE(r.state.isMixing());
  EXPECT_NEAR(r.spin(), 70, kEps);
  EXPECT_NEAR(r.slideX(), 45, kEps);

  // A pair without a mix switches at once.
  ASSERT_TRUE(r.state.setAnimation("A", true));
  r.step(0);
  EXPECT_NEAR(r.spin(), 30, kEps);
}

TEST(AnimationState, SlotKeysSwitchAttachmentsAndColours) {
  Rig r;
  ASSERT_TRUE(r.state.setAnimation("blink", false));
  r.step(0);
  auto hat = r.skeleton.image(1);
  ASSERT_TRUE(hat);
  EXPECT_NEAR(hat->alpha(), 128 / 255.0, 1e-6);
  r.step(0.6);
  EXPECT_EQ(childNames(r.skeleton.group()), (std::vector<std::string>{"body", "badge"}));
  // At 1 s the hat returns between body and badge, its place in slot order, not at the end of the
  // group.
  r.step(0.4);
  EXPECT_EQ(childNames(r.skeleton.group()),
            (std::vector<std::string>{"body", "hats/plain", "badge"}));
  EXPECT_NEAR(r.skeleton.image(1)->alpha(), 1, 1e-6);
}

// A slot whose attachment timeline starts late shows its setup attachment until the first key,
// at every run of a loop; while an animation fades in, the slot keeps what the one fading out
// shows.
TEST(AnimationState, BeforeItsFirstAttachmentKeyASlotShowsItsSetupAttachment) {
  // The two root keys stretch "late" to 1 s, so the attachment keys at 0.5 s fall mid-run. The
  // badge slot has no setup attachment and shows nothing before its key.
  eng::SkeletonLoad load = eng::SkeletonJson().parse(R"({
    "bones": [{"name": "root"}],
    "slots": [{"name": "hat", "bone": "root", "attachment": "hat"},
              {"name": "badge", "bone": "root"}],
    "skins": [{"name": "default", "attachments": {
      "hat": {"hat": {"width": 8, "height": 8}, "cap": {"width": 8, "height": 8}},
      "badge": {"badge": {"width": 4, "height": 4}}}}],
    "animations": {
      "late": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 0}]}},
               "slots": {"hat": {"attachment": [{"time": 0.5, "name": "cap"}]},
                         "badge": {"attachment": [{"time": 0.5, "name": "badge"}]}}},
      "capped": {"slots": {"hat": {"attachment": [{"time": 0, "name": "cap"}]}}}
    }})",
                                                     "late keys");
  ASSERT_TRUE(load) << load.error;
  eng::Skeleton skeleton(load.data);
  RectHook hook;
  skeleton.setImageHook(hook.hook());
  eng::AnimationStateData mixes(skeleton.dataPtr());
  mixes.setMix("capped", "late", 1);
  eng::AnimationState state(std::move(mixes));
  auto shows = [&](double seconds) {
    state.update(seconds);
    state.apply(skeleton);
    skeleton.updateWorldTransform();
    return childNames(skeleton.group());
  };
  using Names = std::vector<std::string>;

  for (bool loop : {true, false}) {
    SCOPED_TRACE(loop ? "looped" : "once");
    skeleton.setToSetupPose();
    ASSERT_TRUE(state.setAnimation("late", loop));
    EXPECT_EQ(shows(0.25), (Names{"hat"}));
    EXPECT_EQ(shows(0.5), (Names{"cap", "badge"}));
    // Time is now 1.25 s: the loop is back at 0.25 s, before the keys, while the single run stays
    // on its last attachments.
    EXPECT_EQ(shows(0.5), loop ? (Names{"hat"}) : (Names{"cap", "badge"}));
  }

  // The single run left cap and badge showing, and "capped" has no key for the badge slot, so
  // without this reset the badge would stay.
  skeleton.setToSetupPose();
  ASSERT_TRUE(state.setAnimation("capped", true));
  EXPECT_EQ(shows(0), (Names{"cap"}));
  ASSERT_TRUE(state.setAnimation("late", true));
  EXPECT_EQ(shows(0.25), (Names{"cap"})) << "fading in";
  EXPECT_EQ(shows(0.5), (Names{"cap", "badge"}));
  EXPECT_EQ(shows(0.5), (Names{"hat"})) << "faded in, the next run starts at the setup";
}

TEST(AnimationState, UnknownNameIsReportedAndChangesNothing) {
  testing_support::HeadlessApp app;
  std::vector<std::string> errors;
  app->setUnhandledErrorHandler(
      [&](const std::string& m, const std::string&) { errors.push_back(m); });
  Rig r;
  ASSERT_TRUE(r.state.setAnimation("turn", true));
  r.step(0.375);
  // The failed call must leave "turn" current at 0.375 s, and the one reported message has to
  // contain the missing name.
  EXPECT_FALSE(r.state.setAnimation("Jump", false));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Jump"), std::string::npos);
  EXPECT_EQ(r.state.current()->name, "turn");
  EXPECT_DOUBLE_EQ(r.state.trackTime(), 0.375);
}

}  // namespace
