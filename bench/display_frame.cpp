// Frame cost of the display list: 300 images and 50 texts in a nested tree, drawn by the
// software renderer (the headless one) at the content size and at a wide phone's size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include <unistd.h>

#include "engine/app/app.h"
#include "engine/app/assets.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/pixels.h"
#include "engine/display/text.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 30;

// Eight small images with an alpha edge, like the game's icons and obstacles.
std::filesystem::path writeImages() {
  auto dir = std::filesystem::temp_directory_path() / ("zuno-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "images");
  for (int k = 0; k < 8; ++k) {
    eng::PixelImage img{64, 64, std::vector<std::uint8_t>(64 * 64 * 4)};
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        std::uint8_t* p = img.at(x, y);
        p[0] = static_cast<std::uint8_t>(30 * k);
        p[1] = static_cast<std::uint8_t>(x * 4);
        p[2] = static_cast<std::uint8_t>(y * 4);
        int dx = x - 32, dy = y - 32;
        p[3] = dx * dx + dy * dy < 900 ? 255 : 0;
      }
    }
    eng::writePng(img, dir / "images" / ("b" + std::to_string(k) + ".png"));
  }
  return dir;
}

// Ten groups of three nested levels; the leaves hold 30 images and 5 texts each. Turned, every
// image and group is rotated (the software renderer's slow triangle path); upright, only the
// mirroring stays, as on the menus and the HUD.
void buildScene(eng::App& app, bool turned) {
  for (int g = 0; g < 10; ++g) {
    auto outer = eng::Group::create();
    outer->setPosition(24 + 48 * g, 160);
    outer->setRotation(turned ? g * 7 : 0);
    auto mid = eng::Group::create();
    mid->setScale(g % 2 ? -1 : 1, 1);
    auto leaf = eng::Group::create();
    leaf->setAlpha(0.9);
    app.stage().insert(outer);
    outer->insert(mid);
    mid->insert(leaf);
    for (int i = 0; i < 30; ++i) {
      auto img = eng::Image::create("images/b" + std::to_string((g + i) % 8) + ".png", 24, 24);
      img->setPosition((i % 5) * 10 - 20, (i / 5) * 40 - 120);
      img->setRotation(turned ? i * 11 : 0);
      leaf->insert(img);
    }
    for (int t = 0; t < 5; ++t) {
      eng::TextDef def;
      def.text = "Score " + std::to_string(g * 100 + t);
      def.font = "UnitedSansRgHv";
      def.size = 12;
      auto text = eng::Text::create(def);
      text->setPosition(0, t * 50 - 100);
      leaf->insert(text);
    }
  }
}

void frame(benchmark::State& state) {
  auto dir = writeImages();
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
    buildScene(app, state.range(2) != 0);
    app.stepFrames(2);  // textures and text layouts made once, as in a running game

    std::vector<double> ms;
    for (auto _ : state) {
      auto t0 = std::chrono::steady_clock::now();
      app.step();
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
      double median = ms[ms.size() / 2];
      double p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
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
