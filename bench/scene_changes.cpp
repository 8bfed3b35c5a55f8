// The scene changes of one tour of the game, as a player makes them: the launch to the menu, Play,
// a run played by a bot and then left to end, the game over, its settlement, back to the menu,
// the shop, the album, a pack opened and claimed, and back to the menu again, over the records
// of a player far into the game. Every frame is drawn headless and timed one by one; each change
// reports its worst frame, the run its median frame. Frames are paced to 30 fps as in a window:
// each frame's own work is timed, and the rest of its slot is slept. Besides: the first frame drawn after the
// app's creation, the time to leave (the app's teardown) and the tour's peak RSS.
//
// Each tour runs in a process of its own (peak RSS is a process's high-water mark), at 1136x640
// and at 2272x1280, `--tours N` times each (3 unless told); a figure is the median over the
// tours. The last line sums it up:
//   scene changes: worst frame A ms at 1136x640, B ms at 2272x1280; peak RSS C MB
// (C at 1136x640). A plain program rather than a Google Benchmark one: a tour is one long
// scripted walk whose parts are measured differently, not a loop of one operation.
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/launch.h"
#include "core/commonData.h"
#include "engine/app/app.h"
#include "engine/display/display_object.h"
#include "engine/display/renderer.h"
#include "engine/input/script.h"
#include "engine/scene/scene_manager.h"
#include "runner/game.h"
#include "runner/run_state.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The changes of a tour, in the order the tour makes them; "back to menu" is every return to
// the menu (from the game over, the shop and the album).
enum Change {
  MenuReady,
  Play,
  GameOver,
  Settlement,
  Shop,
  Album,
  PackOpening,
  BackToMenu,
  kChanges
};
constexpr std::array<const char*, kChanges> kChangeNames = {
    "menu ready", "Play",  "game over",    "settlement",
    "shop",       "album", "pack opening", "back to menu"};

// What one tour measured.
struct TourResult {
  std::array<double, kChanges> worstMs{};
  double firstFrameMs = 0;  // from before the app's creation to the end of its first frame
  double leaveMs = 0;       // the app's teardown
  double playMedianMs = 0;  // the run's frames, while the bot kicks
  double playWorstMs = 0;
  double peakRssMb = 0;
  int frames = 0;
};

// A falling ball is tapped once it has come down to this y, so the kick meets it in the
// perfect band and the run goes on.
constexpr double kTapY = 195;
// The bot kicks for this many frames, then lets the run end.
constexpr int kPlayFrames = 600;

class Tour {
 public:
  Tour(int width, int height) {
    nlohmann::json record = bench_launch::fullRecord();
    record["commonPacks"] = 1;
    bench_launch::writeRecords(dir_.path, record);
    config_ = bench_launch::launchConfig(
        dir_.path,
        {"--seed", "3", "--window", std::to_string(width) + "x" + std::to_string(height)});
  }

  // Walks the tour; gives an error text, or empty.
  std::string run(TourResult& out) {
    out_ = &out;
    const auto t0 = Clock::now();
    launch_ = std::make_unique<bench_launch::GameLaunch>(config_);
    change_ = MenuReady;
    frame();
    out.firstFrameMs = msSince(t0);
    if (!until([this] { return bench_launch::menuInteractive(app()); }, 3000))
      return "the menu never took touches";
    frames(15);
    reportMemory("menu ready");

    // Play: the runner scene shown and the run under way.
    if (!visit(
            "menuPlay", Play, [this] { return running(); }, 30))
      return error_;
    // The run: the bot kicks each ball, then stops and the run ends.
    std::vector<double> play;
    for (int i = 0; i < kPlayFrames && running(); ++i) {
      kickIfDue();
      play.push_back(frame(false));
    }
    if (play.empty()) return "the run ended at once";
    std::sort(play.begin(), play.end());
    out.playMedianMs = play[play.size() / 2];
    out.playWorstMs = play.back();
    for (int i = 0; i < 30 * 60 && running(); ++i) frame(false);
    if (running()) return "the run never ended";
    reportMemory("the run");

    // The game over: from the run's end through the overlay's fade, until the game is counted.
    change_ = GameOver;
    const double games = gamesCount();
    if (!until([&] { return gamesCount() > games; }, 30 * 10, Settlement))
      return "the game over never settled";
    change_ = Settlement;
    frames(30);
    change_ = GameOver;
    frames(30);
    dismissPopups();
    reportMemory("game over");

    // The menu, the shop, the menu, the album; a pack from the chooser: the deal, every card
    // revealed, the claim back to the album; the menu.
    const auto overlay = [this] { return scenes().overlayName(); };
    if (!toMenu("gameOverMainMenu") ||
        !visit(
            "menuShop", Shop, [this] { return current() == "shop"; }, 60) ||
        !toMenu("backButton") ||
        !visit(
            "menuPacks", Album, [this] { return current() == "album"; }, 60) ||
        !visit(
            "pickPackButton", PackOpening, [] { return true; }, 10) ||
        !visit(
            "openPackButton_common", PackOpening, [&] { return overlay() == "openPack"; },
            3600 * 30 / 1000))
      return error_;
    for (int card = 1; card <= 8; ++card) {
      if (!driver().tapName("revealCard" + std::to_string(card))) break;
      frames(10);
    }
    frames(30);
    if (!visit(
            "claimButton", PackOpening, [&] { return overlay().empty(); }, 30) ||
        !toMenu("backButton"))
      return error_;

    const auto t1 = Clock::now();
    launch_.reset();
    out.leaveMs = msSince(t1);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    out.peakRssMb = usage.ru_maxrss / 1024.0;
    return {};
  }

