// A run without a scene for ultra mode and the continue offer: the lifecycle, the spawner, the
// collisions, guidance, ultra mode and the offer over a timer queue whose handles can be
// cancelled, paused and resumed, with a view that keeps what it was asked to show.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runner/collisions.h"
#include "runner/continue_offer.h"
#include "runner/guidance.h"
#include "runner/run_lifecycle.h"
#include "runner/spawner.h"
#include "runner/ultra_mode.h"
#include "runner/world.h"
#include "tests/runner/run_state/run_fixture.h"

namespace ultra_test {

// One-shot and repeating timers on a virtual clock, fired in (due time, creation) order.
class TimerQueue {
 public:
  eng::TimerId add(double ms, int times, std::function<void()> fn) {
    // Ids count up from 1 and are not reused, so a late cancel with an old id cannot hit a newer
    // timer. They also give the creation order that advance uses for ties.
    const eng::TimerId id = ++lastId_;
    timers_[id] = Timer{.due = now + ms, .period = ms, .left = times, .fn = std::move(fn)};
    return id;
  }
  // Erasing an unknown id does nothing, so a timer that has already fired may be cancelled, and a
  // callback may cancel its own timer.
  void cancel(eng::TimerId id) { timers_.erase(id); }
  void pause(eng::TimerId id) {
    auto it = timers_.find(id);
    // A second pause must change nothing: due is stale while paused, so computing the rest again
    // at a later time would shorten it.
    if (it == timers_.end() || it->second.paused) return;
    it->second.paused = true;
    it->second.remaining = it->second.due - now;
  }
  void resume(eng::TimerId id) {
    auto it = timers_.find(id);
    if (it == timers_.end() || !it->second.paused) return;
    it->second.paused = false;
    // The due time moves by the length of the pause. A timer due at 4000 and paused at 1000 keeps
    // 3000; resumed at 6000, it is due at 9000.
    it->second.due = now + it->second.remaining;
  }
  // A paused timer still counts as pending. A one-shot stops counting just before its callback
  // runs.
  bool pending(eng::TimerId id) const { return timers_.count(id) > 0; }

  // The clock runs on to now + ms, firing what falls due on the way.
  void advance(double ms) {
    // The end is fixed up front, so timers that callbacks add fire in this call if they fall due
    // by then, and otherwise wait for a later one.
    const double until = now + ms;
    for (;;) {
      auto next = timers_.end();
      // The search starts afresh after each callback, because a callback may add, cancel, pause or
      // resume timers, and an iterator kept across it could be invalid.
      for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->second.paused || it->second.due > until) continue;
        // The strict comparison keeps the first timer found among equal due times. The map runs in
        // id order, so that is the one created first.
        if (next == timers_.end() || it->second.due < next->second.due) next = it;
      }
      if (next == timers_.end()) break;
      // The clock stands at the due time while the callback runs, so a timer it adds counts from
      // there and not from the end of the advance. In advance(1000), a 300 ms timer that adds
      // another of 300 ms fires at 300 and 600.
      now = next->second.due;
      // Copied out because the erase below destroys the stored function, as would a callback that
      // cancels its own timer.
      std::function<void()> fn = next->second.fn;
      if (--next->second.left > 0) {
        // Adds to the old due time, so repeats stay exactly one period apart. The entry is updated
        // before the callback runs, which lets the callback pause or cancel the next repeat.
        next->second.due += next->second.period;
      } else {
        timers_.erase(next);
      }
      fn();
    }
    // Brings the clock to the end even when nothing fell due or the last timer fired earlier.
    now = until;
  }
  // The time must not lie before now, since advance would then set the clock back.
  void advanceTo(double time) { advance(time - now); }

  double now = 0;

 private:
  struct Timer {
    // due is a point on the virtual clock and period a length. add names its initializers in the
    // order of these fields, which C++ requires.
    double due = 0, period = 0;
    int left = 1;
    std::function<void()> fn;
    bool paused = false;
    // Holds a meaningful value while paused is set: the time that was left at the pause.
    double remaining = 0;
  };
  // An ordered map is needed here, as the tie rule in advance depends on walking the ids upwards.
  std::map<eng::TimerId, Timer> timers_;
  eng::TimerId lastId_ = 0;
};

