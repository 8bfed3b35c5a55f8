// The settlement of one run record (showGameOver): the run banked into a full game record
// (balances, statistics, packs, the level, the challenges), the scores sent to the games
// service's stand-in, the analytics events written and the record saved through the records
// store, with the two steps it leaves to a 1 ms timer run at once. The game is launched to its
// menu first, so the hub holds what the game-over screen finds there; each settlement starts
// from the same record, the player's 741st game.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/launch.h"
#include "core/commonData.h"
#include "engine/app/app.h"
#include "engine/platform/system_info.h"
#include "engine/scene/scene_manager.h"
#include "engine/util/random.h"
#include "meta/settlement.h"
#include "runner/collisions.h"
#include "runner/run_state.h"

namespace {

// A good run: a new high score, a combo of 12, coins, both letters collected halfway.
game::GameStats runRecord() {
  game::GameStats r;
  r.coins = 137;
  r.gameScore = 10450;
  r.meters = 912;
  r.bounces = 88;
  r.bouncesPerfect = 51;
  r.bouncesGood = 25;
  r.bouncesEarly = 7;
  r.bouncesLate = 5;
  r.bouncesLeft = 40;
  r.bouncesRight = 48;
  r.swapBounces = 6;
  r.jumps = 19;
  r.combo = 12;
  r.finishReason = game::REASON_CONE;
  r.isGoalScoredInTheGame = true;
  r.letterZ = true;
  r.letterU = true;
  return r;
}

void BM_SettleOneRun(benchmark::State& state) {
  bench_launch::BenchDir dir;
  bench_launch::writeRecords(dir.path, bench_launch::fullRecord());
  bench_launch::GameLaunch launch(bench_launch::launchConfig(dir.path));
  if (launch.toMenu() < 0) {
    state.SkipWithError("the menu never took touches");
    return;
  }
  eng::App& app = launch.app();
  std::vector<std::function<void()>> timers;
  game::Settlement settlement(game::SettlementContext{
      .isAndroid = app.service<eng::SystemInfo>().isAndroid(),
      .nowSeconds = [&app] { return app.wallTimeMs() / 1000; },
      .randomInt =
          [&app](int low, int high) {
            return static_cast<int>(app.service<eng::Random>().inRange(low, high));
          },
      .after = [&timers](double, std::function<void()> fn) { timers.push_back(std::move(fn)); },
      .currentScene = [&app] { return app.service<eng::SceneManager>().currentSceneName(); },
      .letterboxHalfWidth = (app.actualContentWidth() - eng::App::kContentWidth) / 2,
  });
  // The thread's processor time, apart from the wall time the file system adds.
  auto cpuSeconds = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
  };
  double cpu = 0;
  const nlohmann::json before = game::commonData().gameData;
  const game::GameStats run = runRecord();
  for (auto _ : state) {
    game::commonData().gameData = before;
    timers.clear();
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = cpuSeconds();
    settlement.showGameOver(run);
    for (auto& fn : timers) fn();
    cpu += cpuSeconds() - c0;
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["cpu_us"] = state.iterations() ? cpu * 1e6 / double(state.iterations()) : 0;
  state.counters["gamesCount"] = game::commonData().gameData.value("gamesCount", 0.0);
}
BENCHMARK(BM_SettleOneRun)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
