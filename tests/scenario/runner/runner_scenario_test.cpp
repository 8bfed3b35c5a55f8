// The whole game booted headless, Play pressed on the menu: the run that starts held on the
// equipped field, the world and the referee once the hold is released, the back key in its
// states, the pause-screen exit's banking, suspend, and a new run after leaving an ending one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "actors/chaser.h"
#include "actors/coach.h"
#include "actors/hero.h"
#include "core/record_files.h"
#include "engine/scene/scene_manager.h"
#include "runner/game.h"
#include "runner/game_config.h"
#include "tests/support/run_game.h"
#include "tests/support/runner_launch.h"
#include "tests/support/test_app.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using testing_support::prepareVeteran;
using testing_support::RunLaunch;

TEST(RunnerScenario, PlayHoldsARunOnTheEquippedField) {
  testing_support::TempDir dir;
  prepareVeteran(dir.path());
  RunLaunch run(dir.path());
  ASSERT_EQ(run.current(), "game");
  ASSERT_NE(run.scene, nullptr);
  const game::GameStatus& s = run.state().gameStatus;
  EXPECT_TRUE(s.isGameActive);
  EXPECT_TRUE(s.isStaticBall);
  EXPECT_EQ(s.level, 3);  // Castle, the default field
  EXPECT_EQ(s.speed, game::START_SPEED);
  EXPECT_TRUE(s.canContinue);
  EXPECT_TRUE(run.scene->isUpdateRegistered());
  auto ball = run.launch.driver().find("ballon");
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->x(), game::BALL_X);
  EXPECT_EQ(ball->y(), 240);
  EXPECT_EQ(game::Chaser::get(run.launch.app()).group().x(), 0);
  EXPECT_EQ(game::Coach::get(run.launch.app()).group().x(), 20);
  ASSERT_NE(run.scene->hero(), nullptr);
  EXPECT_TRUE(run.scene->hero()->groupPtr()->isOnStage());
  for (const auto& copy : run.scene->world().background().copies()) {
    EXPECT_EQ(copy.alpha, copy.level == 3 ? 1 : 0);
  }
  // Held: nothing scrolls.
  const double tile = run.scene->world().tiles()[1];
  run.launch.frames(30);
  EXPECT_EQ(run.scene->world().tiles()[1], tile);
  EXPECT_EQ(run.state().ob.score, 0);
}

TEST(RunnerScenario, AReleasedRunScrollsCountsMetresAndTheRefereeFallsBack) {
  testing_support::TempDir dir;
  prepareVeteran(dir.path());
  RunLaunch run(dir.path());
  ASSERT_EQ(run.current(), "game");
  game::GameStatus& s = run.state().gameStatus;
  ASSERT_EQ(s.speed, 8);   // the default skin's quick start
  s.isStaticBall = false;  // as the first kick does
  const auto& copies = run.scene->world().background().copies();
  std::size_t castle = 0;
  while (copies[castle].level != 3 || copies[castle].isGroup) ++castle;
  const double layer = copies[castle].x;
  run.launch.frames(30);
  // One loop a frame: the referee falls back 3 units a frame; the field's layers move.
  EXPECT_EQ(s.chaserLocation, -50 - 3 * 30);
  EXPECT_LT(copies[castle].x, layer);
  // 240 units scrolled: the first tile at once (it starts past the threshold of a 44-unit
  // margin after 5 frames), then one every 82 units.
  EXPECT_EQ(run.state().ob.score, 3);
  run.launch.frames(60);
  EXPECT_EQ(s.chaserLocation, -200);
  EXPECT_EQ(game::Chaser::get(run.launch.app()).group().x(), -200);
  EXPECT_EQ(run.launch.driver().find("ballon")->y(), 240);
}

TEST(RunnerScenario, BackKeyLeavesAHeldRunAndPausesOneWithAKick) {
  testing_support::TempDir dir;
  prepareVeteran(dir.path());
  RunLaunch run(dir.path());
  ASSERT_EQ(run.current(), "game");
  run.state().gameStats.coins = 12;
  run.back();
  EXPECT_EQ(run.current(), "menu");
  EXPECT_FALSE(run.scene->isUpdateRegistered());
  EXPECT_FALSE(run.state().gameStatus.isGameActive);

  // Play again: a fresh run; this time one with a ground kick takes the key and pauses.
  ASSERT_TRUE(run.launch.driver().tapName("menuPlay"));
  run.launch.frames(3);
  ASSERT_EQ(run.current(), "game");
  EXPECT_EQ(run.state().gameStats.coins, 0);
  run.kicked();
  run.back();
  EXPECT_EQ(run.current(), "game");
  EXPECT_TRUE(run.state().gameStatus.isGamePaused);
  EXPECT_FALSE(run.scene->isUpdateRegistered());
  // Paused, the key goes to the menu without banking.
  run.back();
  EXPECT_EQ(run.current(), "menu");
  run.launch.frames(5);
}

