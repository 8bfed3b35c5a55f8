// What the runner's rules need from outside the run state: the screen, random draws, one-shot
// timers, and the hooks through which they ask the scene (and the steps of the other runner
// files) to act. Tests give their own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/timers.h"

namespace game {

// Uniform whole number from lo to hi, both included.
using RangeDraw = std::function<std::int64_t(std::int64_t lo, std::int64_t hi)>;
// A one-shot timer of `ms` milliseconds on the frame clock; gives its handle.
using OneShot = std::function<eng::TimerId(double ms, std::function<void()> fn)>;
// A timer of `ms` milliseconds repeated `times` times.
using Repeating = std::function<eng::TimerId(double ms, int times, std::function<void()> fn)>;
// A uniform real in [0, 1).
using UnitDraw = std::function<double()>;
// Cancels, pauses or resumes a pending timer by its handle; a handle of 0 or of an ended timer
// is ignored.
using TimerControl = std::function<void(eng::TimerId id)>;

struct RunContext {
  // The actual screen's width in content units, and the letterbox margin: half of (that width
  // less 480). The actual screen's left edge is at minus the margin.
  double screenWidth = 480;
  double margin = 0;
  RangeDraw inRange;
  UnitDraw unit;
  OneShot after;
  Repeating repeat;
  TimerControl cancel;
  TimerControl pauseTimer;
  TimerControl resumeTimer;
};

// The steps a run asks of the scene and of the other runner files, at their places in the run
// start, the pause, the frame loop and the stop. Every hook does nothing by default; the scene
// overrides what it draws, and each later runner file plugs its own steps in here.
class RunHooks {
 public:
  virtual ~RunHooks() = default;

  // ---- The scene's show ----
  // Phase "will": the equipped skin's jump and fall voices; the equipped booster's effects.
  virtual void loadSkinVoices() {}
  virtual void setUpBooster() {}
  // Phase "did": the other runner files' per-show values start fresh; the starter voice.
  virtual void resetRunFunctions() {}
  virtual void playStarterVoice() {}

  // ---- The run start, in its order ----
  virtual void hideWelcomeGroup() {}
  virtual void showWelcomeDialog() {}
  virtual void hideContinueDialog() {}
  virtual void greyLetters() {}
  virtual void hideFirePad() {}
  virtual void hideFloatingScores() {}
  // forceSwap: the ball-over marker shows.
  virtual void showBallOverMarker() {}
  virtual void showCollectCardsNotice() {}
  // Hides the arrow, the mute buttons, the tip panel, the warning band, the full spree bar and
  // the timing rings; the kick collider solid, the ball kept awake.
  virtual void hideRunStartHud() {}
  // The equipped ball's picture (the plain ball for "NormalBall" or an unknown ball).
  virtual void setBallPicture() {}
  virtual void hidePauseScreen() {}
  virtual void showScoreboard() {}
  virtual void startPhysics() {}
  // Puts the ball, the hero body, the referee body, his figure, the coach and the bubble at
  // their run-start places, and switches the kick collider and jump leg off.
  virtual void placeRunStartBodies() {}
  virtual void putPickupsAway() {}
  virtual void putObstaclesAway() {}
  // Spawn marks for the run start (the first run draws the obstacle closer).
  virtual void setRunStartSpawnMarks(bool firstRun) { (void)firstRun; }
  virtual void showScore() {}
  virtual void startGameTracking() {}
  // Both hands hidden, both pads shown white; forceSwap: the left hand taps the left pad.
  virtual void resetHandsAndPads(bool forceSwap) { (void)forceSwap; }
  // The HUD of a held run: spree cleared, "x1", pause button hidden, coins, kick-to-start, the
  // referee and coach shown, the ball held at kick height.
  virtual void showHeldRun() {}
  virtual void pickMusic() {}
  // The hero re-skinned, started and standing; the referee, the coach and the bubble started.
  virtual void startActors() {}
  virtual void exitUltraMode() {}
  // The coin counter: the record's coins with the run's part ("250   +12").
  virtual void setCoinsCount() {}
  // The coin counter with the record's coins alone, once the run's coins are banked.
  virtual void showRecordCoins() {}
  virtual void registerUpdate() {}
  virtual void unregisterUpdate() {}

  // ---- Pause and resume ----
  // The resume countdown of the praise words; gives its length in seconds.
  virtual double playResumeCountdown() { return 0; }
  virtual void showPauseScreen(bool isMute) { (void)isMute; }
  // The pause screen, the pause button and the mute buttons hidden for the countdown.
  virtual void hidePauseControls() {}
  virtual void showPauseButton() {}
  // Physics, the hero, the referee and the coach.
  virtual void pauseWorld() {}
  virtual void resumeWorld() {}
  virtual void pauseMusic() {}
  virtual void resumeMusic() {}
  // Fingers forgotten and a swing in progress ended.
  virtual void endSwing() {}
  virtual void pauseUltraTimer() {}
  virtual void resumeUltraTimer() {}
  virtual void pauseUltraSounds() {}

  // ---- The stop of a run ----
  // Physics, actors, music, hands, arrow, pause button, ultra timer, obstacle actors.
  virtual void stopElements() {}

  // ---- The frame loop ----
  virtual void heroStep() {}
  virtual void obstacleStep() {}
  virtual void pickupStep() {}
  virtual void ballOutTest() {}
  // The alive kids' figures to their x, playing `fail`.
  virtual void kidsFail() {}

  // ---- What the rules read of the scene ----
  // The ball's place (content units); the frame loop's drift moves it through setBallX.
  virtual double ballX() { return 180; }
  virtual double ballY() { return 240; }
  virtual void setBallX(double x) { (void)x; }
  // Sends an analytics event without parameters.
  virtual void logEvent(const std::string& name) { (void)name; }
  // Sounds are off (the hub's switch).
  virtual bool isMute() { return false; }
  // A dimmed panel (the tip panel, the continue dialog) covers the screen: it takes every touch,
  // the thumbs of the screen-wide handler too.
  virtual bool isScreenDimmed() { return false; }

  // ---- The world's calls out ----
  virtual void setWalkSpeed(double speed) { (void)speed; }
  virtual void distanceRewards(int meters) { (void)meters; }
  virtual void spawnStep(double x) { (void)x; }
  virtual void refereeWalk() {}
  virtual void refereeChase() {}
  virtual void reportChallenge(const std::string& name) { (void)name; }
  // Marks an achievement unlocked in the registry, without posting it.
  virtual void achivmentAlert(const std::string& name) { (void)name; }
  virtual void enterUltraMode() {}
  // The hub's game record at the moment of use; null when none is loaded.
  virtual nlohmann::json* gameData() { return nullptr; }
};

}  // namespace game
