/*
 * Steps a headless app frame by frame and checks when timer callbacks run, in what order, and how
 * cancel, pause and exceptions affect them. The clock is virtual: frame n starts at n * 1000/30
 * ms, and a timer made before the first step counts from 0. Callbacks run inside stepFrames, so
 * each test sets up its timers, steps, then reads what the callbacks left in captured variables.
 */
#include "engine/anim/timers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_app.h"

namespace {

using eng::TimerEvent;
using eng::Timers;

struct TimersTest : ::testing::Test {
  testing_support::HeadlessApp app;
  // Refers to a service owned by app, so app has to stay declared before it.
  Timers& timers = app->service<Timers>();
  std::vector<std::string> log;
};

TEST_F(TimersTest, FiresInDueThenCreationOrder) {
  timers.performWithDelay(50, [&](const TimerEvent&) { log.push_back("b50"); });
  timers.performWithDelay(20, [&](const TimerEvent&) { log.push_back("a20"); });
  timers.performWithDelay(50, [&](const TimerEvent&) { log.push_back("c50"); });
  app->stepFrames(1);  // frame 0: made this frame, nothing fires
  EXPECT_TRUE(log.empty());
  app->stepFrames(2);  // frames at 33.3 and 66.7 ms
  EXPECT_EQ(log, (std::vector<std::string>{"a20", "b50", "c50"}));
}

TEST_F(TimersTest, ZeroDelayFiresInTheNextFrame) {
  app->stepFrames(1);
  std::int64_t firedIn = -1;
  // Frame listeners run after the timers step, so a timer made here in frame 1 gets its first
  // chance in frame 2, even with no delay.
  app->addFrameListener([&](const eng::FrameEvent&) {
    if (app->frameNumber() == 1) {
      timers.performWithDelay(0, [&](const TimerEvent&) { firedIn = app->frameNumber(); });
    }
  });
  app->stepFrames(2);
  EXPECT_EQ(firedIn, 2);
}

TEST_F(TimersTest, RepeatingTimerCatchesUpEveryDueTime) {
  std::vector<int> counts;
  std::vector<double> times;
  // The trailing 0 means repeat without end; the callback runs once per due time, not once per
  // frame.
  timers.performWithDelay(10, [&](const TimerEvent& e) {
    counts.push_back(e.count);
    times.push_back(e.time);
  }, 0);
  app->stepFrames(4);  // made in frame 0, then frames at 33.3, 66.7 and 100 ms
  // Due times 10 to 30 fall in the 33.3 ms frame, 40 to 60 in the 66.7 ms frame and 70 to 100 in
  // the last: 3 + 3 + 4 calls.
  ASSERT_EQ(counts.size(), 10u);
  EXPECT_EQ(counts.front(), 1);
  EXPECT_EQ(counts.back(), 10);
  // The event carries the due time, not the start of the frame that delivered it (33.3 ms here).
  EXPECT_DOUBLE_EQ(times[0], 10);
  EXPECT_DOUBLE_EQ(times[9], 100);
}

TEST_F(TimersTest, IterationsLimitTheCalls) {
  int calls = 0;
  auto id = timers.performWithDelay(40, [&](const TimerEvent&) { ++calls; }, 3);
  // Runs to 300 ms. The calls are due at 40, 80 and 120, so an unwanted fourth at 160 would be
  // counted.
  app->stepFrames(10);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(timers.isActive(id));
  EXPECT_FALSE(timers.cancel(id));
}

TEST_F(TimersTest, CancelInsideOwnCallbackStopsRepeats) {
  int calls = 0;
  // Declared before the callback that captures it by reference, which reads the id assigned on the
  // next line.
  eng::TimerId id = 0;
  id = timers.performWithDelay(10, [&](const TimerEvent& e) {
    ++calls;
    if (e.count == 2) {
      EXPECT_TRUE(timers.cancel(id));
    }
  }, 0);
  // Due times 10, 20 and 30 all fall in the 33.3 ms frame, so the cancel at the second call must
  // also break off the catch-up within that frame.
  app->stepFrames(5);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(timers.size(), 0u);
}

TEST_F(TimersTest, CallbackCanCancelALaterTimerDueSameFrame) {
  eng::TimerId second = 0;
  timers.performWithDelay(10, [&](const TimerEvent&) { timers.cancel(second); });
  second = timers.performWithDelay(20, [&](const TimerEvent&) { log.push_back("second"); });
  // Both timers are due in the 33.3 ms frame, so a cancelled timer must be skipped even when its
  // turn comes in the same pass.
  app->stepFrames(3);
  EXPECT_TRUE(log.empty());
}

TEST_F(TimersTest, PauseKeepsRemainingTime) {
  double firedAt = -1;
  auto id = timers.performWithDelay(100, [&](const TimerEvent&) { firedAt = app->now(); });
  app->stepFrames(2);  // now 33.3
  EXPECT_NEAR(timers.pause(id), 100 - 1000.0 / 30, 1e-9);
  app->stepFrames(10);  // long past the old due time
  EXPECT_LT(firedAt, 0);
  EXPECT_TRUE(timers.isActive(id));
  // Frame 11 started at 366.7 ms, so the resume happens at 400 ms and the timer is due at 466.7
  // ms, the start of frame 14.
  double resumedAt = app->now() + eng::App::kFrameMs;
  app->addFrameListener([&, done = false](const eng::FrameEvent&) mutable {
    if (!done) timers.resume(id);
    done = true;
  });
  app->stepFrames(5);
  // Resumed at resumedAt with 66.7 ms left: due at resumedAt + 66.7, which is a frame start.
  EXPECT_NEAR(firedAt, resumedAt + 100 - 1000.0 / 30, 1e-6);
}

TEST_F(TimersTest, CancelOwnerEndsOnlyTaggedTimers) {
  timers.performWithDelay(10, [&](const TimerEvent&) { log.push_back("tagged"); }, 0, "scene:a");
  timers.performWithDelay(10, [&](const TimerEvent&) { log.push_back("other"); }, 1, "scene:b");
  timers.performWithDelay(10, [&](const TimerEvent&) { log.push_back("untagged"); });
  timers.cancelOwner("scene:a");
  timers.cancelOwner("");  // never matches untagged timers
  app->stepFrames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"other", "untagged"}));
}

TEST_F(TimersTest, ThrowingCallbackIsReportedAndOthersRun) {
  std::vector<std::string> errors;
  app->setUnhandledErrorHandler([&](const std::string& m, const std::string&) { errors.push_back(m); });
  timers.performWithDelay(10, [](const TimerEvent&) { throw std::runtime_error("boom"); });
  timers.performWithDelay(10, [&](const TimerEvent&) { log.push_back("ran"); });
  // Both timers are due in the same frame, so the second runs after the first has thrown.
  app->stepFrames(2);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(log, std::vector<std::string>{"ran"});
}

}  // namespace
