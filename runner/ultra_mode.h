// Ultra mode: the six seconds a full spree earns. Entering it darkens the world behind the hero,
// lights the glow under him, swaps the ball for the booster's ultra ball, moves the field on and
// makes every obstacle harmless; leaving it undoes that, and the player's very first run ends
// there. Plain rules over the run state and the spawner's pools; the scene draws the look.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/anim/timers.h"
#include "runner/game_config.h"
#include "runner/run_context.h"
#include "runner/run_state.h"
#include "runner/spawner.h"
#include "runner/world.h"

namespace game {

// What ultra mode shows over the world, as the scene draws it.
struct UltraLook {
  bool darkShown = false;  // the black layer behind the hero
  double darkAlpha = 0;
  bool glowShown = false;  // the glow under the hero
  double glowAlpha = 0;
  bool fullSpree = false;  // the scoreboard's full spree bar
  bool invert = false;     // the ultra ball's colour-invert filter (the last second's flicker)
};

// What ultra mode asks of the scene. Every call does nothing by default.
class UltraView {
 public:
  virtual ~UltraView() = default;
  // The look changed.
  virtual void showLook(const UltraLook& look) { (void)look; }
  // The booster effects at the ball and shown, the ball's picture hidden.
  virtual void showEffects() {}
  // The booster effects hidden with every emitter stopped, the ball's picture shown again.
  virtual void hideEffects() {}
  // The booster's emitters that run through the whole mode start.
  virtual void startEmitters() {}
  // The praise words' voice alone (the actor waits its own 500 ms).
  virtual void praiseVoice() {}
  // The fire sound, then the held combo and crowd sounds.
  virtual void startUltraSounds() {}
  // The combo and crowd sounds play out, no longer held.
  virtual void forgetUltraSounds() {}
  // All eight spree units cleared.
  virtual void clearSpree() {}
  // The pools' slots changed (sensors, ultra coins): the bodies follow.
  virtual void poolsChanged() {}
  // The first run's end: true when the run in play is the player's very first.
  virtual bool ultraEndEndsRun() { return false; }
  // The end of the run, without a finish reason.
  virtual void stopGame() {}
};

class UltraMode {
 public:
  UltraMode(RunState& state, const RunContext& context, RunHooks& hooks, World& world,
            Spawner& spawner, UltraView& view);

  // The kick that lights the eighth spree unit. Does nothing while ultra mode is on already.
  void enterUltraMode();
  // The exit timer, every run start and every accepted continue.
  void exitUltraMode();

  // The pause and resume of the game: the exit timer alone follows them.
  void pauseExitTimer();
  void resumeExitTimer();
  // The stop of a run: the exit timer is dropped; the look stays until the next exit.
  void cancelExitTimer();

  // The hero step's hue turn for the booster `rgbGlow` during ultra mode: the next angle in
  // degrees (10 more each frame, wrapping at 360), or none.
  std::optional<double> hueTurn(const std::string& boosterId);

  const UltraLook& look() const { return look_; }
  // The exit timer's handle, 0 when none is pending.
  eng::TimerId exitTimer() const { return exitTimer_; }

 private:
  // fn run only while the ultra mode entered last is the one it was made in.
  std::function<void()> thisEntry(std::function<void()> fn);
  void startTimers();

  RunState& state_;
  const RunContext& context_;
  RunHooks& hooks_;
  World& world_;
  Spawner& spawner_;
  UltraView& view_;
  UltraLook look_;
  eng::TimerId exitTimer_ = 0;
  std::uint64_t entry_ = 0;
};

}  // namespace game
