// Frame cost of particle emitters: 500 live particles, textured and additive like the ultra
// mode's trails. "update" is the animations step's advance of the emitters alone; "frame" is a
// whole headless frame (App::step()) whose only content is those particles, drawn.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include <unistd.h>

#include "bench/scenes.h"
#include "engine/app/app.h"
#include "engine/app/assets.h"
#include "engine/display/group.h"
#include "engine/display/pixels.h"
#include "engine/particles/emitter.h"
#include "engine/particles/particle_system.h"

namespace {

struct Scene {
  std::filesystem::path dir;
  std::unique_ptr<eng::App> app;
  std::vector<std::shared_ptr<eng::Emitter>> emitters;

  Scene(int width, int height) {
    dir = std::filesystem::temp_directory_path() /
          ("zuno-bench-particles-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "assets");
    eng::PixelImage dot{16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 255)};
    eng::writePng(dot, dir / "assets" / "fire.png");
    eng::setAssetRoots({dir / "assets"});
    eng::AppConfig config;
    config.headless = true;
    config.renderHeadless = true;
    config.dataDir = (dir / "data").string();
    config.seed = 1;
    config.windowWidth = width;
    config.windowHeight = height;
    app = std::make_unique<eng::App>(config);

    // Five trails of 100 particles each, as a booster with several emitters gives.
    eng::EmitterParams p = bench_scenes::trailParams("fire.png");
    for (int i = 0; i < 5; ++i) {
      auto e = eng::Emitter::create(p);
      e->setPosition(120 + i * 60, 160);
      app->stage().insert(e);
      emitters.push_back(e);
    }
    app->stepFrames(45);  // every emitter full
  }
  ~Scene() {
    emitters.clear();
    app.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::size_t live() const {
    std::size_t n = 0;
    for (auto& e : emitters) n += e->particleCount();
    return n;
  }
};

void particlesUpdate(benchmark::State& state) {
  Scene scene(480, 320);
  auto& random = scene.app->service<eng::ParticleSystem>().random();
  for (auto _ : state) {
    for (auto& e : scene.emitters) e->advance(1.0 / 30, random);
  }
  state.counters["particles"] = double(scene.live());
}
BENCHMARK(particlesUpdate)->Unit(benchmark::kMicrosecond);

void particlesFrame(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) scene.app->step();
  state.counters["particles"] = double(scene.live());
}
BENCHMARK(particlesFrame)->Args({480, 320})->Args({1136, 640})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
