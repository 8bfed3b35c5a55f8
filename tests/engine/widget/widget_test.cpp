/*
 * Plays made-up touches on buttons and scroll views in a headless app and checks who hears them
 * and what moves. Each touch is queued and followed by one frame, so animations advance during a
 * gesture as well as after it. Buttons report through a log of where the touch began, scroll views
 * through recorded phases and limits. Listeners added to the input itself stand for the screen
 * beneath and count what the widgets let through.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/widget/button.h"
#include "engine/widget/scroll_view.h"
#include "tests/support/test_app.h"

namespace {

using eng::TouchPhase;

struct WidgetTest : ::testing::Test {
  testing_support::HeadlessApp app;
  // Must stay below app, from which it is taken: members are initialised in the order they are
  // declared.
  eng::Input& input = app->service<eng::Input>();
  std::vector<std::string> log;

  // The button goes into the given parent, or straight onto the stage when there is none.
  std::shared_ptr<eng::Button> button(double x, double y, eng::Group* parent = nullptr) {
    auto b = eng::Button::create(eng::ButtonDef{
        .shapeFill = eng::Paint::solid(eng::Color{0, 0, 1, 1}),
        .width = 80,
        .height = 40,
        .label = "Play",
        .labelColor = eng::Paint::vertical(eng::Color{1, 1, 1, 1}, eng::Color::rgb255(255, 241, 208)),
        .name = "play",
        .onRelease = [this](const eng::TouchEvent& e) {
          // Logs where the touch began, not where it ended, so a test can tell the two apart. The
          // cast keeps decimals out of the text, giving "release@100".
          log.push_back("release@" + std::to_string(static_cast<int>(e.xStart)));
        },
    });
    b->setPosition(x, y);
    if (parent) {
      parent->insert(b);
    } else {
      app->stage().insert(b);
    }
    return b;
  }
  // Stepping at once delivers each event in a frame of its own. The default finger, 20, is the one
  // the tests pass to focusOf.
  void touch(TouchPhase p, double x, double y, int finger = 20) {
    input.queueTouch(p, finger, x, y);
    app->step();
  }
};

TEST_F(WidgetTest, ButtonActsOnlyWhenTheTouchEndsInside) {
  auto b = button(100, 100);
  touch(TouchPhase::Began, 100, 100);
  EXPECT_TRUE(b->isPressed());
  touch(TouchPhase::Moved, 300, 300);
  EXPECT_FALSE(b->isPressed());  // shows released while the finger is off it
  touch(TouchPhase::Ended, 300, 300);
  EXPECT_TRUE(log.empty());
  touch(TouchPhase::Began, 100, 100);
  touch(TouchPhase::Moved, 300, 300);
  // Coming back onto the button before the lift makes it act after all. The single log entry also
  // shows that the first gesture, which ended outside, added nothing.
  touch(TouchPhase::Moved, 110, 105);
  touch(TouchPhase::Ended, 110, 105);
  EXPECT_EQ(log, std::vector<std::string>{"release@100"});
}

TEST_F(WidgetTest, TouchThatBeganOutsideAndEndsOnTheButtonActs) {
  // The returned pointer is dropped; the stage keeps the button alive.
  button(100, 100);
  int screenHeard = 0;
  // The comma expression counts the event and then returns true, which takes it.
  input.addTouchListener([&](const eng::TouchEvent&) { return ++screenHeard, true; });
  touch(TouchPhase::Began, 400, 300);
  touch(TouchPhase::Moved, 100, 100);
  touch(TouchPhase::Ended, 100, 100);
  EXPECT_EQ(log, std::vector<std::string>{"release@400"});
  EXPECT_EQ(screenHeard, 1);  // only the began, which landed on nothing
}

TEST_F(WidgetTest, PressedButtonKeepsItsFingerAndSwallows) {
  auto b = button(100, 100);
  auto other = button(300, 100);
  int screenHeard = 0;
  input.addTouchListener([&](const eng::TouchEvent&) { return ++screenHeard, true; });
  touch(TouchPhase::Began, 100, 100);
  EXPECT_EQ(input.focusOf(20), b.get());
  touch(TouchPhase::Moved, 300, 100);
  EXPECT_FALSE(other->isPressed());
  touch(TouchPhase::Ended, 300, 100);  // ends on the other button: neither acts
  EXPECT_TRUE(log.empty());
  // From the press on, the button holds the finger and swallows its events, even those away from
  // its own area.
  EXPECT_EQ(screenHeard, 0);
}

TEST_F(WidgetTest, DisabledButtonLetsTouchesThroughAndRelabels) {
  auto b = button(100, 100);
  int pressed = 0;
  b->setOnPress([&](const eng::TouchEvent&) { ++pressed; });
  int beneath = 0;
  input.addTouchListener([&](const eng::TouchEvent&) { return ++beneath, true; });
  b->setEnabled(false);
  touch(TouchPhase::Began, 100, 100);
  touch(TouchPhase::Ended, 100, 100);
  EXPECT_TRUE(log.empty());
  // Both the began and the ended reached the listener beneath, so a disabled button does not block
  // what lies under it.
  EXPECT_EQ(beneath, 2);
  b->setEnabled(true);
  b->setLabel("Again");
  EXPECT_EQ(b->label(), "Again");
  touch(TouchPhase::Began, 100, 100);
  // One press in total: the touch made while the button was disabled was not kept for later.
  EXPECT_EQ(pressed, 1);
  touch(TouchPhase::Ended, 100, 100);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(WidgetTest, ButtonTakenOffTheStageWhilePressedDoesNotAct) {
  // The screen holding a pressed button goes away (its group removed) while something still
  // holds the button: the lift must not run the release of a screen that is gone.
  auto screen = eng::Group::create();
  app->stage().insert(screen);
  auto b = button(100, 100, screen.get());
  touch(TouchPhase::Began, 100, 100);
  ASSERT_TRUE(b->isPressed());
  // The test's own pointer b outlives the removal, so the button still exists when the finger
  // lifts.
  screen->removeSelf();
  touch(TouchPhase::Ended, 100, 100);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(b->isPressed());
  // The finger must be free again, or a later touch with it would still go to a button that is off
  // the stage.
  EXPECT_EQ(input.focusOf(20), nullptr);
  // Back on the stage it works as before.
  app->stage().insert(screen);
  touch(TouchPhase::Began, 100, 100);
  touch(TouchPhase::Ended, 100, 100);
  EXPECT_EQ(log, std::vector<std::string>{"release@100"});
}

TEST_F(WidgetTest, HiddenButtonTakesNoTouches) {
  auto b = button(100, 100);
  // Nothing but the alpha changes: a fully transparent button is still on the stage and enabled.
  b->setAlpha(0);
  touch(TouchPhase::Began, 100, 100);
  touch(TouchPhase::Ended, 100, 100);
  EXPECT_TRUE(log.empty());
}

// Adds a record of the phases a scroll view reports and of the directions in which it hit a limit.
struct ScrollTest : WidgetTest {
  std::vector<eng::ScrollPhase> phases;
  std::vector<eng::ScrollDirection> limits;
  // The viewport covers stage x 40 to 340 and y 50 to 250. The default size of 1000 leaves 700
  // units to scroll; a size of 400 leaves 100.
  std::shared_ptr<eng::ScrollView> view(double friction, bool bounce, double size = 1000) {
    auto v = eng::ScrollView::create(eng::ScrollViewDef{
        .left = 40, .top = 50, .width = 300, .height = 200,
        .axis = eng::ScrollAxis::Horizontal, .friction = friction, .bounce = bounce,
        .scrollSize = size,
        .listener = [this](const eng::ScrollEvent& e) {
          phases.push_back(e.phase);
          if (e.phase == eng::ScrollPhase::LimitReached) limits.push_back(e.direction);
        }});
    app->stage().insert(v);
    return v;
  }
};

TEST_F(ScrollTest, DragMovesAndMomentumShrinksByFrictionEachFrame) {
  auto v = view(0.9, false);
  touch(TouchPhase::Began, 300, 100);
  touch(TouchPhase::Moved, 290, 100);
  touch(TouchPhase::Moved, 280, 100);
  EXPECT_DOUBLE_EQ(v->contentOffset(), -20);
  // The last move covered 10 units in one frame; velocity is kept in units per millisecond.
  const double speed = -10 / eng::App::kFrameMs;
  EXPECT_NEAR(v->velocity(), speed, 1e-9);
  touch(TouchPhase::Ended, 280, 100);  // that frame's animations step already coasts once
  EXPECT_NEAR(v->velocity(), speed * 0.9, 1e-9);
  app->stepFrames(2);
  EXPECT_NEAR(v->velocity(), speed * std::pow(0.9, 3), 1e-9);
  // Each frame moves by the present speed and then shrinks it: 10, 9 and 8.1 units after the
  // drag's 20, which makes -47.1. The first of these falls in the frame of the lift.
  EXPECT_NEAR(v->contentOffset(), -20 - 10 * (1 + 0.9 + 0.81), 1e-6);
  v->setVelocity(0);
  const double rest = v->contentOffset();
  app->stepFrames(3);
  EXPECT_DOUBLE_EQ(v->contentOffset(), rest);
  // The list ends with the lift: neither coasting nor stopping by hand reports a phase.
  EXPECT_EQ(phases, (std::vector<eng::ScrollPhase>{eng::ScrollPhase::Began, eng::ScrollPhase::Moved,
                                                   eng::ScrollPhase::Moved, eng::ScrollPhase::Ended}));
}

TEST_F(ScrollTest, NoFrictionMeansNoMomentum) {
  auto v = view(0, false);
  touch(TouchPhase::Began, 300, 100);
  touch(TouchPhase::Moved, 250, 100);
  touch(TouchPhase::Ended, 250, 100);
  app->stepFrames(3);
  // The offset stays where the drag left it, already in the frame of the lift.
  EXPECT_DOUBLE_EQ(v->contentOffset(), -50);
}

TEST_F(ScrollTest, ScrollToCompletesOnceAtItsOffsetEvenPastTheEnds) {
  auto v = view(0.975, false);
  int done = 0;
  // A positive offset lies before the start, where a drag without bounce could not go. At about 33
  // ms a frame, three frames fall short of the 190 ms and eight go past them.
  v->scrollToPosition(35, 190, [&] { ++done; });
  app->stepFrames(3);
  EXPECT_EQ(done, 0);
  EXPECT_GT(v->contentOffset(), 0);
  app->stepFrames(5);
  EXPECT_EQ(done, 1);
  EXPECT_DOUBLE_EQ(v->contentOffset(), 35);
  app->stepFrames(3);
  // Frames after the end must not run the completion again.
  EXPECT_EQ(done, 1);
}

TEST_F(ScrollTest, TouchDuringScrollToEndsItAndRunsTheCompletion) {
  auto v = view(0.975, false);
  int done = 0;
  v->scrollToPosition(-500, 1000, [&] { ++done; });
  app->stepFrames(3);
  touch(TouchPhase::Began, 200, 100);
  // The completion tells that the movement is over, not that it arrived: about 100 of the 1000 ms
  // had passed.
  EXPECT_EQ(done, 1);
  const double held = v->contentOffset();
  app->stepFrames(3);
  EXPECT_DOUBLE_EQ(v->contentOffset(), held);
}

TEST_F(ScrollTest, MomentumStopsAtTheEndAndReportsTheLimit) {
  auto v = view(0.99, false, 400);  // can scroll 100 units
  touch(TouchPhase::Began, 300, 100);
  touch(TouchPhase::Moved, 240, 100);
  touch(TouchPhase::Ended, 240, 100);
  app->stepFrames(10);
  // The drag went 60 of the 100 units and the first coasting frame would add 60 more, so it is cut
  // off at the end and the speed drops to zero.
  EXPECT_DOUBLE_EQ(v->contentOffset(), -100);
  EXPECT_DOUBLE_EQ(v->velocity(), 0);
  // Reported once, although several more frames ran at the end.
  EXPECT_EQ(limits, std::vector<eng::ScrollDirection>{eng::ScrollDirection::Left});
  touch(TouchPhase::Began, 100, 100);
  // 150 units from -100 would lead to 50; the offset is held at 0.
  touch(TouchPhase::Moved, 250, 100);  // dragged to the start, and no further without bounce
  EXPECT_DOUBLE_EQ(v->contentOffset(), 0);
  EXPECT_EQ(limits.back(), eng::ScrollDirection::Right);
}

TEST_F(ScrollTest, BounceSpringsBackAfterADragPastTheStart) {
  auto v = view(0.9, true);
  touch(TouchPhase::Began, 100, 100);
  touch(TouchPhase::Moved, 160, 100);
  EXPECT_DOUBLE_EQ(v->contentOffset(), 30);  // half speed past the end
  touch(TouchPhase::Ended, 160, 100);
  app->stepFrames(12);
  // The drag ended past the start, so the view returns to 0 by itself, within about 400 ms.
  EXPECT_DOUBLE_EQ(v->contentOffset(), 0);
}

TEST_F(ScrollTest, LockedViewHearsButDoesNotMove) {
  auto v = view(0.9, false);
  v->setLocked(true);
  touch(TouchPhase::Began, 300, 100);
  touch(TouchPhase::Moved, 200, 100);
  touch(TouchPhase::Ended, 200, 100);
  app->stepFrames(2);
  EXPECT_DOUBLE_EQ(v->contentOffset(), 0);
  // Began, moved and ended are all still reported; only the movement is held back.
  EXPECT_EQ(phases.size(), 3u);
}

TEST_F(ScrollTest, TouchesOutsideTheViewportMissItsContent) {
  auto v = view(0.9, false);
  auto inside = button(100, 100, &v->content());   // content (100,100) is stage (140,150)
  auto clipped = button(500, 100, &v->content());  // stage x 540: beyond the viewport's right
  int beneath = 0;
  input.addTouchListener([&](const eng::TouchEvent&) { return ++beneath, true; });
  touch(TouchPhase::Began, 540, 150);
  touch(TouchPhase::Ended, 540, 150);
  EXPECT_TRUE(log.empty());
  // The clipped button lies under this point, yet both events pass it by, and the view does not
  // take them either.
  EXPECT_EQ(beneath, 2);
  touch(TouchPhase::Began, 140, 150);
  touch(TouchPhase::Ended, 140, 150);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(ScrollTest, DragStartedOnAChildButtonIsHandedToTheView) {
  auto v = view(0.9, false);
  auto b = button(100, 100, &v->content());
  std::vector<TouchPhase> buttonPhases;
  b->setOnPress([&](const eng::TouchEvent& e) { buttonPhases.push_back(e.phase); });
  touch(TouchPhase::Began, 140, 150);
  EXPECT_TRUE(b->isPressed());
  touch(TouchPhase::Moved, 135, 150);  // under the threshold: still the button's
  EXPECT_TRUE(b->isPressed());
  // 30 units from where the touch began, which is far enough for the view to take the finger over
  // from the button.
  touch(TouchPhase::Moved, 110, 150);
  EXPECT_FALSE(b->isPressed());
  EXPECT_EQ(input.focusOf(20), v.get());
  touch(TouchPhase::Moved, 90, 150);
  // Measured from the handover at x 110, not from the touch's start at 140, which would give -50.
  // The content does not jump when the view takes over.
  EXPECT_DOUBLE_EQ(v->contentOffset(), -20);
  touch(TouchPhase::Ended, 140, 150);  // back over the button: the view has the finger
  EXPECT_TRUE(log.empty());
  // The view starts its own gesture with a began, although the real one went to the button.
  EXPECT_EQ(phases.front(), eng::ScrollPhase::Began);
}

}  // namespace
