// Whole frames at the speed the drawing path allows: the floor (a frame that only clears and
// shows), a busy run frame (bench/scenes.h) and the game's menu, each timed frame by frame with
// min, median and 99th percentile, and each as a multiple of the floor measured in the same run.
// Peak RSS is the process's high-water mark so far, caches included.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>

#include "bench/scenes.h"
#include "engine/app/app.h"
#include "engine/app/assets.h"
#include "engine/display/renderer.h"

namespace {

double gFloorMedianMs = 0;

struct TempAssets {
  std::filesystem::path dir;
  std::vector<std::filesystem::path> saved = eng::assetRoots();
  TempAssets() {
    dir = std::filesystem::temp_directory_path() / ("zuno-bench-busy-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
  }
  ~TempAssets() {
    eng::setAssetRoots(saved);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

eng::AppConfig config(const std::filesystem::path& dataDir, benchmark::State& state) {
  eng::AppConfig c;
  c.headless = true;
  c.renderHeadless = true;
  c.dataDir = dataDir.string();
  c.seed = 1;
  c.timeEpoch = 1798761600;
  c.timeZone = "UTC";
  c.locale = "en_US";
  c.windowWidth = static_cast<int>(state.range(0));
  c.windowHeight = static_cast<int>(state.range(1));
  return c;
}

// Times app.step() with `before` run untimed ahead of each frame.
void timeFrames(benchmark::State& state, eng::App& app, const std::function<void(int)>& before) {
  std::vector<double> ms;
  int frame = 0;
  for (auto _ : state) {
    before(frame++);
    auto t0 = std::chrono::steady_clock::now();
    app.step();
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  if (ms.empty()) return;
  double median = ms[ms.size() / 2];
  state.counters["min_ms"] = ms.front();
  state.counters["median_ms"] = median;
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  if (gFloorMedianMs > 0) state.counters["x_floor"] = median / gFloorMedianMs;
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  state.counters["peak_rss_mb"] = ru.ru_maxrss / 1024.0;
  state.counters["cache_mb"] = app.renderer().transformCacheBytes() / 1048576.0;
}

void floorFrame(benchmark::State& state) {
  TempAssets assets;
  eng::App app(config(assets.dir / "data", state));
  app.stepFrames(2);
  timeFrames(state, app, [](int) {});
  if (state.range(0) == 1136) gFloorMedianMs = state.counters["median_ms"];
}

void busyFrame(benchmark::State& state) {
  TempAssets assets;
  bench_scenes::writeRunImages(assets.dir);
  eng::setAssetRoots({assets.dir, assets.saved.front(), assets.saved.back()});
  eng::App app(config(assets.dir / "data", state));
  bench_scenes::BusyRun run(app.stage());
  app.stepFrames(45);  // emitters full, pictures loaded
  timeFrames(state, app, [&](int frame) { run.advance(frame); });
}

void menuFrame(benchmark::State& state) {
  TempAssets assets;
  bench_scenes::seedPlayerWithGames(config(assets.dir / "data", state));
  {
    eng::App app(config(assets.dir / "data", state));
    game::startGame(app);
    app.stepFrames(90);  // past the splash, the menu settled
    timeFrames(state, app, [](int) {});
  }
  game::resetCommonData();
}

}  // namespace

BENCHMARK(floorFrame)
    ->ArgNames({"w", "h"})
    ->Args({1136, 640})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK(busyFrame)
    ->ArgNames({"w", "h"})
    ->Args({480, 320})
    ->Args({1136, 640})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);
BENCHMARK(menuFrame)
    ->ArgNames({"w", "h"})
    ->Args({1136, 640})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

BENCHMARK_MAIN();
