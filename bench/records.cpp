// Start-up and saving: a cold start of the whole game to the menu's first interactive frame with
// a returning player's record loaded, and one save and one load of a full game record (all 180
// cards, 26 challenges unlocked) through the record store's encrypted files.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "core/commonData.h"
#include "core/main.h"
#include "core/record_files.h"
#include "core/record_schema.h"
#include "core/record_store.h"
#include "engine/app/app.h"
#include "engine/input/script.h"
#include "engine/scene/scene_manager.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr long long kNow = 1798797600;  // 2027-01-01 10:00 UTC

// A folder under the system's temporary directory, removed with the object.
struct BenchDir {
  BenchDir() {
    std::string pattern = (fs::temp_directory_path() / "zuno-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~BenchDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

// A player far into the game: every card held, 26 challenges done, a game over earlier today
// (so no daily reward or first-run tutorial stands between the start and the menu).
json fullRecord() {
  json record = game::newGameRecord("en");
  json cards = json::object();
  for (int i = 1; i <= 180; ++i) cards["temp" + std::to_string(i)] = 1 + i % 4;
  static const char* const kChallenges[] = {
      "kick5time",         "reacehedMeters10",  "collectCoin",      "jumpObstecale",
      "reacehedMeters20",  "perfect4",          "reacehedMeters50", "scoreGoal",
      "perfect6",          "reacehedMeters100", "topScore350",      "reacehedMeters150",
      "goldDigger",        "noJump60",          "runFromBully",     "collectSpreeCoins",
      "maxSpeed",          "headerGoal",        "topScore3100",     "hattrick",
      "reacehedMeters200", "reacehedMeters300", "saltaGoal",        "collectSpreeCoins2",
      "fireGoal",          "marathon"};
  json challenges = json::array();
  for (const char* c : kChallenges) challenges.push_back(c);
  json claimed = json::object();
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
                 {"lastGameTime", kNow - 7200}});
  return record;
}

eng::AppConfig launchConfig(const fs::path& data) {
  eng::ParsedOptions parsed =
      eng::parseOptions({"--headless", "--data", data.string(), "--time", std::to_string(kNow),
                         "--tz", "UTC", "--locale", "en_US"});
  return *parsed.config;
}

// The menu takes touches: its scene is current, the splash has gone and Play is shown.
bool menuInteractive(eng::App& app) {
  auto& driver = app.service<eng::ScriptDriver>();
  return app.service<eng::SceneManager>().currentSceneName() == "menu" &&
         driver.find("menuSplash") == nullptr && driver.find("menuPlay") != nullptr;
}

// From the app's creation to the end of the first frame in which the menu takes touches, over a
// data folder holding a full record; the frame count is reported beside the time.
void BM_ColdStartToMenu(benchmark::State& state) {
  BenchDir dir;
  {
    eng::App writer(launchConfig(dir.path));
    writer.service<game::RecordStore>().saveTable(fullRecord(), game::GAME_DATA_FILE);
  }
  int frames = 0;
  for (auto _ : state) {
    game::resetCommonData();
    auto app = std::make_unique<eng::App>(launchConfig(dir.path));
    game::startGame(*app);
    frames = 0;
    do {
      app->step();
      ++frames;
    } while (!menuInteractive(*app) && frames < 3000);
    state.PauseTiming();
    if (!game::commonData().gameData.contains("cards")) state.SkipWithError("record not loaded");
    app.reset();
    game::resetCommonData();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_ColdStartToMenu)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// One saveTable of the full record: encode, encrypt, the temporary file and its rename.
void BM_SaveFullRecord(benchmark::State& state) {
  BenchDir dir;
  eng::App app(launchConfig(dir.path));
  auto& store = app.service<game::RecordStore>();
  const json record = fullRecord();
  for (auto _ : state) {
    if (!store.saveTable(record, game::GAME_DATA_FILE)) state.SkipWithError("save failed");
  }
  state.counters["bytes"] = double(fs::file_size(app.documentsDir() / game::GAME_DATA_FILE));
}
BENCHMARK(BM_SaveFullRecord)->Unit(benchmark::kMicrosecond);

// One loadTable of the full record: read, decrypt, parse.
void BM_LoadFullRecord(benchmark::State& state) {
  BenchDir dir;
  eng::App app(launchConfig(dir.path));
  auto& store = app.service<game::RecordStore>();
  store.saveTable(fullRecord(), game::GAME_DATA_FILE);
  for (auto _ : state) {
    auto record = store.loadTable(game::GAME_DATA_FILE);
    if (!record) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(record);
  }
}
BENCHMARK(BM_LoadFullRecord)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