 private:
  eng::App& app() { return launch_->app(); }
  eng::ScriptDriver& driver() { return app().service<eng::ScriptDriver>(); }
  eng::SceneManager& scenes() { return app().service<eng::SceneManager>(); }
  std::string current() { return scenes().currentSceneName(); }
  double gamesCount() { return game::commonData().gameData.value("gamesCount", 0.0); }
  bool running() {
    game::GameScene* scene = game::gameScene(app());
    return current() == "game" && scene && scene->runState().gameStatus.isGameActive;
  }

  // One frame's own work, timed, then the rest of its 30 fps slot slept, as a window paces its
  // frames: the picture worker runs in those gaps, as it does in play. A late frame is not made
  // up. Gives the frame's ms.
  double step() {
    const auto t0 = Clock::now();
    app().step();
    const double ms = msSince(t0);
    // With ZUNO_TOUR_SLOW=N, every frame over N ms is named on stderr.
    static const char* slow = std::getenv("ZUNO_TOUR_SLOW");
    if (slow && ms > std::atof(slow)) {
      std::fprintf(stderr, "frame %d (%s, in %s): %.2f ms\n", out_->frames, kChangeNames[change_],
                   current().c_str(), ms);
    }
    if (ms < eng::App::kFrameMs) {
      std::this_thread::sleep_until(
          t0 + std::chrono::duration_cast<Clock::duration>(
                   std::chrono::duration<double, std::milli>(eng::App::kFrameMs)));
    }
    return ms;
  }
  // One frame, counted in the current change unless told otherwise. Gives its ms.
  double frame(bool counted = true) {
    const double ms = step();
    if (counted) out_->worstMs[change_] = std::max(out_->worstMs[change_], ms);
    ++out_->frames;
    return ms;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Steps frames until `done` holds (at most `limit`); the frame in which it came to hold is
  // counted in `then` when given. Gives whether it came to hold.
  bool until(const std::function<bool()>& done, int limit, int then = -1) {
    for (int i = 0; i < limit; ++i) {
      const int before = change_;
      const double ms = step();
      ++out_->frames;
      const bool held = done();
      const int into = held && then >= 0 ? then : before;
      out_->worstMs[into] = std::max(out_->worstMs[into], ms);
      if (held) return true;
    }
    return false;
  }
  // Taps the named object, steps frames counted in `change` until `arrived` holds (at most
  // three seconds), then `stay` frames more. Gives false, with error_ saying why, when the object
  // is not shown or the tap leads nowhere.
  bool visit(const std::string& name, Change change, const std::function<bool()>& arrived,
             int stay) {
    if (!driver().tapName(name)) {
      error_ = "no " + name + " shown in " + current();
      return false;
    }
    change_ = change;
    if (!until(arrived, 90)) {
      error_ = name + " led nowhere";
      return false;
    }
    frames(stay);
    reportMemory(name);
    return true;
  }
  // With ZUNO_TOUR_MEMORY set, where the memory is after each visit, on stderr.
  void reportMemory(const std::string& after) {
    if (!std::getenv("ZUNO_TOUR_MEMORY")) return;
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
      std::fclose(f);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const struct mallinfo2 heap = mallinfo2();
    eng::Renderer& r = app().renderer();
    std::fprintf(stderr,
                 "after %-22s rss %6.1f MB, peak %6.1f MB, heap %6.1f MB, textures %zu of %6.1f "
                 "MB, copies %6.1f MB\n",
                 after.c_str(), resident * 4096.0 / 1e6, usage.ru_maxrss / 1024.0,
                 heap.uordblks / 1e6, r.cachedTextureCount(), r.cachedTextureBytes() / 1e6,
                 r.transformCacheBytes() / 1e6);
  }
  // Back to the menu by the named button, and the menu's first second.
  bool toMenu(const std::string& button) {
    return visit(
        button, BackToMenu, [this] { return current() == "menu"; }, 30);
  }
  // The game over's prompts that stand before its buttons.
  void dismissPopups() {
    for (const char* name : {"popupCancel", "levelUpOk", "victoryOk"}) {
      if (driver().find(name) && driver().tapName(name)) frames(15);
    }
  }

  // The bot's finger on the right half: the held ball once, then each falling ball as it
  // comes down across kTapY.
  void kickIfDue() {
    const eng::DisplayObjectPtr ball = driver().find("ballon");
    if (!ball) return;
    const double y = ball->y();
    const bool held =
        launch_ && game::gameScene(app())->runState().gameStatus.isStaticBall && taps_ == 0;
    if (held || (y > lastY_ && lastY_ < kTapY && y >= kTapY)) {
      driver().tap(300, 160);
      ++taps_;
    }
    lastY_ = y;
  }

  bench_launch::BenchDir dir_;
  eng::AppConfig config_;
  std::unique_ptr<bench_launch::GameLaunch> launch_;
  TourResult* out_ = nullptr;
  std::string error_;
  int change_ = MenuReady;
  double lastY_ = 240;
  int taps_ = 0;
};

// Runs one tour in a child process; gives false (having said why) when it failed.
bool tourInChild(int width, int height, TourResult& result) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    close(fds[0]);
    TourResult r;
    const std::string error = Tour(width, height).run(r);
    if (!error.empty()) std::fprintf(stderr, "tour at %dx%d: %s\n", width, height, error.c_str());
    const bool ok = error.empty() && write(fds[1], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
    close(fds[1]);
    _exit(ok ? 0 : 1);
  }
  close(fds[1]);
  const bool read_ = read(fds[0], &result, sizeof result) == static_cast<ssize_t>(sizeof result);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return read_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The median over the tours of one figure.
double medianOf(const std::vector<TourResult>& tours,
                const std::function<double(const TourResult&)>& f) {
  std::vector<double> v;
  for (const TourResult& t : tours) v.push_back(f(t));
  return median(v);
}

}  // namespace