// Guidance's view: nothing to show in these tests.
struct QuietGuidance : game::GuidanceView {
  void resetPanel() override {}
  void showPanel() override {}
  void closePanel() override {}
  void hidePanel() override {}
  void hideWelcomeGroup() override {}
  void setBody(const std::string&) override {}
  void showBody() override {}
  void showHeader() override {}
  void showPicture(game::TipPicture) override {}
  void showOk(const std::string&) override {}
  void makeWelcome() override {}
  void showWelcomeGroup() override {}
  void showQuit() override {}
  void startHand(game::Side) override {}
  void showHand(game::Side) override {}
  void hideHands() override {}
  void playMarker(double, double, double) override {}
  void hideMarker() override {}
  void freezeWorld() override {}
  void moveBall(double, double) override {}
  void showPerfectRings() override {}
  void hidePauseControls() override {}
  void pauseGame() override {}
  void resumeGame() override {}
  void logEvent(const std::string&) override {}
  // Returning the key keeps texts independent of any language table.
  std::string translate(const std::string& key) override { return key; }
};

// Hooks and View keep a reference to the fixture that holds them as members. Their methods that
// reach into it are therefore defined below, once Fixture is complete.
struct Fixture;

// The run's hooks, wired to the rules as the scene wires them.
class Hooks : public run_test::RecordingHooks {
 public:
  explicit Hooks(Fixture& f) : f_(f) {}
  // Twelve games pass the offer's condition of more than ten, so a test that sets no count can
  // still get an offer.
  nlohmann::json record = {{"gamesCount", 12}};
  bool hasRecord = true;
  // Hands out the address of the member itself, so what the rules write, such as a new
  // continueProb, can be read back from record.
  nlohmann::json* gameData() override { return hasRecord ? &record : nullptr; }
  void hideWelcomeGroup() override;
  void exitUltraMode() override;
  void enterUltraMode() override;
  void pauseUltraTimer() override;
  void resumeUltraTimer() override;
  void pickMusic() override { calls.push_back("pickMusic"); }
  void hideContinueDialog() override;
  void putObstaclesAway() override;
  void putPickupsAway() override;
  void hideFloatingScores() override { calls.push_back("hideFloatingScores"); }
  void startPhysics() override { calls.push_back("startPhysics"); }
  void stopElements() override;

 private:
  Fixture& f_;
};

// What the scene would draw, kept for the tests.
struct View : game::UltraView, game::ContinueView, game::CollisionView, game::SpawnView {
  explicit View(Fixture& f) : f_(f) {}

  // looks and lookTimes grow together in showLook: the entries at the same index are one look and
  // the clock time it was shown.
  std::vector<game::UltraLook> looks;
  std::vector<double> lookTimes;
  std::vector<std::string> verbs;
  std::vector<std::pair<std::string, eng::AnalyticsParams>> events;
  std::vector<game::GameStats> handedOff;
  // What showContinueDialog returns as the length of the countdown. A test that wants another
  // length has to set it before the run ends.
  double countdownMs = 4000;
  bool dialogShown = false;
  int level = 7;

  int count(const std::string& verb) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& v : verbs) n += v == verb;
    return n;
  }

  // UltraView
  void showLook(const game::UltraLook& look) override;
  void showEffects() override { verbs.push_back("showEffects"); }
  void hideEffects() override { verbs.push_back("hideEffects"); }
  void startEmitters() override { verbs.push_back("startEmitters"); }
  void praiseVoice() override { verbs.push_back("praiseVoice"); }
  void startUltraSounds() override { verbs.push_back("startUltraSounds"); }
  void forgetUltraSounds() override { verbs.push_back("forgetUltraSounds"); }
  void clearSpree() override { verbs.push_back("clearSpree"); }
  bool ultraEndEndsRun() override;
  void stopGame() override;

  // ContinueView
  double showContinueDialog() override {
    dialogShown = true;
    verbs.push_back("showContinueDialog");
    return countdownMs;
  }
  void hideContinueDialog() override;
  void logEvent(const std::string& name, const eng::AnalyticsParams& params) override {
    events.emplace_back(name, params);
  }
  int playerLevel() override { return level; }
  void goToGameOver() override;
  void placeContinueBodies() override { verbs.push_back("placeContinueBodies"); }
  void clearWorld() override;
  void markNextObstacle() override;
  void holdBall() override { verbs.push_back("holdBall"); }

  // CollisionView
  bool offerContinue() override;
  // Stores a copy, so later changes to the run's stats do not alter what was handed off. The tests
  // use the size of the list as the number of hand-offs.
  void handOff(const game::GameStats& stats, std::uint64_t) override { handedOff.push_back(stats); }

 private:
  Fixture& f_;
};

