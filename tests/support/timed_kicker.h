// A player who times each kick by the falling ball: from its height in two frames it foresees
// when the ball will fall through the middle of the perfect band (y 220) and touches a pad a set
// time before that, early or late by the offset asked for. The held ball gets its tap at once.
// It sees only the ball's place; what each kick was rated is read from the run record.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/display/display_object.h"
#include "engine/input/script.h"
#include "runner/game.h"
#include "runner/run_state.h"

namespace testing_support {

// A well-timed touch comes this many frames before the ball reaches y 220: the swing's shoe
// meets it there on its fourth frame.
inline constexpr double kOnTimeLeadFrames = 4;

// `Unrated`: a ground kick that took no rating (the timing tip took it over).
// The ball as the player sees it: the plain ball, the equipped ball's picture in its place, or
// in ultra mode the burning ball of the booster effects.
inline eng::DisplayObjectPtr shownBall(const eng::ScriptDriver& driver) {
  for (const char* name : {"ballon", "gameBallPicture", "fire"}) {
    if (eng::DisplayObjectPtr ball = driver.find(name)) return ball;
  }
  return nullptr;
}

enum class Rated { None, Perfect, Good, Early, Late, Unrated };

struct TimedKicker {
  // The next touch's side and its offset from the well-timed moment in ms (below 0: early).
  bool leftLeg = false;
  double offsetMs = 0;
  // Balls that did not rise over y 170 are kicked on time, whatever the offset.
  bool lowBallsOnTime = true;

  // The last touch and the kick it brought.
  bool tapped = false;
  int taps = 0;
  // The ball stood held before this frame: its kick starts the world and is always perfect.
  bool held = false;
  // The top of the ball's last rise.
  double peakY = 0;

  // Frames until the ball, now at y with `dy` a frame, falls through y 220 (the physics world
  // adds 588/900 units a frame to the fall each frame); nothing when it does not in 2 seconds.
  static std::optional<double> framesTo220(double y, double dy) {
    constexpr double kGravity = 588.0 / 900.0;
    double v = dy, at = y;
    for (int n = 1; n <= 60; ++n) {
      v += kGravity;
      const double next = at + v;
      if (at < 220 && next >= 220) return n - 1 + (220 - at) / (next - at);
      at = next;
    }
    return std::nullopt;
  }

  // Called before each frame of the run; queues the touch when it is due.
  void beforeFrame(eng::ScriptDriver& driver, const game::RunState& state) {
    const eng::DisplayObjectPtr ball = shownBall(driver);
    if (!ball) return;
    ++frame_;
    const double y = ball->y();
    const double dy = y - lastY_;
    // Frames until the ball falls through y 220: foreseen before it does, counted after.
    if (dy > 0 && lastY_ < 220 && y >= 220) crossed_ = frame_ - (y - 220) / dy;
    lastY_ = y;
    const game::GameStatus& s = state.gameStatus;
    held = s.isStaticBall;
    if (!s.isGameActive || s.isGamePaused) return;
    if (s.isStaticBall) {
      // The held ball (the run's start): a touch every 20 frames until it flies.
      if (heldFrames_++ % 20 == 10) touch(driver);
      return;
    }
    heldFrames_ = 0;
    // A rising ball opens the next fall's touch.
    if (dy < 0) {
      if (!rising_) peakY = y;
      rising_ = true;
      peakY = std::min(peakY, y);
      tapped = false;
      crossed_.reset();
      return;
    }
    rising_ = false;
    if (tapped || dy <= 0) return;
    std::optional<double> ahead = framesTo220(y, dy);
    if (!ahead && crossed_) ahead = crossed_.value() - frame_;
    // A ball bouncing lower than y 220 gets its touch as soon as it falls.
    if (!ahead && peakY < 220) return;
    if (!ahead) ahead = -100;
    // The touch lands at the next frame's start.
    const double due = kOnTimeLeadFrames + (lowBall() ? 0 : -offsetMs / (1000.0 / 30)) - 1;
    if (*ahead <= due) {
      touch(driver);
      tapped = true;
    }
  }

  // The fall under way comes from a ball that did not rise above y 170 (after a late kick or a
  // bounce): it is kicked on time, whatever the offset.
  bool lowBall() const { return lowBallsOnTime && peakY > 170; }

  // What the run record shows for the kick made in the last frame, if any.
  Rated afterFrame(const game::GameStats& stats) {
    Rated r = Rated::None;
    if (stats.bounces < last_.bounces) last_ = game::GameStats{};  // a new run's record
    if (stats.bouncesPerfect > last_.bouncesPerfect) r = Rated::Perfect;
    else if (stats.bouncesGood > last_.bouncesGood) r = Rated::Good;
    else if (stats.bouncesEarly > last_.bouncesEarly) r = Rated::Early;
    else if (stats.bouncesLate > last_.bouncesLate) r = Rated::Late;
    else if (stats.bounces > last_.bounces) r = Rated::Unrated;
    last_ = stats;
    return r;
  }

 private:
  void touch(eng::ScriptDriver& driver) {
    driver.tap(leftLeg ? 120 : 360, 200);
    ++taps;
  }
  double lastY_ = 240;
  long frame_ = 0;
  bool rising_ = false;
  std::optional<double> crossed_;
  int heldFrames_ = 0;
  game::GameStats last_;
};

}  // namespace testing_support
