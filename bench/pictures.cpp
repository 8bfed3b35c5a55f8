// Pictures on their way to the screen: "sizes" makes an image of every card picture of the album
// (what a scene's create pays for learning the sizes its layout needs); "album enter" is the
// album's creation and first frame from the menu, entered at once or after the player has
// looked at the menu for 1.5 s (the pictures decoded ahead meanwhile); "album frames" draws
// the album over a full record, scrolled a little every frame, at two window sizes, with what
// the copies of scaled pictures hold ("cache_mb") and how many frames took over 16.7 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/launch.h"
#include "core/commonData.h"
#include "engine/app/app.h"
#include "engine/app/assets.h"
#include "engine/display/image.h"
#include "engine/display/renderer.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"

namespace {

// Every picture under images/album, as the asset paths the game names them by.
std::vector<std::string> albumPictures() {
  std::vector<std::string> out;
  for (const auto& root : eng::assetRoots()) {
    std::error_code ec;
    const auto dir = root / "images/album";
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
      if (it->path().extension() == ".png") {
        out.push_back(std::filesystem::relative(it->path(), root).string());
      }
    }
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

void BM_PictureSizes(benchmark::State& state) {
  bench_launch::BenchDir dir;
  eng::App app(bench_launch::launchConfig(dir.path));
  const std::vector<std::string> paths = albumPictures();
  for (auto _ : state) {
    app.renderer().clearCache();
    for (const auto& p : paths) benchmark::DoNotOptimize(eng::Image::create(p)->naturalWidth());
  }
  state.counters["pictures"] = static_cast<double>(paths.size());
}
BENCHMARK(BM_PictureSizes)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

void BM_AlbumEnter(benchmark::State& state) {
  bench_launch::BenchDir dir;
  bench_launch::writeRecords(dir.path, bench_launch::fullRecord());
  for (auto _ : state) {
    auto launch = bench_launch::launchToMenu(dir.path);
    if (!launch) {
      state.SkipWithError("the menu never took touches");
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(state.range(0)));
    auto& scenes = launch->app().service<eng::SceneManager>();
    const auto t0 = std::chrono::steady_clock::now();
    scenes.gotoScene("album", {{"gameData", game::commonData().gameData}});
    launch->app().requestRender();
    launch->app().step();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
}
BENCHMARK(BM_AlbumEnter)
    ->ArgName("menuMs")
    ->Arg(0)
    ->Arg(1500)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_AlbumFrames(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = w * 640 / 1136;
  bench_launch::BenchDir dir;
  bench_launch::writeRecords(dir.path, bench_launch::fullRecord());
  bench_launch::GameLaunch launch(bench_launch::launchConfig(
      dir.path, {"--window", std::to_string(w) + "x" + std::to_string(h)}));
  if (launch.toMenu() < 0) {
    state.SkipWithError("the menu never took touches");
    return;
  }
  eng::App& app = launch.app();
  auto& scenes = app.service<eng::SceneManager>();
  scenes.gotoScene("album", {{"gameData", game::commonData().gameData}});
  for (int i = 0; i < 30; ++i) app.step();
  // A finger drags the grid up and down: cards come and go at the window's edges.
  auto& input = app.service<eng::Input>();
  std::vector<double> ms;
  int frame = 0;
  for (auto _ : state) {
    const int step = frame % 40;
    const double d = 80.0 * (step < 20 ? step : 40 - step) / 20.0;
    const eng::TouchPhase phase = step == 0    ? eng::TouchPhase::Began
                                  : step == 39 ? eng::TouchPhase::Ended
                                               : eng::TouchPhase::Moved;
    input.queueTouch(phase, 7, 240 - d, 200 - d);
    const auto t0 = std::chrono::steady_clock::now();
    app.requestRender();
    app.step();
    const double took =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    ms.push_back(took);
    state.SetIterationTime(took / 1000);
    ++frame;
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["worst_ms"] = ms.back();
  state.counters["over_16ms"] =
      static_cast<double>(std::count_if(ms.begin(), ms.end(), [](double v) { return v > 16.7; }));
  state.counters["cache_mb"] = app.renderer().transformCacheBytes() / 1048576.0;
}
BENCHMARK(BM_AlbumFrames)
    ->ArgName("width")
    ->Arg(1136)
    ->Arg(2272)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(240);

}  // namespace

BENCHMARK_MAIN();
