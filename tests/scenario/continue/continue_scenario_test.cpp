// The whole game from the menu: a veteran kicks eight perfect kicks into ultra mode, stops
// kicking until the run ends, is offered a continue and accepts it; the same run goes on from a
// ball held at kick height. Captured in four languages: ultra mode and the continue dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/commonData.h"
#include "engine/display/display_object.h"
#include "engine/input/script.h"
#include "engine/scene/scene_manager.h"
#include "runner/continue_dialog.h"
#include "runner/game.h"
#include "tests/support/runner_launch.h"
#include "tests/support/test_app.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::prepareVeteran;
using testing_support::RunLaunch;

// Eleven games, every lesson and panel behind him, a chance of 10 and ten runs of no points:
// any run of his is offered a continue.
json veteranOfEleven(const std::string& language) {
  json more = {{"gamesCount", 11},       {"continueProb", 10},     {"lastScores", json::array()},
               {"kickOverShowed", true}, {"jumpOverShowed", true}, {"language", language}};
  for (int i = 0; i < 10; ++i) more["lastScores"].push_back(0);
  return more;
}

// Plays the script line at `afterMs` from now.
void scriptAt(RunLaunch& run, double afterMs, const std::string& command) {
  const double at = run.launch.app().now() + afterMs;
  auto parsed = eng::parseInputScript(std::to_string(static_cast<long long>(at)) + " " + command);
  ASSERT_TRUE(parsed.script) << parsed.error;
  run.launch.driver().play(std::move(*parsed.script));
}

int countEvents(const fs::path& data, const std::string& name) {
  int n = 0;
  std::ifstream in(data / "platform" / "analytics.jsonl");
  for (std::string line; std::getline(in, line);) n += json::parse(line).value("name", "") == name;
  return n;
}

// The falling ball tapped as it passes y 190 is kicked at a perfect height. The obstacle mark
// is held far ahead until ultra mode, so nothing cuts the spree short.
bool kickIntoUltraMode(RunLaunch& run) {
  testing_support::BallTapper tapper{190};
  for (int i = 0; i < 30 * 20; ++i) {
    if (run.state().gameStatus.isUltraMode) {
      run.state().ob.nextObsecalePos = run.state().ob.score + 3;
      return true;
    }
    if (!tapper.beforeFrame(run)) return false;
    run.state().ob.nextObsecalePos = 1e6;
    run.launch.frames(1);
  }
  return false;
}

