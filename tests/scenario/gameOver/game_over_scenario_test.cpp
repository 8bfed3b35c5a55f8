// The game-over overlay over a live run: the whole game booted headless with a player who has
// two games behind him, Play pressed, and the run's end handed to the overlay by the test (as
// the runner does when a run ends).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "actors/hand.h"
#include "config/build_settings.h"
#include "core/achivmentsManager.h"
#include "core/commonData.h"
#include "core/record_files.h"
#include "engine/platform/system_ui.h"
#include "engine/scene/scene_manager.h"
#include "meta/gameOver.h"
#include "runner/game_over_link.h"
#include "tests/support/runner_launch.h"
#include "tests/support/test_app.h"

namespace {

using testing_support::RunLaunch;

game::GameStats runRecord(double score, int coins, double meters) {
  return testing_support::endedRun(score, coins, meters);
}

game::GameOverScene* overlay(RunLaunch& run) {
  return dynamic_cast<game::GameOverScene*>(
      run.launch.app().service<eng::SceneManager>().getScene(game::GAME_OVER_SCENE));
}

void showGameOver(RunLaunch& run, const game::GameStats& r, std::uint64_t id) {
  run.launch.app().service<eng::SceneManager>().showOverlay(
      game::GAME_OVER_SCENE,
      {.params = {{game::GAME_OVER_RESULTS, r}, {game::GAME_OVER_RUN, id}}, .fadeMs = 400});
}

int countEvents(const std::filesystem::path& data, const std::string& name) {
  int n = 0;
  for (const nlohmann::json& e : testing_support::analyticsEvents(data)) {
    n += e.value("name", "") == name;
  }
  return n;
}

// Plays the run under way until the settlement has counted `games`: the held ball and then
// each falling ball kicked until `kicks` kicks, obstacles held far ahead meanwhile; then no
// more kicks until the run ends. False when that takes more than a minute.
bool playUntilSettled(RunLaunch& run, int kicks, double games) {
  testing_support::BallTapper tapper{190};
  for (int i = 0; i < 30 * 60; ++i) {
    if (game::commonData().gameData.value("gamesCount", 0.0) >= games) return true;
    if (run.state().gameStats.bounces < kicks) {
      tapper.beforeFrame(run);
      run.state().ob.nextObsecalePos = 1e6;
    }
    run.launch.frames(1);
  }
  return false;
}

double savedGames() {
  auto loaded = game::commonData().loadTable(game::GAME_DATA_FILE);
  return loaded ? (*loaded)["gamesCount"].get<double>() : -1;
}

void playTwoEnds(const std::filesystem::path& data);

// The first full settlement: after the fade, with the hand under Play; Play starts the next run
// under a transparent overlay; the next end fades it in again and is banked once.
TEST(GameOverScenario, SettlesAfterTheFadeAndPlaysAgain) {
  testing_support::TempDir dir;
  playTwoEnds(dir.path());
  // The games service holds the score tagged with the equipped skin; analytics the run event.
  std::ifstream gamesFile(dir.path() / "platform" / "games.json");
  const nlohmann::json games = nlohmann::json::parse(gamesFile, nullptr, false);
  ASSERT_TRUE(games.is_object());
  const auto& scores = games["scores"][config::androidScoreLeaderboardId];
  ASSERT_TRUE(scores.is_array());
  ASSERT_FALSE(scores.empty());
  EXPECT_EQ(scores[0]["score"], 640);
  EXPECT_EQ(scores[0]["tag"], "Kolani");
  std::ifstream analyticsFile(dir.path() / "platform" / "analytics.jsonl");
  const std::string events((std::istreambuf_iterator<char>(analyticsFile)), {});
  EXPECT_NE(events.find("finishGame in version 4"), std::string::npos);
  const nlohmann::json record = testing_support::savedRecord(dir.path());
  EXPECT_EQ(record["gamesCount"], 4);
  EXPECT_EQ(record["lastScores"][2], 640);
  EXPECT_EQ(record["lastScores"][3], 300);
}

void playTwoEnds(const std::filesystem::path& data) {
  testing_support::prepareVeteran(
      data,
      {{"gamesCount", 2}, {"kickOverShowed", true}, {"jumpOverShowed", true}, {"totalMeters", 0}});
  RunLaunch run(data);
  ASSERT_EQ(run.current(), "game");
  auto& scenes = run.launch.app().service<eng::SceneManager>();

  showGameOver(run, runRecord(640, 12, 90), 101);
  run.launch.frames(2);
  EXPECT_EQ(scenes.overlayName(), "gameOver");
  // The settlement waits for the end of the 400 ms fade.
  EXPECT_EQ(game::commonData().gameData["gamesCount"], 2);
  run.launch.frames(12);
  EXPECT_EQ(game::commonData().gameData["gamesCount"], 3);
  EXPECT_EQ(savedGames(), 3);
  EXPECT_EQ(game::commonData().gameData["lastScores"][2], 640);
  game::GameOverScene* over = overlay(run);
  ASSERT_NE(over, nullptr);
  EXPECT_EQ(over->shownPanel(), "result");
  EXPECT_TRUE(over->isViewExists());
  EXPECT_TRUE(over->isClockRunning());
  ASSERT_NE(over->hand(), nullptr);
  auto play = run.launch.driver().find("gameOverPlay");
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(over->hand()->group().alpha(), 1);
  EXPECT_EQ(over->hand()->group().x(), play->x());
  EXPECT_GT(over->hand()->group().y(), play->y());

  // Share: the picture of the screen goes to the share sheet, the busy indicator goes off again.
  ASSERT_TRUE(run.launch.driver().tapName("gameOverShare"));
  run.launch.frames(4);
  EXPECT_TRUE(std::filesystem::exists(run.launch.app().tmpDir() / "result.png"));
  EXPECT_FALSE(run.launch.app().service<eng::SystemUi>().isBusyIndicatorOn());
  const auto unlocked = game::getUnlockedAchivments();
  EXPECT_NE(std::find(unlocked.begin(), unlocked.end(), "LittleBragger"), unlocked.end());

  // Play: a new run beneath a fully transparent overlay.
  const auto segment = run.state().segment.number();
  ASSERT_TRUE(run.launch.driver().tapName("gameOverPlay"));
  run.launch.frames(3);
  EXPECT_GT(run.state().segment.number(), segment);
  EXPECT_EQ(over->view()->alpha(), 0);
  EXPECT_EQ(scenes.currentSceneName(), "game");
  EXPECT_FALSE(over->isClockRunning());
  EXPECT_FALSE(over->isSpinnerRunning());

  // The next end: settled at once and faded in to opaque over 570 ms.
  over->outerRefreshResults(runRecord(300, 5, 40), 102);
  EXPECT_EQ(game::commonData().gameData["gamesCount"], 4);
  EXPECT_DOUBLE_EQ(over->view()->alpha(), 0.05);
  run.launch.frames(9);  // 300 ms
  EXPECT_GT(over->view()->alpha(), 0.05);
  EXPECT_LT(over->view()->alpha(), 1);
  run.launch.frames(9);  // 600 ms
  EXPECT_DOUBLE_EQ(over->view()->alpha(), 1);
  EXPECT_NE(over->hand()->group().alpha(), 1);
  // The same run handed again is not banked again.
  over->outerRefreshResults(runRecord(300, 5, 40), 102);
  EXPECT_EQ(game::commonData().gameData["gamesCount"], 4);
  EXPECT_EQ(savedGames(), 4);
  EXPECT_EQ(game::commonData().gameData["lastScores"][3], 300);

  // 90 and 40 meters reached level 1: its panel shows until its OK.
  EXPECT_EQ(over->shownPanel(), "levelUp");
  ASSERT_TRUE(run.launch.driver().tapName("levelUpOk"));
  run.launch.frames(2);
  EXPECT_EQ(over->shownPanel(), "result");

  // Main menu hides the overlay: its view goes, and the next game over shows it anew.
  ASSERT_TRUE(run.launch.driver().tapName("gameOverMainMenu"));
  run.launch.frames(3);
  EXPECT_EQ(scenes.currentSceneName(), "menu");
  EXPECT_FALSE(over->isViewExists());
}

// The first two games show the victory panel.
TEST(GameOverScenario, VictoryPanelAfterTheSecondGame) {
  testing_support::TempDir dir;
  testing_support::prepareVeteran(dir.path(), {{"gamesCount", 1}});
  RunLaunch run(dir.path());
  showGameOver(run, runRecord(100, 3, 20), 5);
  run.launch.frames(15);
  EXPECT_EQ(game::commonData().gameData["gamesCount"], 2);
  EXPECT_EQ(overlay(run)->shownPanel(), "victory");
  EXPECT_NE(run.launch.driver().find("victoryOk"), nullptr);
}

// The rate-us prompt over the result panel, and Play pressed while the overlay fades in.
TEST(GameOverScenario, RateUsPromptAndPlayDuringTheFade) {
  testing_support::TempDir dir;
  testing_support::prepareVeteran(dir.path(), {{"gamesCount", 60}, {"highScore", 10}});
  RunLaunch run(dir.path());
  auto& driver = run.launch.driver();
  showGameOver(run, runRecord(500, 3, 20), 1);
  run.launch.frames(15);
  EXPECT_EQ(game::commonData().gameData["rateUsShown"], true);
  // The texts and Cancel come 1500 ms after the prompt opens.
  EXPECT_EQ(driver.find("popupCancel"), nullptr);
  run.launch.frames(46);
  ASSERT_NE(driver.find("popupCancel"), nullptr);
  auto& ui = run.launch.app().service<eng::SystemUi>();
  ASSERT_TRUE(driver.tapName("rateUsOk"));
  run.launch.frames(2);
  EXPECT_EQ(ui.reviewRequests(), 1);
  ASSERT_TRUE(driver.tapName("rateImage"));
  run.launch.frames(2);
  EXPECT_EQ(ui.reviewRequests(), 2);
  ASSERT_TRUE(driver.tapName("popupCancel"));
  run.launch.frames(2);
  EXPECT_EQ(driver.find("popupCancel"), nullptr);
  EXPECT_EQ(driver.find("rateUsOk"), nullptr);

  // Play during the fade-in of the next end: transparent for the whole run.
  game::GameOverScene* over = overlay(run);
  ASSERT_TRUE(driver.tapName("gameOverPlay"));
  run.launch.frames(2);
  over->outerRefreshResults(runRecord(700, 3, 20), 2);
  run.launch.frames(3);
  ASSERT_TRUE(driver.tapName("gameOverPlay"));
  run.launch.frames(25);
  EXPECT_EQ(over->view()->alpha(), 0);
  EXPECT_EQ(game::commonData().gameData["gamesCount"], 62);
}

// Two runs played through the runner: the first game over shows the overlay and lists the
// challenges, which the second run can then complete; the second game over reaches the live
// overlay, which settles it and fades in again.
TEST(GameOverScenario, TwoRealRunsTheSecondCompletesAListedChallenge) {
  testing_support::TempDir dir;
  testing_support::prepareVeteran(dir.path(), {{"gamesCount", 2},
                                               {"kickOverShowed", true},
                                               {"jumpOverShowed", true},
                                               {"continueProb", 0},
                                               {"totalMeters", 9200},
                                               {"highScore", 0},
                                               {"commonPacks", 0},
                                               {"rarePacks", 1},
                                               {"epicPacks", 0}});
  // The score's completion comes two seconds late, so the spinner is seen turning.
  std::ofstream(dir.path() / "platform" / "standins.json")
      << R"({"scoreSubmit": {"delayFrames": 60}})";
  RunLaunch run(dir.path());
  ASSERT_EQ(run.current(), "game");
  auto& scenes = run.launch.app().service<eng::SceneManager>();

  ASSERT_TRUE(playUntilSettled(run, 6, 3));
  run.launch.frames(2);
  EXPECT_EQ(scenes.overlayName(), "gameOver");
  game::GameOverScene* over = overlay(run);
  ASSERT_NE(over, nullptr);
  EXPECT_EQ(over->shownPanel(), "result");
  // Level 13 well short of 14: no level-up panel. Nothing was on offer during the first run; the
  // rows put challenges on offer now.
  EXPECT_EQ(countEvents(dir.path(), "newChallenge"), 0);
  const std::optional<game::Challenge> first = game::getChallengeByID("kick5time");
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->isAvailable);
  EXPECT_TRUE(over->isSpinnerRunning());
  EXPECT_EQ(over->activeScreen(), game::kScoreBox);  // a first high score
  EXPECT_EQ(over->confettiCount(), 2u);
  // A rare pack waits: the Packs button shows its active look.
  EXPECT_NE(run.launch.driver().find("gameOverPacksActive"), nullptr);
  EXPECT_EQ(run.launch.driver().find("gameOverPacks"), nullptr);

