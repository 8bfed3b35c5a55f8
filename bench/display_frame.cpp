// Frame cost of the display list: 300 images and 50 texts in a nested tree, drawn by the
// software renderer (the headless one) at the content size and at a wide phone's size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include <unistd.h>

#include "bench/scenes.h"
#include "engine/app/app.h"
#include "engine/app/assets.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 30;

void frame(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / ("zuno-bench-" + std::to_string(getpid()));
  bench_scenes::writeIconImages(dir);
  auto savedRoots = eng::assetRoots();
  eng::setAssetRoots({dir});
  {
    eng::AppConfig config;
    config.headless = true;
    config.dataDir = (dir / "data").string();
    config.windowWidth = static_cast<int>(state.range(0));
    config.windowHeight = static_cast<int>(state.range(1));
    config.seed = 1;
    eng::App app(config);
    bench_scenes::buildDisplayScene(app.stage(), state.range(2) != 0);
    app.stepFrames(2);  // textures and text layouts made once, as in a running game

    std::vector<double> ms;
    for (auto _ : state) {
      auto t0 = std::chrono::steady_clock::now();
      app.step();
      ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
      double median = ms[ms.size() / 2];
      double p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
      state.counters["min_ms"] = ms.front();
      state.counters["median_ms"] = median;
      state.counters["p99_ms"] = p99;
      state.counters["budget_pct"] = 100.0 * p99 / kBudgetMs;
    }
  }
  eng::setAssetRoots(savedRoots);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace

BENCHMARK(frame)
    ->ArgNames({"w", "h", "turned"})
    ->Args({480, 320, 0})
    ->Args({1136, 640, 0})
    ->Args({480, 320, 1})
    ->Args({1136, 640, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

BENCHMARK_MAIN();
