// Cost of one physics step in a world like the runner's: one bullet ball bouncing on the ground,
// 30 kinematic bodies (pick-ups, kids, obstacles; sensors and solids) and 10 ground tiles moved
// by their display objects every frame, then the step, the object updates and the contacts.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include <unistd.h>

#include "engine/app/app.h"
#include "engine/display/group.h"
#include "engine/physics/physics_world.h"

namespace {

// Calls the world's step directly rather than the app's, so the timed loop holds the movers'
// shift, the physics step and the ball check, not a whole app frame.
void physicsStep(benchmark::State& state) {
  // The process id in the name keeps benches running at the same time out of each other's folders.
  auto dir =
      std::filesystem::temp_directory_path() / ("zuno-bench-physics-" + std::to_string(getpid()));
  eng::AppConfig config;
  config.headless = true;
  config.renderHeadless = false;
  config.dataDir = dir.string();
  config.seed = 1;
  {
    eng::App app(config);
    auto& world = app.service<eng::PhysicsWorld>();
    auto layer = eng::Group::create();
    app.stage().insert(layer);
    auto object = [&](double x, double y) {
      auto g = eng::Group::create();
      g->setPosition(x, y);
      layer->insert(g);
      return g;
    };

    // Mask 61 (32+16+8+4+1) holds the tiles' category 1 and the things' 16, and their mask 2 is
    // the ball's category, so the ball meets both while tiles and things ignore each other. With
    // sleeping off, the ball can't come to rest and make later steps cheaper.
    auto ball = world.addBody(object(180, 100),
                              eng::BodyDef{.type = eng::BodyType::Dynamic,
                                           .fixtures = {{.shape = eng::CircleShape{.radius = 13},
                                                         .density = 3,
                                                         .friction = 0.1,
                                                         .bounce = 1,
                                                         .category = 2,
                                                         .mask = 61}},
                                           .name = "ballon",
                                           .bullet = true,
                                           .sleepingAllowed = false});
    std::vector<std::shared_ptr<eng::Group>> movers;
    // Ten tiles 82 wide cover 820 units without a gap; the wrap in the timed loop adds this same
    // 820, so a change to the count or width must change it too.
    for (int i = 0; i < 10; ++i) {
      auto tile = object(i * 82.0, 280);
      world.addBody(tile,
                    eng::BodyDef{.type = eng::BodyType::Kinematic,
                                 .fixtures = {{.shape = eng::BoxShape{.width = 82, .height = 10},
                                               .bounce = 0.4,
                                               .category = 1,
                                               .mask = 2}},
                                 .name = "tile"});
      movers.push_back(tile);
    }
    for (int i = 0; i < 30; ++i) {
      auto thing = object(i * 27.0, 150 + (i % 5) * 25);
      // Every third thing is solid: of i = 0 to 5, 0 and 3 are defenders and the rest coins, 10
      // solids and 20 sensors in all.
      bool sensor = i % 3 != 0;
      world.addBody(thing,
                    eng::BodyDef{.type = eng::BodyType::Kinematic,
                                 .fixtures = {{.shape = eng::BoxShape{.width = 20, .height = 30},
                                               .sensor = sensor,
                                               .category = 16,
                                               .mask = 2}},
                                 .name = sensor ? "coin" : "defender"});
      movers.push_back(thing);
    }
    std::size_t contacts = 0;
    world.addContactListener([&](const eng::ContactEvent&) { ++contacts; });

    for (auto _ : state) {
      // The world scrolls left by 8 units a frame and wraps around, as the runner's does.
      for (auto& m : movers) m->setX(m->x() < -60 ? m->x() + 820 - 8 : m->x() - 8);
      world.step();
      // A ball that gets below the ground goes back to its start, so that later iterations still
      // have one to collide.
      if (ball->position().y > 400) ball->object()->setPosition(180, 100);
    }
    // Listener calls averaged over the iterations, a check that the steps timed really had
    // collisions in them.
    state.counters["contacts/frame"] = double(contacts) / double(state.iterations());
  }
  // The app's block has closed by now, so the folder goes only after its user; the error code
  // keeps a failed removal from throwing.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(physicsStep)->Iterations(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
