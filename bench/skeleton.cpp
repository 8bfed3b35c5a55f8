// Frame cost of the skeleton runtime: 40 running figures of 20 bones and 15 images each, as a
// busy runner screen has (coins, kids, bursts, the hero). Two costs: advancing, applying and
// posing them (the actors' per-frame step), and drawing them with the headless renderer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "engine/app/app.h"
#include "engine/app/assets.h"
#include "engine/display/image.h"
#include "engine/display/pixels.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_json.h"

namespace {

constexpr int kFigures = 40;
constexpr int kBones = 20;
constexpr int kImages = 15;

// A branching rig: every bone but the root turns through a one-second loop on bezier curves,
// five of them also slide, and three slots pulse in colour.
std::string rigJson() {
  using nlohmann::json;
  json bones = json::array({{{"name", "b0"}}});
  json turns = json::object();
  for (int i = 1; i < kBones; ++i) {
    std::string name = "b" + std::to_string(i);
    bones.push_back({{"name", name},
                     {"parent", "b" + std::to_string((i - 1) / 2)},
                     {"x", 15},
                     {"length", 20},
                     {"rotation", i * 17}});
    json rotate = json::array();
    for (int k = 0; k <= 4; ++k) {
      rotate.push_back(
          {{"time", k * 0.25}, {"angle", (k % 2 ? 30 : -30) + i}, {"curve", {0.25, 0, 0.75, 1}}});
    }
    turns[name]["rotate"] = rotate;
    if (i % 4 == 0) {
      turns[name]["translate"] = json::array({{{"time", 0}, {"x", 0}, {"y", 0}},
                                              {{"time", 0.5}, {"x", 4}, {"y", -3}},
                                              {{"time", 1}, {"x", 0}, {"y", 0}}});
    }
  }
  json slots = json::array();
  json skin = json::object();
  json colours = json::object();
  for (int s = 0; s < kImages; ++s) {
    std::string name = "s" + std::to_string(s);
    slots.push_back({{"name", name},
                     {"bone", "b" + std::to_string(kBones - kImages + s)},
                     {"attachment", name}});
    skin[name][name] = {{"x", 8}, {"width", 16}, {"height", 16}, {"rotation", 5 * s}};
    if (s % 5 == 0) {
      colours[name]["color"] =
          json::array({{{"time", 0}, {"color", "ffffffff"}}, {{"time", 1}, {"color", "ff8080c0"}}});
    }
  }
  json rig = {{"bones", bones},
              {"slots", slots},
              {"skins", {{"default", skin}}},
              {"animations", {{"run", {{"bones", turns}, {"slots", colours}}}}}};
  return rig.dump();
}

// One 32x32 picture with an alpha edge that every attachment shows.
std::filesystem::path writeImage() {
  auto dir =
      std::filesystem::temp_directory_path() / ("zuno-bench-skeleton-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "images");
  eng::PixelImage img{32, 32, std::vector<std::uint8_t>(32 * 32 * 4)};
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      std::uint8_t* p = img.at(x, y);
      p[0] = static_cast<std::uint8_t>(x * 8);
      p[1] = 120;
      p[2] = static_cast<std::uint8_t>(y * 8);
      int dx = x - 16, dy = y - 16;
      p[3] = dx * dx + dy * dy < 225 ? 255 : 0;
    }
  }
  eng::writePng(img, dir / "images" / "part.png");
  return dir;
}

struct Figure {
  std::unique_ptr<eng::Skeleton> skeleton;
  std::unique_ptr<eng::AnimationState> state;
};

// Each figure reads its own copy of the rig, as every actor parses its own file.
std::vector<Figure> makeFigures(eng::App& app) {
  std::string text = rigJson();
  eng::SkeletonJson loader;
  loader.setScale(0.5);
  std::vector<Figure> figures;
  for (int f = 0; f < kFigures; ++f) {
    eng::SkeletonLoad load = loader.parse(text, "bench rig");
    if (!load) std::abort();
    Figure fig{std::make_unique<eng::Skeleton>(load.data),
               std::make_unique<eng::AnimationState>(eng::AnimationStateData(load.data))};
    fig.skeleton->setImageHook(
        [](const eng::RegionAttachment&) { return eng::Image::create("images/part.png"); });
    fig.skeleton->group().setPosition(30 + 60 * (f % 8), 40 + 60 * (f / 8));
    app.stage().insert(fig.skeleton->groupPtr());
    fig.state->setAnimation("run", true);
    fig.state->update(f * 0.013);  // figures out of step, as on a real screen
    figures.push_back(std::move(fig));
  }
  return figures;
}

void recordMedian(benchmark::State& state, std::vector<double>& ms) {
  std::sort(ms.begin(), ms.end());
  if (ms.empty()) return;
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

// Runs fn under a headless app of the given window size, over the asset folder of the image.
template <typename Fn>
void withApp(benchmark::State& state, int w, int h, Fn fn) {
  auto dir = writeImage();
  auto savedRoots = eng::assetRoots();
  eng::setAssetRoots({dir});
  {
    eng::AppConfig config;
    config.headless = true;
    config.dataDir = (dir / "data").string();
    config.windowWidth = w;
    config.windowHeight = h;
    config.seed = 1;
    eng::App app(config);
    fn(app);
  }
  eng::setAssetRoots(savedRoots);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  (void)state;
}

// The actors' per-frame step for all 40: advance, apply, world transforms (images placed).
void animate(benchmark::State& state) {
  withApp(state, 480, 320, [&](eng::App& app) {
    auto figures = makeFigures(app);
    std::vector<double> ms;
    for (auto _ : state) {
      auto t0 = std::chrono::steady_clock::now();
      for (auto& f : figures) {
        f.state->update(1.0 / 30);
        f.state->apply(*f.skeleton);
        f.skeleton->updateWorldTransform();
      }
      ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    recordMedian(state, ms);
  });
}

// Drawing the 40 posed figures: one headless frame whose only content they are.
void draw(benchmark::State& state) {
  withApp(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
          [&](eng::App& app) {
            auto figures = makeFigures(app);
            for (auto& f : figures) {
              f.state->apply(*f.skeleton);
              f.skeleton->updateWorldTransform();
            }
            app.stepFrames(2);  // textures made once, as in a running game
            std::vector<double> ms;
            for (auto _ : state) {
              auto t0 = std::chrono::steady_clock::now();
              app.step();
              ms.push_back(
                  std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                      .count());
            }
            recordMedian(state, ms);
          });
}

}  // namespace

BENCHMARK(animate)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(draw)
    ->ArgNames({"w", "h"})
    ->Args({480, 320})
    ->Args({1136, 640})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

BENCHMARK_MAIN();
