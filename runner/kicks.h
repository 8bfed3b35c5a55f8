// The player's hands on the run: the touch handler that turns fingers into swings and jumps,
// the hero step that moves the kick colliders with the hero's feet and head and the hero body
// through a jump, the kick contact's gate, and the kick itself: the ball's new velocity, the
// rating by the ball's height, the speed change, the points through the multiplier and the
// spree towards ultra mode. Plain numbers and calls out; the scene draws.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "engine/display/affine.h"
#include "engine/display/touch_event.h"
#include "runner/run_audio.h"
#include "runner/run_context.h"
#include "runner/run_state.h"

namespace game {

// How a kick is rated. Air kicks (headers and flips) take none of the four ground ratings.
enum class KickRating { Air, Perfect, Good, Early, Late };

// The rating of a ground kick meeting the ball at this y (r = y - 170): perfect 30..70, good
// 10..30 and 70..90, early below 10, late above 90.
KickRating rateGroundKick(double ballY);
// Points of a rating before the multiplier: perfect 50, good 20, the others 1.
int kickPoints(KickRating rating);
// Speed change of a rating given inc (1 - speed/MAX_SPEED) and dec (speed/MAX_SPEED).
double kickSpeedChange(KickRating rating, double inc, double dec);
// The achievement a run of this many perfect kicks in a row marks, or empty.
std::string perfectRunAchivment(int consecutivePerfects);
// The blue of spree unit tint for the spree count n (1 in the first cycle of eight, then 0.7,
// 0.4, 0.1 and 0).
double spreeTintBlue(int n);
// Which side rings show for an `abVersion` (left, right).
std::pair<bool, bool> ringSides(int abVersion, bool isLeftLeg, int bounces);
// The anti-tunnel rule: a collider moving from oldY to newY (up more than 13 units) past the
// ball's centre is put on the ball.
double antiTunnel(double oldY, double newY, double ballY);

// A colour of the timing rings, each component 0..1.
struct RingColor {
  double r = 0, g = 0, b = 0;
};

// What the kicks ask of the scene beyond the shared run hooks: the hero rig, the ball body, the
// touch pads, hands and rings, and the feedback the HUD draws. Every call does nothing by
// default.
class KickView {
 public:
  virtual ~KickView() = default;

  // The frame clock in ms.
  virtual double now() { return 0; }

  // ---- The hero rig ----
  virtual void startKick(bool isLeft) { (void)isLeft; }
  virtual void setKickAngle(double angle, bool isLeft) {
    (void)angle;
    (void)isLeft;
  }
  virtual void cancelKick() {}
  // Plain jump and flip; each gives the jump's length in ms.
  virtual double jump() { return 0; }
  virtual double saltaJump() { return 0; }
  virtual void walk() {}
  // The rig's head and shoes in its own coordinates; empty before the rig's first draw.
  virtual std::optional<eng::Point> head() { return std::nullopt; }
  virtual std::optional<eng::Point> backShoe() { return std::nullopt; }
  virtual std::optional<eng::Point> frontShoe() { return std::nullopt; }

  // ---- The ball ----
  virtual double ballVelocityY() { return 0; }
  virtual void setBallVelocity(double vx, double vy) {
    (void)vx;
    (void)vy;
  }
  // Degrees per second.
  virtual void setBallSpin(double spin) { (void)spin; }
  // The picture of the equipped ball and the booster group follow the ball.
  virtual void followBall() {}
  // The held ball is let go: gravity, the referee and coach walking, the pause button, the
  // kick-to-start hint away, the ball-over marker stopped.
  virtual void releaseWorld() {}
  // The low-ball warning band cleared.
  virtual void clearBand() {}
  // The kick collider stops the ball (false) or lets it through (true).
  virtual void setKickSensor(bool sensor) { (void)sensor; }
  // The fireball shot's look: the arrow hidden, the booster effects at the ball, the ball's
  // picture hidden.
  virtual void fireShot() {}

  // ---- Pads, hands, rings ----
  virtual bool isFirePadShown() { return false; }
  // Strictly inside the fire pad's bounds.
  virtual bool isInsideFirePad(double x, double y) {
    (void)x;
    (void)y;
    return false;
  }
  virtual void hideFirePad() {}
  // Both guiding hands paused and hidden.
  virtual void hideHands() {}
  // Both touch pads at full alpha, white, unfiltered.
  virtual void plainPads() {}
  // The side the guiding hand shows in the first run's first ground kicks (true for the left);
  // empty when no hand guides.
  virtual std::optional<bool> guidedSide() { return std::nullopt; }
  virtual void sideRings(const RingColor& color, double ringScale, double alpha, double circleScale,
                         bool left, bool right) {
    (void)color, (void)ringScale, (void)alpha, (void)circleScale, (void)left, (void)right;
  }
  virtual void middleRing(double y, const RingColor& color, double scale, double alpha) {
    (void)y, (void)color, (void)scale, (void)alpha;
  }
  virtual void hideMiddleRing() {}
  // The middle ring helps this run's timing on a ball falling at ballVy (units per second).
  virtual bool middleRingDue(double ballVy) {
    (void)ballVy;
    return false;
  }

