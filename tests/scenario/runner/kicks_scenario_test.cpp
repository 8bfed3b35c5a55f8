// The whole game from the menu with a bot at the controls: one finger tapping as the falling
// ball passes y 215 kicks it, and the run's kicks, points and ratings come out of the run state
// as the bot's own log counts them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/display/display_object.h"
#include "engine/input/script.h"
#include "runner/game.h"
#include "runner/game_config.h"
#include "runner/kicks.h"
#include "tests/support/runner_launch.h"
#include "tests/support/test_app.h"

namespace {

namespace fs = std::filesystem;
using testing_support::prepareVeteran;
using testing_support::RunLaunch;

// A veteran whose lessons and panels are all behind him.
const nlohmann::json kNoLessons = {{"kickOverShowed", true}, {"jumpOverShowed", true}};

// The bot: every frame it looks at the ball; a falling ball crossing y 215 gets a tap on the
// right half, and the ball held at the start gets one. It keeps its own log of the kicks: the
// ball turning upwards was kicked where it stood before that frame, and the bot rates and scores
// each kick by the rules of the game as a player learns them.
struct KickBot {
  explicit KickBot(RunLaunch& run) : run(run) {}

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      const int taps = tapper.taps;
      const double y = *tapper.beforeFrame(run);
      run.launch.frames(1);
      // A touch in the frame whose contact ends the run starts no swing.
      if (tapper.taps > taps && !run.state().gameStatus.isGameActive) ++lastTaps;
      const double after = ball()->y();
      // A kick sends the ball up at 220 units a second or more (over 7 units in its first
      // frame); the ball glancing off a kid or a goal turns slower.
      if (after - y < -7 && lastDy >= -7) logKick(y);
      lastDy = after - y;
      logPasses();
      logField();
    }
  }

  eng::DisplayObjectPtr ball() { return testing_support::shownBall(run.launch.driver()); }

  void logKick(double y) {
    ++kicks;
    const double r = y - 170;
    const bool perfect = r >= 30 && r <= 70;
    const bool good = !perfect && r >= 10 && r <= 90;
    score += (perfect ? 50 : good ? 20 : 1) * (multi + 1);
    if (perfect) {
      ++perfects;
      ++inARow;
      ++multi;
      combo = std::max(combo, multi + 1);
    } else {
      if (inARow == 0) multi = 0;
      inARow = 0;
    }
  }

  // Obstacles crossing the hero's x while the run is active, outside ultra mode, give 20 points
  // times the number passed, twice that for a hard one.
  void logPasses() {
    const game::ObstaclePool& pool = run.scene->spawner().obstacles();
    const double speed = run.state().gameStatus.speed;
    for (int n = 1; n <= game::OBSTACLE_COUNT; ++n) {
      const game::ObstacleSlot& slot = pool.slot(n);
      if (!slot.alive && n != game::GOAL_INDEX) continue;
      if (slot.x <= 120 && slot.x > 120 - speed && run.state().gameStatus.isGameActive &&
          !run.state().gameStatus.isUltraMode) {
        ++passed;
        score += 20 * passed * (n >= 5 && n <= 8 ? 2 : 1);
      }
    }
  }

  // What stands ahead and on the field.
  void logField() {
    const game::Spawner& spawner = run.scene->spawner();
    bool obstacleOn = false, coinOn = false;
    for (int n = 1; n <= game::OBSTACLE_COUNT; ++n) {
      const game::ObstacleSlot& slot = spawner.obstacles().slot(n);
      if (!slot.alive) continue;
      if (slot.x > 480) obstacleAhead = true;
      obstacleOn = obstacleOn || (slot.x > 60 && slot.x < 420);
    }
    for (int n = 1; n <= game::PICKUP_COUNT; ++n) {
      const game::PickupSlot& slot = spawner.pickups().slot(n);
      if (!slot.alive) continue;
      if (slot.x > 480) (n <= 4 ? letterAhead : coinAhead) = true;
      coinOn = coinOn || (slot.x > 60 && slot.x < 420);
    }
    if (obstacleOn && coinOn) bothOnField = true;
  }

  RunLaunch& run;
  bool obstacleAhead = false, coinAhead = false, letterAhead = false, bothOnField = false;
  int passed = 0;
  testing_support::BallTapper tapper{215};
  double lastDy = 0;
  int lastTaps = 0;
  int kicks = 0, perfects = 0, inARow = 0, multi = 0, combo = 0;
  double score = 0;
};

// The bot never jumps: the first obstacle in its way ends the run, and the run record counts
// the kicks made until then as the bot does.
TEST(KicksScenario, ABotKeepsTheBallUpAndTheRunCountsItsKicks) {
  testing_support::TempDir dir;
  prepareVeteran(dir.path(), kNoLessons);
  RunLaunch run(dir.path());
  ASSERT_EQ(run.current(), "game");
  KickBot bot(run);
  bot.frames(30 * 20);
  const game::GameStats& stats = run.state().gameStats;
  const game::GameStatus& s = run.state().gameStatus;
  EXPECT_GT(bot.kicks, 5);
  EXPECT_LE(bot.lastTaps, 1);
  EXPECT_EQ(bot.kicks, bot.tapper.taps - bot.lastTaps);
  EXPECT_EQ(stats.bounces, bot.kicks);
  EXPECT_EQ(stats.bouncesPerfect, bot.perfects);
  EXPECT_GT(bot.perfects, 0);
  EXPECT_EQ(stats.combo, bot.combo);
  EXPECT_DOUBLE_EQ(s.newScore, bot.score);
  EXPECT_EQ(stats.bounces,
            stats.bouncesPerfect + stats.bouncesGood + stats.bouncesEarly + stats.bouncesLate);
  EXPECT_GT(run.state().ob.score, 20);
  EXPECT_EQ(s.obsCount, bot.passed);
  EXPECT_TRUE(bot.obstacleAhead);
  EXPECT_TRUE(bot.coinAhead);
  // The run has ended on an obstacle, with its points and metres fixed in the record.
  EXPECT_FALSE(s.isGameActive);
  ASSERT_TRUE(stats.finishReason.has_value());
  EXPECT_NE(*stats.finishReason, "ball out of screen");
  EXPECT_EQ(stats.meters, run.state().ob.score);
  EXPECT_DOUBLE_EQ(stats.gameScore, s.newScore);
  EXPECT_FALSE(run.scene->isUpdateRegistered());
}

// The kicked run with an obstacle and coins on the field, captured in four languages.
TEST(KicksScenario, CapturesOfAKickedRunWithObstaclesAndCoins) {
  for (const char* language : testing_support::kCaptureLanguages) {
    testing_support::TempDir dir;
    testing_support::prepareVeteranSpeaking(dir.path(), language, kNoLessons);
    const fs::path file = testing_support::freshCapture("runner_kicks", language);
    RunLaunch run(dir.path(), "8900 capture " + file.string() + "\n");
    KickBot bot(run);
    bot.frames(30 * 7);
    EXPECT_TRUE(bot.bothOnField) << language;
    EXPECT_GT(run.state().gameStats.bounces, 5) << language;
    EXPECT_TRUE(fs::exists(file)) << language;
  }
}

}  // namespace