TEST(ContinueScenario, APerfectSpreeUltraModeAStopAndAnAcceptedContinue) {
  const fs::path out = fs::current_path() / "captures";
  fs::create_directories(out);
  for (const char* language : {"en", "de", "ru", "ar"}) {
    SCOPED_TRACE(language);
    testing_support::TempDir dir;
    prepareVeteran(dir.path(), veteranOfEleven(language));
    RunLaunch run(dir.path());
    ASSERT_EQ(run.current(), "game");
    ASSERT_TRUE(kickIntoUltraMode(run));
    EXPECT_EQ(run.state().gameStats.bouncesPerfect, 8);

    // Two seconds in: the dark layer at 0.7, the glow at 0.8, the full spree bar, the ultra ball.
    const fs::path ultraFile = out / (std::string("continue_ultra_") + language + ".png");
    fs::remove(ultraFile);
    scriptAt(run, 2100, "capture " + ultraFile.string());
    run.launch.frames(30 * 3);
    EXPECT_TRUE(fs::exists(ultraFile));
    const eng::DisplayObjectPtr dark = run.launch.driver().find("gameUltraDark");
    ASSERT_TRUE(dark);
    EXPECT_NEAR(dark->alpha(), 0.7, 1e-9);
    EXPECT_NEAR(run.launch.driver().find("gameUltraGlow")->alpha(), 0.8, 1e-9);
    EXPECT_TRUE(run.launch.driver().find("fire"));
    EXPECT_FALSE(run.launch.driver().find("ballon"));  // the ultra ball stands in for it

    // No more kicks: the run ends and the offer stands.
    game::ContinueDialog& dialog = run.scene->continueDialog();
    for (int i = 0; i < 30 * 60 && !dialog.isShown(); ++i) run.launch.frames(1);
    ASSERT_TRUE(dialog.isShown());
    EXPECT_FALSE(run.state().gameStatus.isGameActive);
    const int meters = run.state().ob.score;
    const double points = run.state().gameStatus.newScore;
    const int multiplier = run.state().gameStatus.kicksMulti;
    EXPECT_GT(meters, 0);

    const fs::path dialogFile = out / (std::string("continue_dialog_") + language + ".png");
    fs::remove(dialogFile);
    scriptAt(run, 1000, "capture " + dialogFile.string());
    scriptAt(run, 1500, "tapname continueGame");
    run.launch.frames(60);
    EXPECT_TRUE(fs::exists(dialogFile));
    EXPECT_FALSE(run.launch.driver().failure().has_value());

    // The same run, held at kick height.
    EXPECT_FALSE(dialog.isShown());
    const game::GameStatus& s = run.state().gameStatus;
    EXPECT_TRUE(s.isGameActive);
    EXPECT_TRUE(s.isStaticBall);
    EXPECT_FALSE(s.isUltraMode);
    EXPECT_FALSE(s.canContinue);
    const eng::DisplayObjectPtr ball = run.launch.driver().find("ballon");
    ASSERT_TRUE(ball);
    EXPECT_DOUBLE_EQ(ball->y(), 240);
    EXPECT_EQ(run.state().ob.score, meters);
    EXPECT_DOUBLE_EQ(s.newScore, points);
    EXPECT_EQ(s.kicksMulti, multiplier);
    EXPECT_FALSE(run.launch.driver().find("gameUltraDark"));
    EXPECT_EQ(countEvents(dir.path(), "continueGame offered"), 1);
    EXPECT_EQ(countEvents(dir.path(), "continue offer declined"), 0);
    // The countdown's time would have come by now: it was cancelled.
    run.launch.frames(30 * 5);
    EXPECT_TRUE(run.state().gameStatus.isGameActive);
    EXPECT_EQ(run.launch.app().service<eng::SceneManager>().overlayName(), "");
  }
}

// One kick, then the run ends and the offer stands: the decline button hands the run to the
// game-over screen at once with its event; left alone, the countdown does so silently.
TEST(ContinueScenario, DeclinedOrTimedOutTheRunGoesToTheGameOverScreen) {
  for (const bool decline : {true, false}) {
    SCOPED_TRACE(decline ? "declined" : "timed out");
    testing_support::TempDir dir;
    prepareVeteran(dir.path(), veteranOfEleven("en"));
    RunLaunch run(dir.path());
    run.launch.driver().tap(300, 160);
    game::ContinueDialog& dialog = run.scene->continueDialog();
    for (int i = 0; i < 30 * 60 && !dialog.isShown(); ++i) run.launch.frames(1);
    ASSERT_TRUE(dialog.isShown());
    auto& scenes = run.launch.app().service<eng::SceneManager>();
    EXPECT_EQ(scenes.overlayName(), "");
    if (decline) {
      scriptAt(run, 500, "tapname continueClose");
      run.launch.frames(30);
    } else {
      run.launch.frames(30 * 4);
      EXPECT_TRUE(dialog.isShown());
      run.launch.frames(30 * 2);
    }
    EXPECT_FALSE(run.launch.driver().failure().has_value());
    EXPECT_FALSE(dialog.isShown());
    EXPECT_EQ(scenes.overlayName(), "gameOver");
    EXPECT_FALSE(run.state().gameStatus.isGameActive);
    EXPECT_EQ(countEvents(dir.path(), "continueGame offered"), 1);
    EXPECT_EQ(countEvents(dir.path(), "continue offer declined"), decline ? 1 : 0);
    // The chance fell by one with the offer.
    EXPECT_EQ(game::commonData().gameData.value("continueProb", 0), 9);
  }
}

}  // namespace