  // The second run, beneath the transparent overlay; no new high score this time.
  ASSERT_TRUE(run.launch.driver().tapName("gameOverPlay"));
  run.launch.frames(3);
  EXPECT_EQ(over->view()->alpha(), 0);
  EXPECT_FALSE(over->isSpinnerRunning());
  game::commonData().gameData["highScore"] = 1e6;
  ASSERT_TRUE(playUntilSettled(run, 6, 4));
  // Settled by the live overlay at the run's end, and fading in from 0.05.
  EXPECT_EQ(scenes.overlayName(), "gameOver");
  EXPECT_EQ(overlay(run), over);
  EXPECT_DOUBLE_EQ(over->view()->alpha(), 0.05);
  EXPECT_EQ(savedGames(), 4);
  run.launch.frames(20);
  EXPECT_DOUBLE_EQ(over->view()->alpha(), 1);
  EXPECT_EQ(over->shownPanel(), "result");
  EXPECT_EQ(countEvents(dir.path(), "newChallenge"), 1);
  EXPECT_EQ(game::getNewUnlockedChalenges().size(), 1u);
  // The run's challenge chose its box (first place of the day may bring the leaders' later).
  EXPECT_EQ(over->settlement().chosenBox(), game::kChallengesBox);
  EXPECT_EQ(over->confettiCount(), 0u);
  EXPECT_TRUE(over->isClockRunning());
  EXPECT_EQ(countEvents(dir.path(), "finishGame in version 4"), 2);
}