struct Fixture {
  Fixture() {
    // The launch speeds live outside the fixture, so they are reset here and again in the
    // destructor. Neither an earlier test's values nor this one's can then leak into another.
    game::resetLaunchSpeeds();
    // Queued draws are used in order and clamped to the range asked for: a queued 12 for 1 to 10
    // gives 10. With the queue empty the low end is returned, so runs repeat exactly. The lambdas
    // capture this, which means a fixture must stay where it was built.
    context.inRange = [this](std::int64_t lo, std::int64_t hi) {
      if (!draws.empty()) {
        const std::int64_t d = draws.front();
        draws.pop_front();
        return std::clamp(d, lo, hi);
      }
      return lo;
    };
    context.unit = [] { return 0.5; };
    context.after = [this](double ms, std::function<void()> fn) {
      return timers.add(ms, 1, std::move(fn));
    };
    context.repeat = [this](double ms, int times, std::function<void()> fn) {
      return timers.add(ms, times, std::move(fn));
    };
    context.cancel = [this](eng::TimerId id) { timers.cancel(id); };
    context.pauseTimer = [this](eng::TimerId id) { timers.pause(id); };
    context.resumeTimer = [this](eng::TimerId id) { timers.resume(id); };
  }
  ~Fixture() { game::resetLaunchSpeeds(); }

  // A run start through the lifecycle, released as by its first kick.
  void startRun() {
    life.restartGame(run_test::RunFixture::inputs(hooks.gameData(), 9, 5, "Castle"));
    // Stands in for the first kick, after which the ball is no longer held.
    state.gameStatus.isStaticBall = false;
  }
  // The run stops as after a hit, then the offer's decision.
  void endRun() { collisions.stopGame(); }

  // Members are built in this order, and the rules take references to the ones above them. The
  // constructor body fills context after all of them exist, so none may draw a number or start a
  // timer while being constructed.
  game::RunState state;
  game::RunContext context;
  TimerQueue timers;
  std::deque<std::int64_t> draws;
  Hooks hooks{*this};
  View view{*this};
  QuietGuidance guidanceView;
  game::World world{state, context, hooks};
  game::RunLifecycle life{state, world, context, hooks};
  game::Spawner spawner{state, context, hooks, view};
  game::Collisions collisions{state, life, context, hooks, view};
  game::Guidance guidance{state, context, guidanceView};
  game::UltraMode ultra{state, context, hooks, world, spawner, view};
  game::ContinueOffer offer{state, context, hooks, view};
};

inline void Hooks::hideWelcomeGroup() {
  // The welcome group's hook is where guidance learns of a new run. It passes on the null that
  // gameData() gives when there is no record.
  f_.guidance.onRunStart(gameData());
}
inline void Hooks::exitUltraMode() {
  // Recorded before the call goes on, so the name stands ahead of anything that ultra mode's own
  // exit records.
  calls.push_back("exitUltraMode");
  f_.ultra.exitUltraMode();
}
inline void Hooks::enterUltraMode() {
  f_.ultra.enterUltraMode();
}
inline void Hooks::pauseUltraTimer() {
  f_.ultra.pauseExitTimer();
}
inline void Hooks::resumeUltraTimer() {
  f_.ultra.resumeExitTimer();
}
inline void Hooks::stopElements() {
  calls.push_back("stopElements");
  // Without this the exit timer would run on after a stop and could end ultra mode while the offer
  // is still open.
  f_.ultra.cancelExitTimer();
}
inline void Hooks::hideContinueDialog() {
  f_.view.hideContinueDialog();
}
inline void Hooks::putObstaclesAway() {
  f_.spawner.putObstaclesAway();
}
inline void Hooks::putPickupsAway() {
  f_.spawner.putPickupsAway();
}

inline void View::showLook(const game::UltraLook& look) {
  looks.push_back(look);
  // Takes the virtual clock's time, which inside a timer callback is that timer's due time.
  lookTimes.push_back(f_.timers.now);
}
inline bool View::ultraEndEndsRun() {
  return f_.guidance.ultraEndEndsRun();
}
inline void View::stopGame() {
  f_.collisions.stopGame();
}
inline void View::hideContinueDialog() {
  // Closing the dialog also drops the offer. A close that comes through Hooks::hideContinueDialog
  // ends here too, so the flag and the offer change together.
  dialogShown = false;
  f_.offer.drop();
}
inline void View::goToGameOver() {
  // Passes control back to the collisions, whose hand-off ends up in handedOff.
  f_.collisions.goToGameOver();
}
inline void View::clearWorld() {
  verbs.push_back("clearWorld");
  f_.spawner.putPickupsAway();
  f_.spawner.putObstaclesAway();
}
inline void View::markNextObstacle() {
  f_.spawner.getNextObstecalePos(1, 1);
}
inline bool View::offerContinue() {
  // Collisions asks the view, and the view asks the offer. True holds the hand-off back until the
  // player answers or the countdown ends; false lets it follow at once.
  return f_.offer.decide();
}

}  // namespace ultra_test