// Reads the saved record once the launch has closed (one App lives at a time).
json savedAfter(const fs::path& data, const std::function<void(RunLaunch&)>& play) {
  {
    RunLaunch run(data);
    EXPECT_EQ(run.current(), "game");
    if (run.current() == "game") play(run);
  }
  return testing_support::savedRecord(data);
}

TEST(RunnerScenario, TheBackKeyNeverBanks) {
  testing_support::TempDir dir;
  prepareVeteran(dir.path());
  const json saved = savedAfter(dir.path(), [](RunLaunch& run) {
    run.kicked(12);
    run.back();
    run.back();
    EXPECT_EQ(run.current(), "menu");
  });
  EXPECT_EQ(saved.value("coins", 0.0), 250);
}

TEST(RunnerScenario, PauseScreenExitBanksTheRunsCoinsOnce) {
  testing_support::TempDir dir;
  prepareVeteran(dir.path());
  const json saved = savedAfter(dir.path(), [](RunLaunch& run) {
    run.kicked(12);
    run.back();
    ASSERT_TRUE(run.state().gameStatus.isGamePaused);
    run.scene->goBack();
    run.scene->goBack();
    run.launch.frames(5);
    EXPECT_EQ(run.current(), "menu");
  });
  EXPECT_EQ(saved.value("coins", 0.0), 262);
  EXPECT_EQ(saved.value("gamesCount", 0.0), 12);
}

TEST(RunnerScenario, SuspendPausesAHeldRunAndTheCountdownReturnsToTheHold) {
  testing_support::TempDir dir;
  prepareVeteran(dir.path());
  RunLaunch run(dir.path());
  ASSERT_EQ(run.current(), "game");
  run.launch.driver().suspend();
  run.launch.frames(2);
  EXPECT_TRUE(run.state().gameStatus.isGamePaused);
  run.launch.driver().resume();
  run.launch.frames(2);
  EXPECT_TRUE(run.state().gameStatus.isGamePaused);  // only the player resumes
  ASSERT_TRUE(game::commonData().pauseGame);
  game::commonData().pauseGame(nullptr);
  run.launch.frames(150);
  EXPECT_FALSE(run.state().gameStatus.isGamePaused);
  EXPECT_TRUE(run.state().gameStatus.isStaticBall);
  EXPECT_TRUE(run.scene->isUpdateRegistered());
}

TEST(RunnerScenario, ANewRunAfterLeavingAnEndingOneLivesWithOneLoop) {
  testing_support::TempDir dir;
  prepareVeteran(dir.path());
  RunLaunch run(dir.path());
  ASSERT_EQ(run.current(), "game");
  game::GameStatus& s = run.state().gameStatus;
  s.isStaticBall = false;
  run.state().gameStats.bounces = 4;
  run.launch.frames(5);
  s.isGameActive = false;  // an ending contact: the world still moves
  run.back();
  ASSERT_EQ(run.current(), "menu");
  ASSERT_TRUE(run.launch.driver().tapName("menuPlay"));
  run.launch.frames(3);
  ASSERT_EQ(run.current(), "game");
  EXPECT_TRUE(s.isGameActive);
  EXPECT_EQ(s.chaserLocation, -50);
  s.isStaticBall = false;
  run.launch.frames(10);
  EXPECT_EQ(s.chaserLocation, -50 - 3 * 10);
}

TEST(RunnerScenario, CapturesOfTheHeldRunInFourLanguages) {
  const fs::path out = fs::current_path() / "captures";
  fs::create_directories(out);
  for (const char* language : {"en", "de", "ru", "ar"}) {
    testing_support::TempDir dir;
    prepareVeteran(dir.path(), {{"language", language}});
    const fs::path file = out / (std::string("runner_") + language + ".png");
    fs::remove(file);
    RunLaunch run(dir.path(), "2700 capture " + file.string() + "\n");
    run.launch.frames(20);
    EXPECT_EQ(run.current(), "game") << language;
    EXPECT_TRUE(fs::exists(file)) << language;
  }
}

TEST(RunnerScenario, WithoutARecordARunStillStartsAndLeavingSavesNothing) {
  game::resetCommonData();
  {
    testing_support::HeadlessApp app;
    game::registerGameScene(app.app());
    auto& scenes = app->service<eng::SceneManager>();
    scenes.registerScene("menu", [] { return std::make_unique<eng::Scene>(); });
    scenes.gotoScene("game", {{"isTutorial", false}});
    app->stepFrames(3);
    game::GameScene* scene = game::gameScene(app.app());
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->runState().gameStatus.isGameActive);
    EXPECT_EQ(scene->runState().gameStatus.level, 1);  // no field equipped
    scene->runState().gameStats.coins = 12;
    scene->goBack();
    app->stepFrames(2);
    EXPECT_EQ(scenes.currentSceneName(), "menu");
    EXPECT_FALSE(fs::exists(app.dataDir() / "documents" / game::GAME_DATA_FILE));
  }
  game::resetCommonData();
}

}  // namespace