// First place of the day brings the daily leaders box to the front after the box choice.
TEST(GameOverScenario, FirstPlaceBringsTheLeadersBoxToTheFront) {
  testing_support::TempDir dir;
  testing_support::prepareVeteran(dir.path(),
                                  {{"gamesCount", 7}, {"highScore", 5000}, {"epicPacks", 0}});
  RunLaunch run(dir.path());
  auto& hub = game::commonData();
  hub.gpgsConnected = true;
  const eng::LeaderboardEntry mine{
      .player = eng::LeaderboardPlayer{"Ann", "me"}, .rank = 1, .score = 9000};
  hub.leaderboard.top = std::vector{mine};
  hub.leaderboard.single = std::vector{mine};
  showGameOver(run, runRecord(100, 3, 20), 1);
  run.launch.frames(15);
  game::GameOverScene* over = overlay(run);
  ASSERT_NE(over, nullptr);
  EXPECT_EQ(hub.gameData["epicPacks"].get<double>(), 1);
  EXPECT_EQ(over->activeScreen(), game::kLeadersBox);
  EXPECT_NE(run.launch.driver().find("leadersBox"), nullptr);
  EXPECT_EQ(run.launch.driver().find("scoreBox"), nullptr);
}

// Pictures of the three panels in four languages, for looking at by eye.
TEST(GameOverScenario, CapturePanels) {
  const char* out = std::getenv("ZUNO_CAPTURE_DIR");
  if (!out) GTEST_SKIP() << "set ZUNO_CAPTURE_DIR to write the pictures";
  for (const std::string language : {"en", "de", "ru", "ar"}) {
    for (const std::string panel : {"result", "levelUp", "victory", "rateUs"}) {
      testing_support::TempDir dir;
      nlohmann::json more = {{"language", language}, {"highScore", 5000}};
      more["gamesCount"] = panel == "victory" ? 1 : panel == "rateUs" ? 60 : 7;
      if (panel == "rateUs") more["highScore"] = 10;
      more["totalMeters"] = panel == "levelUp" ? 280 : 350;
      testing_support::prepareVeteran(dir.path(), more);
      RunLaunch run(dir.path());
      game::commonData().gpgsConnected = true;
      showGameOver(run, runRecord(1234, 12, 90), 1);
      run.launch.frames(panel == "rateUs" ? 70 : 40);
      // The result panel in each of its three boxes.
      for (int box = 0; box < (panel == "result" ? 3 : 1); ++box) {
        run.launch.app().captureScreen(
            std::filesystem::path(out) /
            ("gameOver_" + panel + std::to_string(box) + "_" + language + ".png"));
        run.launch.driver().tapName("gameOverRight");
        run.launch.frames(2);
      }
    }
  }
}

}  // namespace