  // ---- Guidance ----
  // The moving ball at (BALL_X, ballY) may freeze for a guided kick; true when it froze, and
  // the rest of the hero step waits for the next frame.
  virtual bool freezeBall(double ballY, double ballVy) {
    (void)ballY, (void)ballVy;
    return false;
  }
  // After a kick's points: the guided runs' log, the first run's points reset and the next
  // hand.
  virtual void afterKick(bool ground, bool leftLeg) { (void)ground, (void)leftLeg; }

  // ---- Feedback ----
  virtual void playSound(RunSound sound) { (void)sound; }
  // Spree unit n (1 to 8) lit outside ultra mode.
  virtual void playMultiplier(int unit) { (void)unit; }
  virtual void playJumpSound() {}
  // The ultra kick sound and the per-kick emitters.
  virtual void ultraKick() {}
  // "perfect" or "bad" burst at the ball.
  virtual void kickBurst(bool perfect, double x, double y) { (void)perfect, (void)x, (void)y; }
  virtual void bubbleGood() {}
  virtual void bubbleBad() {}
  virtual void showReward() {}
  // The floating "+" texts at (x, y) in the rating's colour and the next-multiplier text,
  // which grows with them after a perfect kick.
  virtual void floatingPoints(const std::string& text, KickRating rating, double x, double y,
                              const std::string& nextMultiplier) {
    (void)text, (void)rating, (void)x, (void)y, (void)nextMultiplier;
  }
  virtual void showScore(double score) { (void)score; }
  virtual void showMultiplier(const std::string& text) { (void)text; }
  // Spree unit i (1 to 8) shown with this blue; 0 hides all eight.
  virtual void spreeUnit(int i, double blue) { (void)i, (void)blue; }
  // The good-kick burst at spree unit i.
  virtual void spreeBurst(int i) { (void)i; }
  // An early kick may open the timing tip instead; true when it did.
  virtual bool openTimingTip() { return false; }
};

// The hero body `monster`: the jump's upward push, the swing flag and its y.
struct HeroBody {
  static constexpr double kGravity = -6;
  static constexpr double kRestY = 234;
  double accel = 0;
  int kickTimer = 0;
  double y = kRestY;
};

// The two kick colliders' places; parked off screen while unused.
struct KickColliders {
  static constexpr double kParkedKickX = -400;
  static constexpr double kParkedLeg = -500;
  double kickX = kParkedKickX, kickY = 0;
  double legX = kParkedLeg, legY = kParkedLeg;
  bool kickParked() const { return kickX == kParkedKickX; }
  void parkKick() { kickX = kParkedKickX; }
  void parkLeg() { legX = legY = kParkedLeg; }
};

// The skills a run's kicks read: power for the left leg, skill for the right.
struct KickSkills {
  int power = 0;
  int skill = 0;
};

class Kicks {
 public:
  Kicks(RunState& state, const RunContext& context, RunHooks& hooks, KickView& view);

  // A run start or continue: the swing and the jump stop, the colliders park, the body stands.
  void startRun(const KickSkills& skills);

  // Every touch of the run.
  void touched(const eng::TouchEvent& e);
  // Two fingers down at this time (ms).
  void jump(double time);
  // The hero step, first in every frame of the run loop.
  void heroStep();
  // A kick contact began (rule `leg` of the contact dispatch); isJumpLeg for the jump leg. A
  // kick that follows runs from a one-shot timer of 0 ms.
  void legContact(bool isJumpLeg);
  // One kick.
  void kickBall();
  // Lights spree unit n, or clears all eight for 0.
  void updateScoreboard(int n);
  // A pause: fingers forgotten and the swing ended.
  void endSwing();

  const HeroBody& body() const { return body_; }
  HeroBody& body() { return body_; }
  const KickColliders& colliders() const { return colliders_; }
  KickColliders& colliders() { return colliders_; }
  double shotPower() const { return shotPower_; }

 private:
  bool isFirstRun();
  void kickTouch(const eng::TouchEvent& e);
  void timingRings();
  void airColliders();
  void swingStep();
  void rateAndScore(KickRating rating, bool ground);

  RunState& state_;
  const RunContext& context_;
  RunHooks& hooks_;
  KickView& view_;
  HeroBody body_;
  KickColliders colliders_;
  KickSkills skills_;
  double shotPower_ = 0;
};

}  // namespace game
