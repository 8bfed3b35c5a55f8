/*
 * Queues touches and keys on a headless app's input, steps the app so that they are delivered, and
 * compares what the handlers and listeners logged with the expected order. Rig joins the app, its
 * input and one shared log, so the order of entries also shows who was asked first. The tests
 * begin with hit testing and swallowing, go on to focus, several fingers and cancelling, then to
 * key events, and end with a handler that changes the scene while a touch is being routed.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "tests/support/test_app.h"

namespace {

using eng::TouchEvent;
using eng::TouchPhase;

const char* phaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Cancelled: return "cancelled";
  }
  // Reached only by a value outside the four phases; it shows up in a failed comparison as "?".
  return "?";
}

// One headless app with its input and a log of what the objects heard.
struct Rig {
  // app has to stay declared before input: members are initialised in declaration order, and input
  // is bound to a service fetched from app.
  testing_support::HeadlessApp app;
  eng::Input& input = app->service<eng::Input>();
  std::vector<std::string> log;

  // A 100x100 square centred at (x, y) that logs "name:phase" and swallows when told to.
  std::shared_ptr<eng::Rect> square(const std::string& name, double x, double y, bool swallow,
                                    eng::Group* parent = nullptr) {
    auto r = eng::Rect::create(x, y, 100, 100);
    // The handler outlives this call, so name and swallow are captured by value. It also keeps a
    // pointer to the Rig, which must therefore stay where it was built.
    r->setTouchHandler([this, name, swallow](const TouchEvent& e) {
      log.push_back(name + ":" + phaseName(e.phase));
      return swallow;
    });
    // With no parent the square goes straight on the stage, above whatever was inserted before it;
    // the tests stack their squares by this order.
    if (parent) {
      parent->insert(r);
    } else {
      app->stage().insert(r);
    }
    return r;
  }
  void screenListener(bool swallow = true) {
    input.addTouchListener([this, swallow](const TouchEvent& e) {
      log.push_back(std::string("screen:") + phaseName(e.phase));
      return swallow;
    });
  }
  // Each call costs one frame, which the test that checks an event's time counts on. To get two
  // events into the same frame, queue them directly and step once.
  void touch(TouchPhase p, double x, double y, int finger = 20) {
    input.queueTouch(p, finger, x, y);
    app->step();
  }
};

// Rig is a plain struct of its own so that the fixture can inherit it while the routing table
// builds a new one for each row.
struct InputTest : ::testing::Test, Rig {};

// Routing of one began at (100, 100) over a bottom square that always swallows: which object
// hears it, and the screen-wide listener only when nothing swallowed.
TEST(InputRouting, Table) {
  struct Case {
    const char* what;
    // Runs after the bottom square is in place, so what it inserts lies above that square.
    std::function<void(Rig&)> build;
    std::vector<std::string> heard;
  };
  const std::vector<Case> cases = {
      {"topmost swallows", [](Rig& t) { t.square("top", 100, 100, true); },
       {"top:began"}},
      {"topmost passes on", [](Rig& t) { t.square("top", 100, 100, false); },
       {"top:began", "bottom:began"}},
      {"alpha 0 object is skipped",
       [](Rig& t) { t.square("top", 100, 100, true)->setAlpha(0); }, {"bottom:began"}},
      {"invisible object is skipped",
       [](Rig& t) { t.square("top", 100, 100, true)->setVisible(false); }, {"bottom:began"}},
      {"object in alpha 0 group is skipped",
       [](Rig& t) {
         auto g = eng::Group::create();
         t.app->stage().insert(g);
         t.square("top", 100, 100, true, g.get());
         // The square keeps its own alpha, so it can be skipped only if its group's alpha is taken
         // into account.
         g->setAlpha(0);
       },
       {"bottom:began"}},
      {"object without handler is transparent to touches",
       [](Rig& t) { t.app->stage().insert(eng::Rect::create(100, 100, 100, 100)); },
       {"bottom:began"}},
      {"group handler takes touches on its children",
       [](Rig& t) {
         auto g = eng::Group::create();
         t.app->stage().insert(g);
         // The child has no handler and spans 90 to 110 on both axes, so the touch at (100, 100)
         // hits it and the group's handler answers.
         g->insert(eng::Rect::create(100, 100, 20, 20));
         g->setTouchHandler([&t](const TouchEvent&) {
           t.log.push_back("group:began");
           return true;
         });
       },
       {"group:began"}},
      {"miss falls through", [](Rig& t) { t.square("top", 300, 300, true); },
       {"bottom:began"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new Rig for each row keeps the objects and log entries of one case out of the next.
    Rig t;
    t.square("bottom", 100, 100, true);
    c.build(t);
    t.touch(TouchPhase::Began, 100, 100);
    EXPECT_EQ(t.log, c.heard);
  }
}

TEST_F(InputTest, ScreenListenersGetOnlyWhatNobodySwallowed) {
  square("passes", 100, 100, false);
  screenListener();
  touch(TouchPhase::Began, 100, 100);
  // Finger 20 is still down, and a second began for it would be dropped, hence finger 21. No
  // square covers (400, 300), so the listener alone hears it.
  touch(TouchPhase::Began, 400, 300, 21);
  EXPECT_EQ(log, (std::vector<std::string>{"passes:began", "screen:began", "screen:began"}));
  log.clear();
  // Lies above "passes" and swallows, so the move reaches neither that square nor the screen
  // listener, although the finger came down before this square existed.
  square("swallows", 100, 100, true);
  touch(TouchPhase::Moved, 100, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"swallows:moved"}));
}

TEST_F(InputTest, UnfocusedFingerIsHitTestedAtEveryPhase) {
  square("a", 100, 100, true);
  square("b", 300, 100, true);
  touch(TouchPhase::Began, 100, 100);
  // The squares span x 50 to 150 and 250 to 350, so this point is over b only. Without focus, b
  // hears the move though the began went to a.
  touch(TouchPhase::Moved, 300, 100);
  touch(TouchPhase::Ended, 300, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"a:began", "b:moved", "b:ended"}));
  EXPECT_FALSE(input.isDown(20));
}

TEST_F(InputTest, FocusKeepsTheFingerAndCarriesStartAndTime) {
  std::vector<TouchEvent> seen;
  auto a = eng::Rect::create(100, 100, 100, 100);
  a->setTouchHandler([&](const TouchEvent& e) {
    seen.push_back(e);
    if (e.phase == TouchPhase::Began) input.setFocus(e.target, e.id);
    return true;
  });
  app->stage().insert(a);
  square("b", 300, 100, true);
  // Off the square's centre, so that xStart and yStart can be told from the object's own position.
  touch(TouchPhase::Began, 110, 90);
  touch(TouchPhase::Moved, 300, 100);
  touch(TouchPhase::Ended, 300, 100);
  ASSERT_EQ(seen.size(), 3u);
  // The finger ended over b, yet b heard nothing: focus overrides the hit test.
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(seen[2].phase, TouchPhase::Ended);
  EXPECT_DOUBLE_EQ(seen[2].xStart, 110);
  EXPECT_DOUBLE_EQ(seen[2].yStart, 90);
  EXPECT_DOUBLE_EQ(seen[2].x, 300);
  // Three touches in three steps put the ended two frames after the began.
  EXPECT_DOUBLE_EQ(seen[2].time, 2 * eng::App::kFrameMs);
  EXPECT_EQ(seen[2].target, a.get());
  // The handler did not give the focus back; lifting the finger ended it.
  EXPECT_EQ(input.focusOf(20), nullptr);
}

TEST_F(InputTest, SeveralFingersAreIndependent) {
  square("left", 100, 100, true);
  square("right", 300, 100, true);
  input.queueTouch(TouchPhase::Began, 30, 100, 100);
  input.queueTouch(TouchPhase::Began, 31, 300, 100);
  app->step();
  EXPECT_EQ(input.fingersDown(), 2u);
  input.queueTouch(TouchPhase::Ended, 31, 300, 100);
  input.queueTouch(TouchPhase::Began, 30, 100, 100);  // already down: dropped
  app->step();
  EXPECT_EQ(log, (std::vector<std::string>{"left:began", "right:began", "right:ended"}));
  EXPECT_TRUE(input.isDown(30));
}

TEST_F(InputTest, CancelTouchTellsTheFocusAndForgetsTheFinger) {
  auto a = square("a", 100, 100, true);
  touch(TouchPhase::Began, 100, 100);
  input.setFocus(a.get(), 20);
  input.cancelTouch(20);
  // The finger is no longer known, so its late ended is not delivered, even though the square
  // still lies under it.
  touch(TouchPhase::Ended, 100, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"a:began", "a:cancelled"}));
}

TEST_F(InputTest, BackKeyGoesToListenersUntilConsumed) {
  std::vector<std::string> keys;
  input.addKeyListener([&](const eng::KeyEvent& e) {
    keys.push_back("first:" + e.keyName + (e.phase == eng::KeyPhase::Down ? ":down" : ":up"));
    // Consumes the down but not the up, so the listener added second hears the up alone.
    return e.phase == eng::KeyPhase::Down;
  });
  input.addKeyListener([&](const eng::KeyEvent& e) {
    keys.push_back("second:" + e.keyName);
    return true;
  });
  input.queueKey("back", eng::KeyPhase::Down);
  input.queueKey("back", eng::KeyPhase::Up);
  app->step();
  EXPECT_EQ(keys, (std::vector<std::string>{"first:back:down", "first:back:up", "second:back"}));
}

TEST_F(InputTest, JumpKeyWithNoFingerPutsTwoDownInOneFrame) {
  std::vector<std::pair<std::int64_t, int>> began;
  input.addTouchListener([&](const TouchEvent& e) {
    // Frame numbers are kept beside the ids to show that both fingers land in one frame, not in
    // two successive ones.
    if (e.phase == TouchPhase::Began) began.emplace_back(app->frameNumber(), e.id);
    if (e.phase == TouchPhase::Ended) log.push_back("up:" + std::to_string(e.id));
    return true;
  });
  input.queueJumpKey(eng::KeyPhase::Down);
  app->step();
  ASSERT_EQ(began.size(), 2u);
  EXPECT_EQ(began[0].first, began[1].first);
  EXPECT_EQ(input.fingersDown(), 2u);
  input.queueJumpKey(eng::KeyPhase::Up);
  app->step();
  EXPECT_EQ(input.fingersDown(), 0u);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(InputTest, JumpKeyWithAFingerHeldAddsOneAndLiftsOnlyIt) {
  screenListener();
  input.queueTouch(TouchPhase::Began, eng::Input::kLeftKeyFinger, 120, 160);
  app->step();
  input.queueJumpKey(eng::KeyPhase::Down);
  app->step();
  // One finger held plus one added, where the same key with no finger down adds two.
  EXPECT_EQ(input.fingersDown(), 2u);
  EXPECT_TRUE(input.isDown(eng::Input::kJumpFingerA));
  input.queueJumpKey(eng::KeyPhase::Up);
  app->step();
  EXPECT_EQ(input.fingersDown(), 1u);
  EXPECT_TRUE(input.isDown(eng::Input::kLeftKeyFinger));
}

TEST_F(InputTest, HandlerHidingWhatLiesBeneathStopsIt) {
  auto bottom = square("bottom", 100, 100, true);
  auto top = eng::Rect::create(100, 100, 100, 100);
  top->setTouchHandler([&](const TouchEvent&) {
    // The bottom square is still to be asked when this runs. Its alpha has to be read when its
    // turn comes; a list of targets settled beforehand would still let it hear the touch.
    bottom->setAlpha(0);
    return false;
  });
  app->stage().insert(top);
  screenListener();
  touch(TouchPhase::Began, 100, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"screen:began"}));
}

}  // namespace
