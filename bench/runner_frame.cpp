// The runner's busiest frame: a run in ultra mode with the `electric` booster equipped, all 9
// obstacle slots and 15 pick-ups live, the referee and the kids' figures playing. The whole
// game is launched headless over a veteran's records and played from the menu's Play: a bot
// kicks every falling ball in the perfect band (one finger on the right half, the run's own kick
// path) until the spree reaches ULTRA_MODE_PERFECTS and the kick turns ultra mode on, and keeps
// kicking so. Only frames in ultra mode are timed; between two ultra modes the spree builds
// again untimed. Before every frame the bench fills each free slot through the spawner's own
// placing functions, and places each obstacle that has come near the hero ahead again, so that
// no obstacle ends the run in or out of ultra mode. A build whose kick does not turn ultra mode
// on times every frame from the eighth perfect kick and reports "ultra" 0.
//
// "update" is a frame without drawing (app.step() headless without a surface: input, timers,
// transitions, the run loop, physics, animations); "render" the same frame drawn by the
// compositor at 1136x640. Frames are timed one by one; median and 99th percentile come as
// counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/launch.h"
#include "engine/app/app.h"
#include "engine/display/display_object.h"
#include "engine/input/script.h"
#include "runner/game.h"
#include "runner/game_config.h"
#include "runner/obstacle_pool.h"
#include "runner/spawner.h"

namespace {

using bench_launch::BenchDir;

// A falling ball is tapped once it has fallen to this y: the swing then meets it inside the
// perfect band (y 200 to 240), whatever height the last kick sent it to.
constexpr double kTapY = 195;
// The hero stands at x 120; an obstacle nearer than this is placed ahead again, so that the
// run goes on in and out of ultra mode alike.
constexpr double kKeepAwayX = 230;
// Where the obstacle and pick-up slots come in: spread over the screen's right half and just
// beyond its edge (the screen shows x -44 to 524 at 1136x640).
constexpr double kFirstX = 250, kLastX = 560;

class BusiestRun {
 public:
  explicit BusiestRun(bool draw) {
    nlohmann::json record = bench_launch::fullRecord();
    record["selectedBooster"] = "electric";
    bench_launch::writeRecords(dir_.path, record, {{"electric", true}});
    eng::AppConfig config = bench_launch::launchConfig(dir_.path, {"--seed", "3"});
    config.renderHeadless = draw;
    launch_ = std::make_unique<bench_launch::GameLaunch>(config);
  }

  // From the launch to the first frame of ultra mode (or, in a build whose kick does not turn
  // it on, to the kick that lit the last spree unit). Gives an error text, or empty.
  std::string reachUltra() {
    if (launch_->toMenu() < 0) return "the menu never took touches";
    if (!driver().tapName("menuPlay")) return "no Play on the menu";
    for (int i = 0; i < 300 && !running(); ++i) app().step();
    if (!running()) return "the run never started";
    if (game::commonData().selectedBooster != "electric") return "the booster is not electric";
    for (int i = 0; i < 30 * 120; ++i) {
      if (!running()) return "the run ended before ultra mode";
      if (state().gameStatus.isUltraMode) {
        ultraReached_ = true;
        return {};
      }
      if (state().gameStatus.sreeCount >= game::ULTRA_MODE_PERFECTS) return {};
      playFrame();
    }
    return "the spree never reached ultra mode";
  }

  // True when the game's kick turned ultra mode on.
  bool ultraReached() const { return ultraReached_; }

  // Steps untimed frames until a frame can be timed (in ultra mode, when the game has it),
  // then fills the pools and lets the bot's finger act for it. Gives false when the run has
  // ended.
  bool readyForTimedFrame() {
    for (int i = 0; i < 30 * 60; ++i) {
      if (!running()) return false;
      if (!ultraReached_ || state().gameStatus.isUltraMode) {
        fillPools();
        kickIfDue();
        return true;
      }
      // Between two ultra modes the spree builds again.
      playFrame();
    }
    return false;
  }

  // One frame, timed; gives its length in ms.
  double timedFrame() {
    const auto t0 = std::chrono::steady_clock::now();
    app().step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }

  int liveObstacles() {
    int n = 0;
    for (int s = 1; s <= game::OBSTACLE_COUNT; ++s) n += spawner().obstacles().slot(s).alive;
    return n;
  }
  int livePickups() {
    int n = 0;
    for (int s = 1; s <= game::PICKUP_COUNT; ++s) n += spawner().pickups().slot(s).alive;
    return n;
  }
  game::RunState& state() { return scene()->runState(); }

 private:
  eng::App& app() { return launch_->app(); }
  eng::ScriptDriver& driver() { return app().service<eng::ScriptDriver>(); }
  game::GameScene* scene() { return game::gameScene(app()); }
  game::Spawner& spawner() { return scene()->spawner(); }
  bool running() { return scene() && state().gameStatus.isGameActive; }

