// The album scene's creation over a full record (180 cards, every group reward claimed), from
// the menu as the player enters it: "create" is the scene made with its view (the grid of 180
// cards, the index strip, the rewards, the chooser) in the background; "create and first frame"
// is the menu's own way in, the scene change and the first frame drawn at 1136x640. Each
// iteration is a new launch, brought to its menu untimed, since the scene keeps its view for
// the rest of a launch.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/launch.h"
#include "core/commonData.h"
#include "engine/app/app.h"
#include "engine/scene/scene_manager.h"

namespace {

void BM_AlbumCreate(benchmark::State& state) {
  const bool firstFrame = state.range(0) != 0;
  bench_launch::BenchDir dir;
  bench_launch::writeRecords(dir.path, bench_launch::fullRecord());
  for (auto _ : state) {
    auto launch = bench_launch::launchToMenu(dir.path);
    if (!launch) {
      state.SkipWithError("the menu never took touches");
      return;
    }
    auto& scenes = launch->app().service<eng::SceneManager>();
    const eng::SceneParams params = {{"gameData", game::commonData().gameData}};
    const auto t0 = std::chrono::steady_clock::now();
    if (firstFrame) {
      scenes.gotoScene("album", params);
      launch->app().step();
    } else {
      scenes.loadScene("album", params);
    }
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    if (!scenes.getScene("album") || !scenes.getScene("album")->hasView()) {
      state.SkipWithError("no album view");
      return;
    }
  }
}
BENCHMARK(BM_AlbumCreate)
    ->ArgName("firstFrame")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
