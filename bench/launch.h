// Launches of the whole game for the benchmarks, as the desktop binary makes them (`--headless`,
// the wall clock fixed, UTC, English), over a temporary data folder holding the records of a
// player far into the game: every card held, 26 challenges done, every album reward claimed.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/commonData.h"
#include "core/main.h"
#include "core/record_files.h"
#include "core/record_schema.h"
#include "core/record_store.h"
#include "engine/app/app.h"
#include "engine/input/script.h"
#include "engine/scene/scene_manager.h"

namespace bench_launch {

inline constexpr long long kNow = 1798797600;  // 2027-01-01 10:00 UTC

// A folder under the system's temporary directory, removed with the object.
struct BenchDir {
  BenchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zuno-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~BenchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;
  std::filesystem::path path;
};

// A player far into the game: every card held, 26 challenges done, the lessons seen, a game
// over earlier today (so no daily reward or first-run tutorial stands between the start and the
// menu).
inline nlohmann::json fullRecord() {
  nlohmann::json record = game::newGameRecord("en");
  nlohmann::json cards = nlohmann::json::object();
  for (int i = 1; i <= 180; ++i) cards["temp" + std::to_string(i)] = 1 + i % 4;
  static const char* const kChallenges[] = {
      "kick5time",         "reacehedMeters10",  "collectCoin",      "jumpObstecale",
      "reacehedMeters20",  "perfect4",          "reacehedMeters50", "scoreGoal",
      "perfect6",          "reacehedMeters100", "topScore350",      "reacehedMeters150",
      "goldDigger",        "noJump60",          "runFromBully",     "collectSpreeCoins",
      "maxSpeed",          "headerGoal",        "topScore3100",     "hattrick",
      "reacehedMeters200", "reacehedMeters300", "saltaGoal",        "collectSpreeCoins2",
      "fireGoal",          "marathon"};
  nlohmann::json challenges = nlohmann::json::array();
  for (const char* c : kChallenges) challenges.push_back(c);
  nlohmann::json claimed = nlohmann::json::object();
  for (int r = 1; r <= 21; ++r) claimed[std::to_string(r)] = true;
  record.update({{"cards", cards},
                 {"totalCards", 180},
                 {"unlockedChallenges", challenges},
                 {"claimedRewards", claimed},
                 {"coins", 48210},
                 {"gems", 315},
                 {"totalMeters", 250000},
                 {"gamesCount", 740},
                 {"totalScore", 1234567},
                 {"highScore", 9876},
                 {"lastScores", {810, 920, 1005, 640, 777, 1203, 990, 455, 1500, 860}},
                 {"collectCardsShowed", true},
                 {"kickOverShowed", true},
                 {"jumpOverShowed", true},
                 {"tipCircleShown", true},
                 {"lastGameTime", kNow - 7200}});
  return record;
}

// The desktop binary's options over the data folder, with `more` after them.
inline eng::AppConfig launchConfig(const std::filesystem::path& data,
                                   const std::vector<std::string>& more = {}) {
  std::vector<std::string> args = {
      "--headless", "--data", data.string(), "--time", std::to_string(kNow),
      "--tz",       "UTC",    "--locale",    "en_US"};
  args.insert(args.end(), more.begin(), more.end());
  eng::ParsedOptions parsed = eng::parseOptions(args);
  if (!parsed.config) std::abort();
  return *parsed.config;
}

// Saves the game record (and, when given, the owned items) into the folder's documents.
inline void writeRecords(const std::filesystem::path& data, const nlohmann::json& record,
                         const nlohmann::json& shopItems = nullptr) {
  eng::App writer(launchConfig(data));
  auto& store = writer.service<game::RecordStore>();
  store.saveTable(record, game::GAME_DATA_FILE);
  if (!shopItems.is_null()) store.saveTable(shopItems, game::SHOP_FILE);
}

// The menu takes touches: its scene is current, the splash has gone and Play is shown.
inline bool menuInteractive(eng::App& app) {
  auto& driver = app.service<eng::ScriptDriver>();
  return app.service<eng::SceneManager>().currentSceneName() == "menu" &&
         driver.find("menuSplash") == nullptr && driver.find("menuPlay") != nullptr;
}

// One launch of the game with a fresh hub, closed (and the hub reset) with the object.
class GameLaunch {
 public:
  explicit GameLaunch(const eng::AppConfig& config) {
    game::resetCommonData();
    app_ = std::make_unique<eng::App>(config);
    game::startGame(*app_);
  }
  ~GameLaunch() {
    app_.reset();
    game::resetCommonData();
  }
  GameLaunch(const GameLaunch&) = delete;
  GameLaunch& operator=(const GameLaunch&) = delete;

  eng::App& app() { return *app_; }
  // Steps frames until the menu takes touches; gives the frames stepped, or -1 when it never
  // did within 3000 frames.
  int toMenu() {
    for (int frames = 1; frames <= 3000; ++frames) {
      app_->step();
      if (menuInteractive(*app_)) return frames;
    }
    return -1;
  }

 private:
  std::unique_ptr<eng::App> app_;
};

// A new launch over the data folder, brought to its menu; null when the menu never took touches.
inline std::unique_ptr<GameLaunch> launchToMenu(const std::filesystem::path& data) {
  auto launch = std::make_unique<GameLaunch>(launchConfig(data));
  if (launch->toMenu() < 0) return nullptr;
  return launch;
}

}  // namespace bench_launch