  // An untimed frame of the run, played as the timed ones are.
  void playFrame() {
    fillPools();
    kickIfDue();
    app().step();
  }

  // The bot's finger on the right half: the held ball at the start, then each falling ball
  // once it has come down to kTapY (or at once when it turned below it).
  void kickIfDue() {
    // In ultra mode the booster's group (it follows the ball) stands in for the hidden ball.
    auto ball = driver().find("ballon");
    if (!ball) ball = driver().find("fire");
    if (!ball) return;
    const double y = ball->y();
    if (y < lastY_) tappedThisFall_ = false;
    const bool held = state().gameStatus.isStaticBall && !released_;
    if (held || (y > lastY_ && y >= kTapY && !tappedThisFall_)) {
      driver().tap(300, 160);
      released_ = true;
      tappedThisFall_ = true;
    }
    lastY_ = y;
  }

  // Every free obstacle slot placed, and each one near the hero placed ahead again; every free
  // pick-up slot placed: the coins, the fireball unless it is held, and each letter.
  void fillPools() {
    game::Spawner& sp = spawner();
    const double step = (kLastX - kFirstX) / game::OBSTACLE_COUNT;
    for (int n = 1; n <= game::OBSTACLE_COUNT; ++n) {
      const game::ObstacleSlot& slot = sp.obstacles().slot(n);
      if (!slot.alive || slot.x < kKeepAwayX) {
        sp.activateObstecale(n, kFirstX + step * (n - 1) + entry_);
      }
    }
    for (int tries = 0; tries < game::PICKUP_COUNT; ++tries) {
      bool allCoins = true;
      for (int n = game::FIRST_COIN_SLOT; n <= game::PICKUP_COUNT; ++n) {
        allCoins = allCoins && sp.pickups().slot(n).alive;
      }
      if (allCoins) break;
      sp.placeCoins(pickupX());
    }
    if (!sp.pickups().slot(game::FIREBALL_SLOT).alive) sp.placeFireball(pickupX());
    placeLetters();
    // Later obstacles come in beyond the edge, as the spawner's own do.
    entry_ = kLastX - kFirstX;
  }

  // placeLetter puts the first letter not yet collected on the field; each letter off the
  // field is placed in turn by marking the ones before it collected for that call (the run's
  // own marks are put back after).
  void placeLetters() {
    game::GameStats& stats = state().gameStats;
    std::optional<bool>* flags[] = {&stats.letterZ, &stats.letterU, &stats.letterN, &stats.letterO};
    const std::optional<bool> kept[] = {stats.letterZ, stats.letterU, stats.letterN, stats.letterO};
    for (int n = 1; n <= 4; ++n) {
      if (spawner().pickups().slot(n).alive) continue;
      for (int m = 1; m <= 4; ++m) *flags[m - 1] = m < n;
      spawner().placeLetter(pickupX());
    }
    for (int m = 1; m <= 4; ++m) *flags[m - 1] = kept[m - 1];
  }

  // The pick-ups come in at steps of 37 across the same stretch.
  double pickupX() {
    pickupX_ = pickupX_ + 37 > kLastX ? kFirstX : pickupX_ + 37;
    return pickupX_;
  }

  BenchDir dir_;
  std::unique_ptr<bench_launch::GameLaunch> launch_;
  bool ultraReached_ = false;
  bool released_ = false;
  bool tappedThisFall_ = false;
  double lastY_ = 240;
  double entry_ = 0;
  double pickupX_ = kFirstX;
};

void runnerFrame(benchmark::State& state) {
  const bool draw = state.range(0) != 0;
  BusiestRun run(draw);
  if (std::string error = run.reachUltra(); !error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<double> ms;
  double obstacles = 0, pickups = 0;
  for (auto _ : state) {
    if (!run.readyForTimedFrame()) {
      const std::string why = "the run ended after " + std::to_string(ms.size()) + " frames: " +
                              run.state().gameStats.finishReason.value_or("no reason");
      state.SkipWithError(why.c_str());
      return;
    }
    obstacles += run.liveObstacles();
    pickups += run.livePickups();
    ms.push_back(run.timedFrame());
    state.SetIterationTime(ms.back() / 1000);
  }
  if (ms.empty()) return;
  const double frames = static_cast<double>(ms.size());
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  state.counters["ultra"] = run.ultraReached();
  state.counters["obstacles"] = obstacles / frames;
  state.counters["pickups"] = pickups / frames;
  state.counters["speed"] = run.state().gameStatus.speed;
  state.counters["meters"] = run.state().ob.score;
}

}  // namespace

BENCHMARK(runnerFrame)
    ->ArgName("render")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1500);

BENCHMARK_MAIN();
