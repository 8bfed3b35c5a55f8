// Start-up and saving: a cold start of the whole game to the menu's first interactive frame with
// a returning player's record loaded, and one save and one load of a full game record (all 180
// cards, 26 challenges unlocked) through the record store's encrypted files.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "bench/launch.h"
#include "core/commonData.h"
#include "core/record_files.h"
#include "core/record_store.h"
#include "engine/app/app.h"

namespace {

namespace fs = std::filesystem;
using bench_launch::BenchDir;
using bench_launch::fullRecord;
using bench_launch::launchConfig;
using nlohmann::json;

// From the app's creation to the end of the first frame in which the menu takes touches, over a
// data folder holding a full record; the frame count is reported beside the time.
void BM_ColdStartToMenu(benchmark::State& state) {
  BenchDir dir;
  bench_launch::writeRecords(dir.path, fullRecord());
  int frames = 0;
  for (auto _ : state) {
    auto launch = std::make_unique<bench_launch::GameLaunch>(launchConfig(dir.path));
    frames = launch->toMenu();
    state.PauseTiming();
    if (frames < 0) state.SkipWithError("the menu never took touches");
    if (!game::commonData().gameData.contains("cards")) state.SkipWithError("record not loaded");
    launch.reset();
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
