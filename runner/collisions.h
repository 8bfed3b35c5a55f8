// What a contact between two of the runner's bodies means, the ball leaving the screen, and the
// end of a run: the finish reason, the delayed stop, the stop itself and the hand-off of the
// run record to the game-over overlay. Plain rules over the run state; the scene draws.
#pragma once

#include <string>

#include "runner/run_audio.h"
#include "runner/run_context.h"
#include "runner/run_lifecycle.h"
#include "runner/run_state.h"

namespace game {

// One body of a contact as the rules see it: its name, whether it is the ball or the jump leg,
// and its pool slot (obstacle 1 to 9 or pick-up 1 to 15; 0 for the other bodies).
struct ContactSide {
  std::string name;
  bool isBall = false;
  bool isJumpLeg = false;
  int slot = 0;
};

struct Contact {
  bool began = true;
  ContactSide a, b;
  // The ball's vertical velocity at the contact, units per second (y grows downwards).
  double ballVy = 0;
};

// The finish reasons of the run record.
inline constexpr char REASON_OUT_OF_SCREEN[] = "ball out of screen";
inline constexpr char REASON_CONE[] = "fallByCone";
inline constexpr char REASON_BARREL[] = "fallByCan";
inline constexpr char REASON_BOT[] = "fallByBot";
inline constexpr char REASON_SMALL_KID[] = "hitSmallKid";
inline constexpr char REASON_TWO_KIDS[] = "hitTwoKids";
inline constexpr char REASON_REFEREE[] = "catchedBYVelka";

// True when this run's and the two previous runs' meters each reach `least`.
bool threeRunsReach(double meters, double prev1, double prev2, double least);

// What the collision rules ask of the scene. Every call does nothing by default.
class CollisionView {
 public:
  virtual ~CollisionView() = default;
  // Rule `leg`: the kick contact's gate (it times the kick itself).
  virtual void legContact(bool isJumpLeg) { (void)isJumpLeg; }
  // The deferred pick-up and goal, run from 0 ms timers.
  virtual void handleCoin(int slot) { (void)slot; }
  virtual void handleGoal() {}
  // The ground bounce's look: the ball kept awake, the spree units cleared, "x1", the coach's
  // bubble `floor`.
  virtual void groundBounceLook() {}
  virtual void playSound(RunSound sound) { (void)sound; }
  // The ball hits the ground falling at ballVy (units per second).
  virtual void playGroundHit(double ballVy) { (void)ballVy; }
  // The equipped skin's fall voice.
  virtual void playFallVoice() {}
  // A run ended on the cone, the barrel or the flying obstacle: guidance may arm the jump-over
  // lesson again for a player who has hardly jumped.
  virtual void jumpOverHelp() {}
  virtual void hideArrow() {}
  // Hero rig verbs, the referee's catch.
  virtual void heroFall() {}
  virtual void heroGameOver() {}
  virtual void heroCaught() {}
  virtual void refereeCatch() {}
  // An obstacle slot hit by the fireball shot: the obstacle step retires it.
  virtual void markDead(int slot) { (void)slot; }
  // The fireball shot ends at the right edge: the ball falls back into its column from above,
  // the booster effects hidden and stopped, the ball's picture shown again.
  virtual void endShot() {}
  // The continue offer's decision after a stop: true when an offer now waits for the player.
  virtual bool offerContinue() { return false; }
  // The continue dialog hidden and its countdown stopped.
  virtual void hideContinueDialog() {}
  // "game" is the current scene.
  virtual bool isGameCurrent() { return true; }
  virtual void hideScoreboard() {}
  // The run record to the game-over overlay (or, without one, to the log); `run` is the run
  // segment number.
  virtual void handOff(const GameStats& stats, std::uint64_t run) { (void)stats, (void)run; }
};

class Collisions {
 public:
  Collisions(RunState& state, RunLifecycle& lifecycle, const RunContext& context, RunHooks& hooks,
             CollisionView& view);

  // The contact handler: beginnings only, none while a lesson panel waits; the first rule whose
  // name either body carries decides.
  void onCollision(const Contact& contact);
  // Every frame while the ball moves: the ground flag, the left edge, the shot's right edge.
  void checkCollisions(double ballX);
  // The end of a run: the stop, then the continue decision (no offer: the hand-off at once).
  void stopGame();
  // The hand-off: streaks, goal streak, marathon, then the record to the overlay.
  void goToGameOver();

 private:
  // The stop after ms, unless a later run has begun by then.
  void stopAfter(double ms);
  void obstacleContact(const Contact& c, const ContactSide& obstacle, const char* reason,
                       RunSound sound);
  void kidContact(const Contact& c, const ContactSide& kid);

  RunState& state_;
  RunLifecycle& lifecycle_;
  const RunContext& context_;
  RunHooks& hooks_;
  CollisionView& view_;
};

}  // namespace game
