// A run without a scene: the run state, the world and the lifecycle over a fake clock, a
// seeded or scripted draw and hooks that record what the run asked for.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/util/random.h"
#include "runner/game_config.h"
#include "runner/run_context.h"
#include "runner/run_lifecycle.h"
#include "runner/run_state.h"
#include "runner/world.h"

namespace run_test {

// Hooks that note the name of every step asked for, and hold a ball the loop can read.
class RecordingHooks : public game::RunHooks {
 public:
  std::vector<std::string> calls;
  std::vector<std::string> events;
  std::vector<int> rewardsAt;
  std::vector<double> spawnsAt;
  double ballPosX = game::BALL_X, ballPosY = 240;
  double countdownSeconds = 3;
  bool mute = false;

  int count(const std::string& name) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
  }
  bool saw(const std::string& name) const { return count(name) > 0; }
  // Position of the first call of that name, or -1.
  int indexOf(const std::string& name) const {
    auto it = std::find(calls.begin(), calls.end(), name);
    return it == calls.end() ? -1 : static_cast<int>(it - calls.begin());
  }

  void loadSkinVoices() override { calls.push_back("loadSkinVoices"); }
  void playStarterVoice() override { calls.push_back("playStarterVoice"); }
  void showWelcomeDialog() override { calls.push_back("showWelcomeDialog"); }
  void showBallOverMarker() override { calls.push_back("showBallOverMarker"); }
  void showCollectCardsNotice() override { calls.push_back("showCollectCardsNotice"); }
  void setRunStartSpawnMarks(bool firstRun) override {
    calls.push_back(firstRun ? "spawnMarksFirstRun" : "spawnMarks");
  }
  void startGameTracking() override { calls.push_back("startGameTracking"); }
  void startActors() override { calls.push_back("startActors"); }
  void exitUltraMode() override { calls.push_back("exitUltraMode"); }
  void setCoinsCount() override { calls.push_back("setCoinsCount"); }
  void registerUpdate() override { calls.push_back("registerUpdate"); }
  void unregisterUpdate() override { calls.push_back("unregisterUpdate"); }
  double playResumeCountdown() override {
    calls.push_back("playResumeCountdown");
    return countdownSeconds;
  }
  void showPauseScreen(bool isMute) override {
    calls.push_back(isMute ? "showPauseScreenMuted" : "showPauseScreen");
  }
  void hidePauseControls() override { calls.push_back("hidePauseControls"); }
  void showPauseButton() override { calls.push_back("showPauseButton"); }
  void pauseWorld() override { calls.push_back("pauseWorld"); }
  void resumeWorld() override { calls.push_back("resumeWorld"); }
  void pauseMusic() override { calls.push_back("pauseMusic"); }
  void resumeMusic() override { calls.push_back("resumeMusic"); }
  void endSwing() override { calls.push_back("endSwing"); }
  void pauseUltraTimer() override { calls.push_back("pauseUltraTimer"); }
  void resumeUltraTimer() override { calls.push_back("resumeUltraTimer"); }
  void pauseUltraSounds() override { calls.push_back("pauseUltraSounds"); }
  void stopElements() override { calls.push_back("stopElements"); }
  void heroStep() override { calls.push_back("heroStep"); }
  void obstacleStep() override { calls.push_back("obstacleStep"); }
  void kidsFail() override { calls.push_back("kidsFail"); }
  double ballX() override { return ballPosX; }
  double ballY() override { return ballPosY; }
  void setBallX(double x) override { ballPosX = x; }
  bool isMute() override { return mute; }
  void logEvent(const std::string& name) override { events.push_back(name); }
  void distanceRewards(int meters) override { rewardsAt.push_back(meters); }
  void spawnStep(double x) override { spawnsAt.push_back(x); }
  void refereeWalk() override { calls.push_back("refereeWalk"); }
  void refereeChase() override { calls.push_back("refereeChase"); }
  void reportChallenge(const std::string& name) override { calls.push_back("report:" + name); }
};

// The run state, world and lifecycle with a fake timer queue (ms on a virtual clock).
class RunFixture {
 public:
  explicit RunFixture(double screenWidth = 480, std::uint64_t seed = 3) : random_(seed) {
    game::resetLaunchSpeeds();
    context.screenWidth = screenWidth;
    context.margin = (screenWidth - 480) / 2;
    context.inRange = [this](std::int64_t lo, std::int64_t hi) {
      if (!draws.empty()) {
        const std::int64_t d = draws.front();
        draws.pop_front();
        return std::clamp(d, lo, hi);
      }
      return random_.inRange(lo, hi);
    };
    context.after = [this](double ms, std::function<void()> fn) {
      timers.emplace(now + ms, std::move(fn));
      return eng::TimerId(timers.size());
    };
    context.repeat = [this](double ms, int times, std::function<void()> fn) {
      for (int i = 1; i <= times; ++i) timers.emplace(now + ms * i, fn);
      return eng::TimerId(timers.size());
    };
  }
  ~RunFixture() { game::resetLaunchSpeeds(); }

  // Lets the virtual clock run on, firing the timers that fall due.
  void advance(double ms) {
    const double until = now + ms;
    while (!timers.empty() && timers.begin()->first <= until) {
      auto fn = timers.begin()->second;
      now = timers.begin()->first;
      timers.erase(timers.begin());
      fn();
    }
    now = until;
  }

  // A show of the scene: will, did, then the run start with this record and skin.
  void show(nlohmann::json* record, int skinSpeed = 9, int skinShoot = 5,
            const std::string& field = "Castle") {
    life.showWill();
    life.showDid(false);
    life.startShownRun(inputs(record, skinSpeed, skinShoot, field));
  }
  void start(nlohmann::json* record, int skinSpeed = 9, int skinShoot = 5,
             const std::string& field = "Castle") {
    life.restartGame(inputs(record, skinSpeed, skinShoot, field));
  }
  static game::RunStartInputs inputs(nlohmann::json* record, int skinSpeed, int skinShoot,
                                     const std::string& field) {
    return {.gameData = record, .skinSpeed = skinSpeed, .skinShoot = skinShoot, .field = field};
  }
  // The ball leaves the hold (as the first kick does).
  void release() { state.gameStatus.isStaticBall = false; }

  game::RunState state;
  game::RunContext context;
  RecordingHooks hooks;
  game::World world{state, context, hooks};
  game::RunLifecycle life{state, world, context, hooks};
  std::deque<std::int64_t> draws;  // scripted draws, used before the seeded ones
  std::multimap<double, std::function<void()>> timers;
  double now = 0;

 private:
  eng::Random random_;
};

}  // namespace run_test
