// The kick bursts in a whole run: a perfect kick throws the perfect burst out at the ball, a bad
// kick the bad one, and a perfect kick's spree unit gets the good-kick burst; each is a short
// blast that is over by itself. Captured right after a perfect kick in four languages.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/particles/emitter.h"
#include "runner/game.h"
#include "runner/game_config.h"
#include "runner/hud.h"
#include "tests/support/runner_launch.h"
#include "tests/support/test_app.h"

namespace {

namespace fs = std::filesystem;
using testing_support::prepareVeteran;
using testing_support::RunLaunch;

// A veteran with every lesson and tip behind him, so that early kicks count as early.
const nlohmann::json kNoLessons = {
    {"kickOverShowed", true}, {"jumpOverShowed", true}, {"tipCircleShown", true}};

std::shared_ptr<eng::Emitter> burst(RunLaunch& run, const std::string& name) {
  return std::dynamic_pointer_cast<eng::Emitter>(run.scene->view()->findByName(name));
}

// Frames one at a time; a falling ball crossing tapY gets a tap on the right half, and the held
// ball at the start gets one. Returns after the frame in which the counter picked by `count`
// went up, with the ball where it was kicked; false when no such kick came in maxFrames.
struct Kicker {
  explicit Kicker(RunLaunch& run) : run(run) {}

  template <typename Count>
  bool kickUntil(double tapY, Count count, int maxFrames = 600) {
    const game::GameStats& stats = run.state().gameStats;
    const int before = count(stats);
    for (int i = 0; i < maxFrames; ++i) {
      tapper.tapY = tapY;
      const double y = *tapper.beforeFrame(run);
      run.launch.frames(1);
      kickedAt = y;
      if (count(stats) > before) return true;
    }
    return false;
  }

  RunLaunch& run;
  testing_support::BallTapper tapper{0};
  double kickedAt = 0;
};

TEST(KickBurstsScenario, PerfectAndBadKicksBurstAtTheBallAndThePerfectsUnitAtTheScoreboard) {
  testing_support::TempDir dir;
  prepareVeteran(dir.path(), kNoLessons);
  RunLaunch run(dir.path());
  ASSERT_EQ(run.current(), "game");
  auto perfect = burst(run, "gamePerfectBurst");
  auto bad = burst(run, "gameBadBurst");
  auto good = burst(run, "gameGoodBurst");
  ASSERT_TRUE(perfect && bad && good);
  // Made at the scene's creation, quiet until a kick calls for them.
  for (const auto& b : {perfect, bad, good}) {
    EXPECT_FALSE(b->isEmitting());
    EXPECT_EQ(b->particleCount(), 0u);
  }

  Kicker kicker(run);
  // Perfect: the falling ball tapped at y 215.
  ASSERT_TRUE(kicker.kickUntil(215, [](const game::GameStats& s) { return s.bouncesPerfect; }));
  EXPECT_TRUE(perfect->isEmitting());
  EXPECT_FALSE(bad->isEmitting());
  EXPECT_NEAR(perfect->x(), game::BALL_X, 1);
  EXPECT_GE(perfect->y(), 200);
  EXPECT_LE(perfect->y(), 240);
  EXPECT_NEAR(perfect->y(), kicker.kickedAt, 12);
  // The perfect kick lit spree unit n (1..8) and burst over it.
  const int n = run.state().gameStatus.sreeCount;
  ASSERT_GE(n, 1);
  const auto& unit = run.scene->hud().spreeUnits[(n - 1) % 8];
  EXPECT_TRUE(good->isEmitting());
  EXPECT_DOUBLE_EQ(good->x(), unit->x());
  EXPECT_DOUBLE_EQ(good->y(), unit->y());
  // A burst, not a stream: it has stopped emitting a few frames on, its sparks still out.
  run.launch.frames(5);
  EXPECT_FALSE(perfect->isEmitting());
  EXPECT_FALSE(good->isEmitting());
  EXPECT_GT(perfect->particleCount(), 5u);
  EXPECT_GT(good->particleCount(), 2u);
  EXPECT_EQ(bad->particleCount(), 0u);

  // Bad: the falling ball tapped late, well below the perfect band, until a late or early kick
  // comes.
  ASSERT_TRUE(kicker.kickUntil(
      252, [](const game::GameStats& s) { return s.bouncesLate + s.bouncesEarly; }));
  EXPECT_TRUE(bad->isEmitting());
  EXPECT_NEAR(bad->x(), game::BALL_X, 1);
  EXPECT_TRUE(bad->y() > 260 || bad->y() < 180) << bad->y();
  EXPECT_NEAR(bad->y(), kicker.kickedAt, 12);
  run.launch.frames(5);
  EXPECT_FALSE(bad->isEmitting());
  EXPECT_GT(bad->particleCount(), 3u);
  // The sparks are all gone within a second.
  run.launch.frames(60);
  EXPECT_EQ(bad->particleCount(), 0u);
}

// One frame just after a perfect kick, the bursts out, in four languages.
TEST(KickBurstsScenario, CapturesRightAfterAPerfectKick) {
  for (const char* language : testing_support::kCaptureLanguages) {
    testing_support::TempDir dir;
    testing_support::prepareVeteranSpeaking(dir.path(), language, kNoLessons);
    RunLaunch run(dir.path());
    Kicker kicker(run);
    // The second perfect kick, so that the multiplier and the spree show.
    ASSERT_TRUE(kicker.kickUntil(215, [](const game::GameStats& s) { return s.bouncesPerfect; }));
    ASSERT_TRUE(kicker.kickUntil(215, [](const game::GameStats& s) { return s.bouncesPerfect; }))
        << language;
    run.launch.frames(3);
    const fs::path file = testing_support::freshCapture("runner_kick_burst", language);
    run.launch.app().captureScreen(file);
    EXPECT_TRUE(fs::exists(file)) << language;
  }
}

}  // namespace
