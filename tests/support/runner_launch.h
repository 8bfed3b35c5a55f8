// The runner's test harness: a data folder whose player has finished games, and a whole-game
// launch (seeded, on the virtual clock, with its script) that has pressed Play and holds the
// runner scene and its run state open to the test. Shared by the runner's scenario tests and
// whatever drives runs later.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/display_object.h"
#include "engine/scene/scene_manager.h"
#include "runner/game.h"
#include "tests/support/run_game.h"
#include "tests/support/timed_kicker.h"

namespace testing_support {

// Play is tapped once the splash has gone; the run has started some frames later.
inline constexpr int kRunStarted = 80;

// A data folder whose player has finished 12 games today, with 250 coins.
inline void prepareVeteran(const std::filesystem::path& data,
                           const nlohmann::json& more = nlohmann::json::object()) {
  ASSERT_EQ(runGame(data, 90), 0);
  nlohmann::json changes = {{"gamesCount", 12},
                            {"collectCardsShowed", true},
                            {"lastGameTime", kScenarioTime},
                            {"coins", 250}};
  changes.update(more);
  updateRecord(data, changes);
}

// The languages every capture of the runner is looked at in.
inline constexpr const char* kCaptureLanguages[] = {"en", "de", "ru", "ar"};

// A veteran's folder (as prepareVeteran) whose player has set `language`.
inline void prepareVeteranSpeaking(const std::filesystem::path& data, const std::string& language,
                                   nlohmann::json more = nlohmann::json::object()) {
  more["language"] = language;
  prepareVeteran(data, more);
}

// The capture file `name`_`language`.png in the build folder's captures/, the folder made and
// an older capture of that name removed.
inline std::filesystem::path freshCapture(const std::string& name, const std::string& language) {
  const std::filesystem::path out = std::filesystem::current_path() / "captures";
  std::filesystem::create_directories(out);
  const std::filesystem::path file = out / (name + "_" + language + ".png");
  std::filesystem::remove(file);
  return file;
}

// A launch over the folder with the script given, Play tapped at 2300 ms.
inline std::vector<std::string> runLaunchArgs(const std::filesystem::path& data,
                                              const std::string& script) {
  const std::filesystem::path file = data / "play.txt";
  std::ofstream(file) << "2300 tapname menuPlay\n" << script;
  return scenarioArgs(data, 100000, {"--seed", "3", "--script", file.string()});
}

// The analytics events of a data folder's launches, one JSON record each, in order.
inline std::vector<nlohmann::json> analyticsEvents(const std::filesystem::path& data) {
  std::vector<nlohmann::json> events;
  std::ifstream in(data / "platform" / "analytics.jsonl");
  for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
  return events;
}

// A run's record as the runner hands it to the game-over overlay: 20 ground kicks, 8 of them
// perfect, a combo of 3, ended by the referee.
inline game::GameStats endedRun(double score, int coins, double meters) {
  game::GameStats r;
  r.gameScore = score;
  r.coins = coins;
  r.meters = meters;
  r.bounces = 20;
  r.bouncesPerfect = 8;
  r.combo = 3;
  r.finishReason = "referee";
  return r;
}

// The launch after Play, with the runner's scene.
struct RunLaunch {
  explicit RunLaunch(const std::filesystem::path& data, const std::string& script = {})
      : launch(runLaunchArgs(data, script)) {
    launch.frames(kRunStarted);
    scene = game::gameScene(launch.app());
  }
  std::string current() { return launch.app().service<eng::SceneManager>().currentSceneName(); }
  game::RunState& state() { return scene->runState(); }
  void back() {
    launch.driver().keyBack();
    launch.frames(2);
  }
  // The run released by a ground kick, with coins won.
  void kicked(int coins = 0) {
    state().gameStatus.isStaticBall = false;
    state().gameStats.bounces = 1;
    state().gameStats.coins = coins;
  }
  GameLaunch launch;
  game::GameScene* scene = nullptr;
};

// A launch over a fresh data folder: the first run starts straight after the splash.
struct FirstRun {
  explicit FirstRun(const std::filesystem::path& data, const std::string& script = {})
      : launch(args(data, script)) {
    for (int i = 0; i < 200 && current() != "game"; ++i) launch.frames(1);
    scene = game::gameScene(launch.app());
  }
  static std::vector<std::string> args(const std::filesystem::path& data,
                                       const std::string& script) {
    const std::filesystem::path file = data / "first.txt";
    std::ofstream(file) << script;
    return scenarioArgs(data, 100000, {"--seed", "3", "--script", file.string()});
  }
  std::string current() { return launch.app().service<eng::SceneManager>().currentSceneName(); }
  GameLaunch launch;
  game::GameScene* scene = nullptr;
};

// One finger on the right half for a run's kicks: the held ball once at the start, then each
// falling ball as it comes down across `tapY`. Called before each frame.
struct BallTapper {
  explicit BallTapper(double tapY) : tapY(tapY) {}
  // Taps when due; gives the ball's y seen this frame, or nothing without a shown ball.
  template <typename Run>
  std::optional<double> beforeFrame(Run& run) {
    const eng::DisplayObjectPtr ball = shownBall(run.launch.driver());
    if (!ball) return std::nullopt;
    const double y = ball->y();
    const game::GameStatus& s = run.state().gameStatus;
    const bool held = s.isStaticBall && taps == 0;
    if (s.isGameActive && (held || (y > lastY && lastY < tapY && y >= tapY))) {
      run.launch.driver().tap(300, 160);
      ++taps;
    }
    lastY = y;
    return y;
  }
  double tapY;
  double lastY = 240;
  int taps = 0;
};

}  // namespace testing_support
