// Whole runs to their end: one kick and then no touch, an obstacle put in the hero's way, and the
// ended run's record handed on to the game-over overlay, which settles it.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/commonData.h"
#include "engine/scene/scene_manager.h"
#include "runner/game.h"
#include "runner/obstacle_pool.h"
#include "tests/support/runner_launch.h"
#include "tests/support/test_app.h"

namespace {

namespace fs = std::filesystem;
using testing_support::prepareVeteran;
using testing_support::RunLaunch;

const nlohmann::json kNoLessons = {{"kickOverShowed", true}, {"jumpOverShowed", true}};

// Taps once on the held ball, then lets the run go until it has stopped (at most a minute).
void kickOnceAndWait(RunLaunch& run) {
  run.launch.driver().tap(300, 160);
  for (int i = 0; i < 30 * 60 && run.scene->isUpdateRegistered(); ++i) run.launch.frames(1);
}

TEST(EndOfRunScenario, OneKickThenNoTouchEndsTheRunAndTheGameOverScreenSettlesIt) {
  testing_support::TempDir dir;
  // Last scores no run of one kick comes near, so no continue is offered.
  nlohmann::json more = kNoLessons;
  more["lastScores"] = nlohmann::json::array();
  for (int i = 0; i < 10; ++i) more["lastScores"].push_back(100000);
  prepareVeteran(dir.path(), more);
  RunLaunch run(dir.path());
  ASSERT_EQ(run.current(), "game");
  kickOnceAndWait(run);
  const game::GameStats& stats = run.state().gameStats;
  EXPECT_FALSE(run.scene->isUpdateRegistered());
  EXPECT_FALSE(run.state().gameStatus.isGameActive);
  ASSERT_TRUE(stats.finishReason.has_value());
  const std::set<std::string> reasons = {"ball out of screen", "fallByCone",  "fallByCan",
                                         "fallByBot",          "hitSmallKid", "hitTwoKids",
                                         "catchedBYVelka"};
  EXPECT_TRUE(reasons.count(*stats.finishReason)) << *stats.finishReason;
  EXPECT_GT(stats.meters, 0);
  EXPECT_EQ(stats.bounces, 1);
  // The overlay comes above the runner and, after its fade, counts the game once.
  EXPECT_EQ(run.current(), "game");
  EXPECT_EQ(run.launch.app().service<eng::SceneManager>().overlayName(), "gameOver");
  run.launch.frames(30);
  EXPECT_EQ(game::commonData().gameData.value("gamesCount", 0), 13);
  run.launch.frames(60);
  EXPECT_EQ(game::commonData().gameData.value("gamesCount", 0), 13);
}

TEST(EndOfRunScenario, ACodePlacedConeMeetsTheHeroAndEndsTheRunASecondLater) {
  testing_support::TempDir dir;
  prepareVeteran(dir.path(), kNoLessons);
  RunLaunch run(dir.path());
  run.launch.driver().tap(300, 160);
  run.launch.frames(10);
  ASSERT_TRUE(run.state().gameStatus.isGameActive);
  run.scene->spawner().activateObstecale(game::CAN_INDEX, 200);
  int frames = 0;
  while (run.state().gameStatus.isGameActive && frames < 90) {
    run.launch.frames(1);
    ++frames;
  }
  EXPECT_EQ(run.state().gameStats.finishReason, "fallByCone");
  EXPECT_TRUE(run.scene->isUpdateRegistered());  // the delay: the world goes on
  run.launch.frames(28);
  EXPECT_TRUE(run.scene->isUpdateRegistered());
  run.launch.frames(4);
  EXPECT_FALSE(run.scene->isUpdateRegistered());
}

TEST(EndOfRunScenario, CapturesOfAnEndedRunInFourLanguages) {
  for (const char* language : testing_support::kCaptureLanguages) {
    testing_support::TempDir dir;
    testing_support::prepareVeteranSpeaking(dir.path(), language, kNoLessons);
    RunLaunch run(dir.path());
    kickOnceAndWait(run);
    run.launch.frames(5);
    const fs::path file = testing_support::freshCapture("runner_ended", language);
    run.launch.app().captureScreen(file.string());
    EXPECT_TRUE(fs::exists(file)) << language;
    EXPECT_TRUE(run.state().gameStats.finishReason.has_value()) << language;
  }
}

}  // namespace
