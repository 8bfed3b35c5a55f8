// What a run gains: coins, the letters and the fireball picked up, goals scored, and the
// challenges and achievements a run reports to the registry, with the challenge prizes paid into
// the run's coins. Plain rules over the run state and the spawner's pools; the scene draws.
#pragma once

#include <string>

#include "runner/run_audio.h"
#include "runner/run_context.h"
#include "runner/run_state.h"
#include "runner/spawner.h"

namespace game {

// What the pick-up rules ask of the scene. Every call does nothing by default.
class PickupView {
 public:
  virtual ~PickupView() = default;
  // Completes the challenge when the registry allows it: its coins (0 for none), or -1 when it
  // did not complete.
  virtual int unlockChallenge(const std::string& name) {
    (void)name;
    return -1;
  }
  // The challenge banner with the challenge's translated text, and its hiding.
  virtual void showChallengeBanner(const std::string& name) { (void)name; }
  virtual void hideChallengeBanner() {}
  virtual void playSound(RunSound sound) { (void)sound; }
  // The pick-up figure plays `collect`.
  virtual void collectFigure(int slot) { (void)slot; }
  virtual void showFirePad() {}
  // The HUD letter ('Z', 'U', 'N', 'O') in full colour.
  virtual void colourLetter(char letter) { (void)letter; }
  // The goal figure plays `goal`.
  virtual void goalFigure() {}
  // "scoredGoal" with its prize category.
  virtual void logScoredGoal() {}
  // The big coin burst at the ball.
  virtual void goalBurst() {}
  // The ball and the booster effects in the ball's column, moving up slowly without gravity
  // (falling false), or falling again (true).
  virtual void goalBall(bool falling) { (void)falling; }
};

class Pickups {
 public:
  Pickups(RunState& state, const RunContext& context, RunHooks& hooks, PickupView& view,
          Spawner& spawner);

  // A pick-up met the ball (from a 0 ms timer).
  void handleCoin(int slot);
  // 500 ms after the pick-up: not alive, out of sight.
  void removeCoin(int slot);
  // The ball in the net (from a 0 ms timer).
  void handleGoal();
  // Completes and pays a challenge when the registry allows it.
  void reportChallenge(const std::string& name);
  // The distance challenges and achievements of a new meter count.
  void distanceRewards(int meters);

 private:
  // The coin counter now and 4000 ms later, while the run goes on.
  void refreshCoinsTwice();

  RunState& state_;
  const RunContext& context_;
  RunHooks& hooks_;
  PickupView& view_;
  Spawner& spawner_;
  // A new banner re-arms the hiding: only the latest banner's timer hides it.
  int bannerShown_ = 0;
};

}  // namespace game