int main(int argc, char** argv) {
  int tours = 3;
  int only = -1;  // with --size 1 or 2, the one window size (1136x640, 2272x1280) alone
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--tours") == 0) tours = std::max(1, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--size") == 0) only = std::clamp(std::atoi(argv[i + 1]), 1, 2) - 1;
  }
  struct Size {
    int width, height;
  };
  const Size sizes[] = {{1136, 640}, {2272, 1280}};
  double worst[2] = {0, 0}, rss = 0;
  for (int s = 0; s < 2; ++s) {
    if (only >= 0 && s != only) continue;
    const Size size = sizes[s];
    std::vector<TourResult> results;
    for (int t = 0; t < tours; ++t) {
      TourResult r;
      if (!tourInChild(size.width, size.height, r)) return 1;
      results.push_back(r);
    }
    std::printf("%dx%d, median of %d tours (%d frames each):\n", size.width, size.height, tours,
                results.front().frames);
    for (int c = 0; c < kChanges; ++c) {
      const double ms = medianOf(results, [c](const TourResult& r) { return r.worstMs[c]; });
      std::printf("  %-14s worst frame %7.2f ms\n", kChangeNames[c], ms);
      worst[s] = std::max(worst[s], ms);
    }
    std::printf("  %-14s median %.2f ms, worst %.2f ms\n", "run frames",
                medianOf(results, [](const TourResult& r) { return r.playMedianMs; }),
                medianOf(results, [](const TourResult& r) { return r.playWorstMs; }));
    std::printf("  %-14s %7.2f ms after the app's creation\n", "first frame",
                medianOf(results, [](const TourResult& r) { return r.firstFrameMs; }));
    std::printf("  %-14s %7.2f ms\n", "leaving",
                medianOf(results, [](const TourResult& r) { return r.leaveMs; }));
    const double peak = medianOf(results, [](const TourResult& r) { return r.peakRssMb; });
    std::printf("  %-14s %7.1f MB\n", "peak RSS", peak);
    if (s == 0) rss = peak;
  }
  std::printf(
      "scene changes: worst frame %.1f ms at 1136x640, %.1f ms at 2272x1280; peak RSS %.0f MB\n",
      worst[0], worst[1], rss);
  return 0;
}
