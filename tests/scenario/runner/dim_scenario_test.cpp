// The keyboard's thumbs against the runner's dimmed panels, in whole runs booted headless: the
// arrows and the jump key reach only the screen-wide touch handler, yet nothing under a dim that
// takes every touch may start from them. Each panel is opened as a player meets it: the welcome
// dialog of a first run, the collect-cards notice, the kick-over lesson and the timing tip.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/commonData.h"
#include "engine/input/input.h"
#include "engine/input/script.h"
#include "runner/game.h"
#include "runner/obstacle_pool.h"
#include "tests/support/run_game.h"
#include "tests/support/runner_launch.h"
#include "tests/support/test_app.h"

namespace {

using testing_support::GameLaunch;

constexpr int kLeftThumb = eng::Input::kLeftKeyFinger;
constexpr int kRightThumb = eng::Input::kRightKeyFinger;

// Runs frames until `done` (at most `frames`); gives whether it came.
bool runUntil(GameLaunch& launch, int frames, const std::function<bool()>& done) {
  for (int i = 0; i < frames && !done(); ++i) launch.frames(1);
  return done();
}

// The Left arrow, the Right arrow, then the jump key's two fingers together, each held a frame
// and let go. Gives false when any of them was counted: a finger taken down, a swing, a jump or
// a ground kick.
bool thumbsCountNothing(GameLaunch& launch, game::GameScene& scene) {
  eng::ScriptDriver& d = launch.driver();
  game::RunState& state = scene.runState();
  const int jumps = state.gameStats.jumps, bounces = state.gameStats.bounces;
  bool quiet = true;
  const auto held = [&] {
    launch.frames(1);
    quiet = quiet && state.ob.touchIDs.empty() && scene.kicks().body().kickTimer == 0 &&
            state.gameStats.jumps == jumps && state.gameStats.bounces == bounces;
  };
  d.down(kLeftThumb, 100, 200);
  held();
  d.up(kLeftThumb, 100, 200);
  launch.frames(1);
  d.down(kRightThumb, 380, 200);
  held();
  d.up(kRightThumb, 380, 200);
  launch.frames(1);
  d.down(eng::Input::kJumpFingerA, 240, 200);
  d.down(eng::Input::kJumpFingerB, 240, 200);
  held();
  d.up(eng::Input::kJumpFingerA, 240, 200);
  d.up(eng::Input::kJumpFingerB, 240, 200);
  launch.frames(1);
  return quiet;
}

// The panel shows; the thumbs count nothing under it, neither as it opens nor once its OK
// waits. After OK the Left arrow counts again.
void thumbsUnderThePanel(GameLaunch& launch, game::GameScene& scene, const std::string& panel) {
  SCOPED_TRACE(panel);
  eng::ScriptDriver& d = launch.driver();
  ASSERT_TRUE(runUntil(launch, 30, [&] { return d.find("gameTipPanel") != nullptr; }));
  EXPECT_TRUE(thumbsCountNothing(launch, scene));
  ASSERT_TRUE(runUntil(launch, 90, [&] { return d.find("boosterButton") != nullptr; }));
  EXPECT_TRUE(thumbsCountNothing(launch, scene));
  EXPECT_NE(d.find("gameTipPanel"), nullptr);

  ASSERT_TRUE(d.tapName("boosterButton"));
  launch.frames(2);
  EXPECT_EQ(d.find("gameTipPanel"), nullptr);
  d.down(kLeftThumb, 100, 200);
  launch.frames(1);
  EXPECT_EQ(scene.runState().ob.touchIDs.count(kLeftThumb), 1u);
  d.up(kLeftThumb, 100, 200);
  launch.frames(1);
}

TEST(DimScenario, TheWelcomeDialogKeepsTheThumbsFromStartingTheFirstRun) {
  testing_support::TempDir dir;
  testing_support::FirstRun run(dir.path());
  ASSERT_NE(run.scene, nullptr);
  ASSERT_TRUE(run.scene->guidance().isFirstRun());
  thumbsUnderThePanel(run.launch, *run.scene, "welcome");
}

TEST(DimScenario, TheCollectCardsNoticeKeepsTheThumbsFromStartingTheRun) {
  testing_support::TempDir dir;
  testing_support::prepareVeteran(dir.path(), {{"gamesCount", 3}, {"collectCardsShowed", false}});
  testing_support::RunLaunch run(dir.path());
  ASSERT_EQ(run.current(), "game");
  ASSERT_TRUE(run.state().gameStatus.isStaticBall);
  thumbsUnderThePanel(run.launch, *run.scene, "collect cards");
  EXPECT_TRUE(run.state().gameStatus.isStaticBall);
}

TEST(DimScenario, TheLessonAndTheTimingTipKeepTheThumbsFromTheirFrozenRuns) {
  for (const bool lesson : {true, false}) {
    testing_support::TempDir dir;
    testing_support::prepareVeteran(dir.path(), {{"gamesCount", 3},
                                                 {"tipCircleShown", false},
                                                 {"kickOverShowed", !lesson},
                                                 {"jumpOverShowed", true}});
    testing_support::RunLaunch run(dir.path());
    ASSERT_EQ(run.current(), "game");
    const game::GameStatus& s = run.state().gameStatus;
    run.launch.driver().tap(300, 160);
    ASSERT_TRUE(runUntil(run.launch, 20, [&] { return !s.isStaticBall; }));
    if (lesson) {
      // A kid walks into the lesson's window.
      run.scene->spawner().activateObstecale(game::KID_INDEX, 320);
      ASSERT_TRUE(runUntil(run.launch, 30, [&] { return s.isConfirmationRequired; }));
    } else {
      // The kick was early in a young run.
      ASSERT_TRUE(run.scene->guidance().onEarlyKick(&game::commonData().gameData, 0));
      ASSERT_TRUE(s.isGamePaused);
    }
    thumbsUnderThePanel(run.launch, *run.scene, lesson ? "kick-over lesson" : "timing tip");
  }
}

}  // namespace
