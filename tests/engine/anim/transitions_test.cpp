/*
 * Animates rectangles on a headless stage and checks the values they hold after a number of 33.3
 * ms frames. A tween made by to() reads its start values when it begins, after any delay, while
 * from() writes the given values at once and runs back to the old ones. Cancelling a tween, or
 * taking its target off the stage, ends it without calling onComplete.
 */
#include "engine/anim/transitions.h"

#include <gtest/gtest.h>

#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "tests/support/test_app.h"

namespace {

using eng::TweenDef;

struct TransitionsTest : ::testing::Test {
  testing_support::HeadlessApp app;
  eng::Transitions& tr = app->service<eng::Transitions>();
  std::shared_ptr<eng::Rect> rect = eng::Rect::create(0, 0, 10, 10);
  void SetUp() override { app->stage().insert(rect); }
};

TEST_F(TransitionsTest, ToReachesTargetsAndCompletesOnce) {
  int completions = 0;
  rect->setX(100);
  tr.to(rect, TweenDef{.time = 100, .x = 200, .alpha = 0, .width = 50,
                       .onComplete = [&](eng::DisplayObject& o) {
                         ++completions;
                         EXPECT_EQ(&o, rect.get());
                       }});
  app->stepFrames(1);  // t = 0: start values captured
  EXPECT_DOUBLE_EQ(rect->x(), 100);
  app->stepFrames(1);  // t = 33.3
  // No easing is given, so progress is linear: 100 + (200 - 100) * 33.3 / 100.
  EXPECT_NEAR(rect->x(), 133.333, 1e-3);
  // Goes on to 200 ms, twice the tween's length, so a second completion would show.
  app->stepFrames(5);
  EXPECT_DOUBLE_EQ(rect->x(), 200);
  EXPECT_DOUBLE_EQ(rect->alpha(), 0);
  EXPECT_DOUBLE_EQ(rect->width(), 50);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tr.size(), 0u);
}

TEST_F(TransitionsTest, FromSetsValuesAtOnceAndReturns) {
  rect->setAlpha(0.8);
  tr.from(rect, TweenDef{.time = 60, .easing = eng::easing::outQuad, .alpha = 0});
  EXPECT_DOUBLE_EQ(rect->alpha(), 0);
  // The frames start at 0, 33.3, 66.7 and 100 ms; the 60 ms tween is over by the third and must
  // land on the old alpha exactly.
  app->stepFrames(4);
  EXPECT_DOUBLE_EQ(rect->alpha(), 0.8);
}

TEST_F(TransitionsTest, DelayHoldsAndStartsFromValueAtStart) {
  tr.to(rect, TweenDef{.time = 100, .delay = 100, .y = 50});
  app->stepFrames(2);
  rect->setY(20);  // moved during the delay: the transition starts from here
  app->stepFrames(2);  // t = 100: starts
  EXPECT_DOUBLE_EQ(rect->y(), 20);
  // Delay and time add up, so the tween ends at 200 ms; these frames run to 233.3 ms.
  app->stepFrames(4);
  EXPECT_DOUBLE_EQ(rect->y(), 50);
}

TEST_F(TransitionsTest, CancelByHandleTargetAndOwner) {
  auto other = eng::Rect::create(0, 0, 1, 1);
  app->stage().insert(other);
  int completions = 0;
  auto done = [&](eng::DisplayObject&) { ++completions; };
  auto a = tr.to(rect, TweenDef{.time = 100, .x = 100, .onComplete = done});
  tr.to(rect, TweenDef{.time = 100, .y = 100, .onComplete = done});
  tr.to(other, TweenDef{.time = 100, .x = 100, .onComplete = done, .owner = "scene:shop"});
  tr.to(other, TweenDef{.time = 100, .y = 100, .onComplete = done});
  EXPECT_TRUE(tr.cancel(a));
  EXPECT_FALSE(tr.cancel(a));
  tr.cancelTarget(rect.get());
  tr.cancelOwner("scene:shop");
  app->stepFrames(6);
  // Three of the four tweens were cancelled, by handle, by target and by owner. Only the untagged
  // y tween on other is left to complete.
  EXPECT_EQ(completions, 1);
  EXPECT_DOUBLE_EQ(rect->x(), 0);
  EXPECT_DOUBLE_EQ(other->x(), 0);
  EXPECT_DOUBLE_EQ(other->y(), 100);
}

TEST_F(TransitionsTest, RemovedOrDestroyedTargetEndsSilently) {
  int completions = 0;
  auto group = eng::Group::create();
  auto inner = eng::Rect::create(0, 0, 1, 1);
  group->insert(inner);
  app->stage().insert(group);
  tr.to(inner, TweenDef{.time = 100, .x = 100, .onComplete = [&](auto&) { ++completions; }});
  auto gone = eng::Rect::create(0, 0, 1, 1);
  app->stage().insert(gone);
  tr.to(gone, TweenDef{.time = 100, .x = 100, .onComplete = [&](auto&) { ++completions; }});
  app->stepFrames(2);
  group->removeSelf();  // the parent leaves the stage: the child is off it too
  gone->removeSelf();
  // Gives up the test's own reference too, so the tween can't count on the target still being
  // alive.
  gone.reset();
  app->stepFrames(6);
  EXPECT_EQ(completions, 0);
  // Two frames took inner to about 33.3; a tween that went on would have reached 100 in the frames
  // since.
  EXPECT_LT(inner->x(), 100);
  EXPECT_EQ(tr.size(), 0u);
}

TEST_F(TransitionsTest, ObjectBuiltOffStageStillAnimates) {
  auto later = eng::Rect::create(0, 0, 1, 1);
  // The target isn't on the stage yet. Being inserted before the first step is enough for the
  // tween to run.
  tr.to(later, TweenDef{.time = 60, .x = 10});
  app->stage().insert(later);
  app->stepFrames(4);
  EXPECT_DOUBLE_EQ(later->x(), 10);
}

}  // namespace
