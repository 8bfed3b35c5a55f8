/*
 * Turns touches into swings and jumps, moves the two kick colliders frame by frame and resolves a
 * ball contact into velocity, speed change and points. A touch records its intent in RunState and
 * HeroBody, and heroStep carries it out, placing the colliders at the rig's shoes and head. A
 * contact enters at legContact, which schedules kickBall, which in turn passes the rating to
 * rateAndScore. startRun belongs before a run's first touch, since it supplies the skills and
 * clears the previous swing. Screen y grows downward, so a negative velocity or a shrinking y
 * means upward motion.
 */
#include "runner/kicks.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/util/json_util.h"
#include "engine/util/number_text.h"
#include "runner/game_config.h"
#include "runner/guidance.h"

namespace game {
namespace {

// A touch left of this x kicks with the left leg.
constexpr double kLeftHalf = 241;
// Two fingers within this many ms of the last kick touch make a plain jump, later a flip.
constexpr double kPlainJumpMs = 100;
// heroStep takes 1 off before moving the body, so the first frame rises 18 - 6 = 12 units, the
// next 11, down to 1: 78 units in all, from y 234 to a peak at 156.
constexpr double kJumpAccel = 19;
// The jump's landing comes this much before the jump animation ends.
constexpr double kLandingLeadMs = 300;
// A flip rises while its push is above this (accel + gravity > 0).
constexpr double kRisingAccel = 6;
// Offsets from the rig's images (the rig stands at y 272) to the colliders.
constexpr double kHeadOffset = 255, kSwingShoeOffset = 265, kJumpShoeOffset = 275;
constexpr double kFlipLegTop = 230, kFrontShoeX = 120;
// A swing moves 30 units a frame and ends past 330 (12 frames, 85 degrees).
constexpr double kSwingStep = 30, kSwingEnd = -330, kSwingStartY = 300;
// Upward moves of up to this many units a frame count as slow enough for ordinary contact;
// antiTunnel steps in only above it.
constexpr int kTunnelMove = 13;
constexpr double kTunnelReach = 20;
constexpr int kShakeFrames = 10;
// The ball's height for the rings: they peak as it passes y 170.
constexpr double kRingPeakY = 170;

}  // namespace

// The bounds are inclusive and the perfect band is tested first, so a shared edge goes to the
// better rating. Ball y 225 gives r 55, perfect; 255 gives 85, good; 265 gives 95, late, because
// the ball has already fallen too far; 175 gives 5, early.
KickRating rateGroundKick(double ballY) {
  const double r = ballY - 170;
  if (r >= PERFECT_POSITION - PERFECT_MARGIN && r <= PERFECT_POSITION + PERFECT_MARGIN)
    return KickRating::Perfect;
  const double goodLow = PERFECT_POSITION - PERFECT_MARGIN - GOOD_RANGE;
  const double goodHigh = PERFECT_POSITION + PERFECT_MARGIN + GOOD_RANGE;
  if (r >= goodLow && r <= goodHigh) return KickRating::Good;
  return r > goodHigh ? KickRating::Late : KickRating::Early;
}

int kickPoints(KickRating rating) {
  switch (rating) {
    case KickRating::Perfect:
      return 50;
    case KickRating::Good:
      return 20;
    default:
      return 1;
  }
}

// The steps scale with the current speed: at three quarters of MAX_SPEED, inc is 0.25 and dec
// 0.75, so a perfect kick adds 0.25, an early or late one takes 0.375 and an air kick 0.75.
// Perfect kicks thus gain less the faster the run is.
double kickSpeedChange(KickRating rating, double inc, double dec) {
  switch (rating) {
    case KickRating::Air:
      return -dec;
    case KickRating::Perfect:
      return inc;
    case KickRating::Good:
      return 0;
    default:
      return -dec / 2;
  }
}

// Tested from the longest run down, since a run of 20 also satisfies the lower limits. Lengths
// between limits return the last name reached, so 3 to 7 all give the same one.
std::string perfectRunAchivment(int consecutivePerfects) {
  if (consecutivePerfects >= 20) return "DribbleMaster";
  if (consecutivePerfects >= 8) return "BigDribbler";
  if (consecutivePerfects >= 3) return "Pellorir";
  return {};
}

double spreeTintBlue(int n) {
  // Counts 1 to 8 give 1, count 9 gives (10 - 3) / 10 = 0.7, and count 33 would give -0.2, which
  // the max holds at 0.
  return std::max(0.0, (10 - 3 * std::floor((n - 1) / 8.0)) / 10);
}

// Version 2 shows the side opposite the last leg used, and version 5 alternates with the bounce
// count: right after an odd one, left after an even one. Unlisted versions, including the 0 used
// without a record, show the right side only.
std::pair<bool, bool> ringSides(int abVersion, bool isLeftLeg, int bounces) {
  switch (abVersion) {
    case 1:
      return {true, true};
    case 2:
      return {!isLeftLeg, isLeftLeg};
    case 3:
      return {true, false};
    case 5:
      return bounces % 2 == 1 ? std::pair{false, true} : std::pair{true, false};
    default:
      return {false, true};
  }
}

double antiTunnel(double oldY, double newY, double ballY) {
  // Moving from 300 to 260 with the ball at 280 returns 280, so the collider meets the ball
  // instead of jumping over it. The reach below oldY also catches a ball just under the starting
  // place. Downward moves pass unchanged.
  if (oldY - newY > kTunnelMove && ballY >= newY && ballY <= oldY + kTunnelReach) return ballY;
  return newY;
}

// State, context, hooks and view are held by reference and must outlive this object; the timer
// callbacks also capture `this`.
Kicks::Kicks(RunState& state, const RunContext& context, RunHooks& hooks, KickView& view)
    : state_(state), context_(context), hooks_(hooks), view_(view) {}

void Kicks::startRun(const KickSkills& skills) {
  skills_ = skills;
  body_ = HeroBody{};
  // The body is placed lower at a run start; its first step puts it back on its rest line.
  colliders_.parkKick();
  colliders_.parkLeg();
  shotPower_ = 0;
}

bool Kicks::isFirstRun() {
  // Without a record the run is not treated as the first, so no guidance rule applies.
  const nlohmann::json* record = hooks_.gameData();
  return record && eng::readCount(*record, "gamesCount") == 0;
}

void Kicks::touched(const eng::TouchEvent& e) {
  GameStatus& s = state_.gameStatus;
  RunValues& ob = state_.ob;
  // The first run's opening kicks are the guidance's: touches wait while the ball moves.
  if (isFirstRun() && firstRunTouchWaits(s.isStaticBall, state_.gameStats.bounces)) return;
  if (s.isConfirmationRequired) return;
  // Lifted fingers are handled before the active and pause checks below, so one raised during a
  // pause does not linger and turn the next single touch into a jump.
  if (e.phase == eng::TouchPhase::Ended || e.phase == eng::TouchPhase::Cancelled) {
    ob.touchIDs.erase(e.id);
    return;
  }
  if (e.phase != eng::TouchPhase::Began) return;
  if (!s.isGameActive || s.isGamePaused || hooks_.isScreenDimmed()) return;
  ob.touchIDs.insert(e.id);
  if (ob.touchIDs.size() >= 2) {
    jump(e.time);
  } else {
    kickTouch(e);
  }
}

void Kicks::kickTouch(const eng::TouchEvent& e) {
  GameStatus& s = state_.gameStatus;
  if (view_.isFirePadShown() && view_.isInsideFirePad(e.x, e.y)) {
    s.isFireLeg = true;
    view_.hideFirePad();
  } else {
    s.isFireLeg = false;
  }
  // Time and leg are stored even when the kick is refused below, because jump measures the second
  // finger against this time. kickBall stamps it again at the contact.
  s.kickStart = e.time;
  s.isLeftLeg = e.x < kLeftHalf;

  if (!state_.ob.onGround || body_.kickTimer != 0 || s.preventKick) return;
  if (isFirstRun() && firstRunSideGuided(state_.gameStats.bounces)) {
    const std::optional<bool> side = view_.guidedSide();
    if (side && *side != s.isLeftLeg) return;
  }
  body_.kickTimer = 1;
  view_.startKick(s.isLeftLeg);
  view_.hideHands();
  view_.plainPads();
  // Both start equal; swingStep lowers lastY, and the difference between them is the swing's
  // progress.
  s.startY = e.yStart;
  s.lastY = e.yStart;
}

void Kicks::jump(double time) {
  GameStatus& s = state_.gameStatus;
  RunValues& ob = state_.ob;
  if (!ob.onGround || s.preventJump) return;
  body_.accel = kJumpAccel;
  view_.hideHands();
  if (s.preventKick) {
    view_.plainPads();
    s.preventKick = false;
  }
  double length = 0;
  // With the first finger at 1000 ms, a second at 1060 makes a plain jump and one at 1100 a flip,
  // as the limit itself is excluded.
  if (time - s.kickStart < kPlainJumpMs) {
    length = view_.jump();
    s.isSalta = false;
    view_.playJumpSound();
  } else {
    length = view_.saltaJump();
    s.isSalta = true;
    view_.playSound(RunSound::Flip);
  }
  ob.onGround = false;
  // The first of the two fingers has usually started a swing; the jump replaces it.
  body_.kickTimer = 0;
  if (context_.after) {
    // This timer, not the body's y, decides when the hero is on the ground again: a 1200 ms
    // animation lands after 900 ms.
    context_.after(std::max(0.0, length - kLandingLeadMs),
                   state_.segment.guard([this] { state_.ob.onGround = true; }));
  }
  if (const auto head = view_.head()) {
    colliders_.kickX = BALL_X;
    colliders_.kickY = head->y + kHeadOffset;
  }
  ++state_.gameStats.jumps;
  s.ignoreHeader = false;
  // Forgetting the fingers means the next jump needs two new touches.
  ob.touchIDs.clear();
}

void Kicks::endSwing() {
  state_.ob.touchIDs.clear();
  if (body_.kickTimer == 0) return;
  body_.kickTimer = 0;
  // Makes the next grounded heroStep park the colliders.
  state_.gameStatus.kickEnded = true;
  view_.cancelKick();
}

void Kicks::heroStep() {
  GameStatus& s = state_.gameStatus;
  RunValues& ob = state_.ob;
  view_.followBall();
  if (!s.isStaticBall) {
    // A guided freeze stops the world here; the hero's own steps wait for the next frame.
    if (view_.freezeBall(hooks_.ballY(), view_.ballVelocityY())) return;
    timingRings();
  }

  if (!ob.onGround) {
    airColliders();
  } else if (!ob.wasOnGround || s.kickEnded) {
    // Parking comes before swingStep, so a swing begun since the last frame finds the kick
    // collider parked and starts it from y 300.
    s.kickEnded = false;
    colliders_.parkKick();
    colliders_.parkLeg();
    if (state_.gameStats.bounces > 0 && s.speed > 0) view_.walk();
  }

  if (body_.kickTimer == 1) swingStep();

  // The jump's push fades by one a frame against a constant fall of 6.
  if (body_.accel > 0) body_.accel -= 1;
  // kGravity is negative, so this adds 6 and subtracts the push. At rest the body moves to 240 and
  // the next line returns it to 234 within the same frame.
  body_.y += -body_.accel - HeroBody::kGravity;
  if (body_.y >= HeroBody::kRestY + 1) body_.y = HeroBody::kRestY;
  ob.wasOnGround = ob.onGround;
}

void Kicks::timingRings() {
  const GameStatus& s = state_.gameStatus;
  const double ballVy = view_.ballVelocityY();
  if (ballVy < 0) {
    view_.hideMiddleRing();
    return;
  }
  const double ballY = hooks_.ballY();
  const double d = kRingPeakY - ballY;
  const double far = std::abs(d) / 75;
  // Green at y 170, yellow at 37.5 units away (far 0.5 gives 1, 1, 0) and red from 75 units on.
  const RingColor color{std::clamp(2 * far, 0.0, 1.0), std::clamp(2 * (1 - far), 0.0, 1.0), 0};
  // During a swing the side rings keep their last look; only the middle ring goes on following the
  // ball.
  if (body_.kickTimer == 0) {
    const nlohmann::json* record = hooks_.gameData();
    const int abVersion = record ? eng::readWholeCount(*record, "abVersion") : 0;
    const auto [left, right] = ringSides(abVersion, s.isLeftLeg, state_.gameStats.bounces);
    view_.sideRings(color, 0.17 + d / 300, 1 - d / 100, 0.83 - std::abs(d) / 100, left, right);
  }
  if (view_.middleRingDue(ballVy)) view_.middleRing(ballY, color, 0.1 + d / 800, 0.7);
}

void Kicks::airColliders() {
  const GameStatus& s = state_.gameStatus;
  // heroStep calls this before lowering the push, so a flip counts as rising while accel goes from
  // 19 to 7. In that time only the leg can hit; afterwards only the head can. A plain jump uses
  // both colliders.
  const bool risingFlip = s.isSalta && body_.accel > kRisingAccel;
  if (!risingFlip) {
    if (const auto head = view_.head()) {
      colliders_.kickX = BALL_X;
      colliders_.kickY = head->y + kHeadOffset;
    }
  } else {
    colliders_.parkKick();
    if (const auto shoe = view_.backShoe()) {
      // The min keeps the leg from going lower than y 230, however low the shoe hangs.
      const double newY = std::min(shoe->y + kJumpShoeOffset, kFlipLegTop);
      colliders_.legY = antiTunnel(colliders_.legY, newY, hooks_.ballY());
      colliders_.legX = BALL_X;
    }
  }
  if (s.isSalta && !risingFlip) {
    colliders_.parkLeg();
  } else if (!s.isSalta) {
    if (const auto shoe = view_.frontShoe()) {
      colliders_.legX = shoe->x + kFrontShoeX;
      colliders_.legY = shoe->y + kJumpShoeOffset;
    }
  }
}

void Kicks::swingStep() {
  GameStatus& s = state_.gameStatus;
  if (colliders_.kickParked()) {
    colliders_.kickX = BALL_X;
    colliders_.kickY = kSwingStartY;
  }
  if (state_.ob.onGround && !s.preventKick) s.lastY -= kSwingStep;
  // Each 30-unit step turns the leg 10 degrees, from -25 on the first frame. The eleventh step
  // lands exactly on -330, which the strict test below lets pass, so a twelfth reaches 85.
  view_.setKickAngle(-(s.lastY - s.startY) / 3 - 35, s.isLeftLeg);
  const auto shoe = s.isLeftLeg ? view_.backShoe() : view_.frontShoe();
  if (shoe) {
    const double newY = shoe->y + kSwingShoeOffset;
    colliders_.kickY = s.isGameActive ? antiTunnel(colliders_.kickY, newY, hooks_.ballY()) : newY;
  }
  if (s.lastY - s.startY < kSwingEnd) {
    body_.kickTimer = 0;
    s.kickEnded = true;
    view_.cancelKick();
  }
}

void Kicks::legContact(bool isJumpLeg) {
  const GameStatus& s = state_.gameStatus;
  auto kick = [this] {
    if (context_.after) context_.after(0, state_.segment.guard([this] { kickBall(); }));
  };
  if (state_.ob.onGround) {
    kick();
    return;
  }
  if (s.ignoreHeader) return;
  // Set before the checks below, so even a refused contact uses up the jump's one air contact;
  // jump clears it again.
  state_.gameStatus.ignoreHeader = true;
  const double colliderY = s.isSalta && isJumpLeg ? colliders_.legY : colliders_.kickY;
  const double power =
      std::min(0.8, body_.accel > kRisingAccel ? colliderY / 200 : colliders_.kickY / 300);
  // Power only gates the kick here: a collider above the screen's zero line makes it negative and
  // the contact is dropped. kickBall works out the final strength from the ball's height.
  if ((isJumpLeg && !s.isSalta) || power < 0) return;
  shotPower_ = power;
  kick();
}

void Kicks::kickBall() {
  GameStatus& s = state_.gameStatus;
  GameStats& stats = state_.gameStats;

  // 1. The collider lets the ball through until the next run start; the warning band clears.
  view_.setKickSensor(true);
  view_.clearBand();
  body_.kickTimer = 0;

  // 2. A held ball starts the world and changes no speed.
  double inc = 1 - s.speed / MAX_SPEED;
  double dec = s.speed / MAX_SPEED;
  if (s.isStaticBall) {
    inc = dec = 0;
    s.preventJump = false;
    if (state_.ob.onGround) view_.walk();
    view_.releaseWorld();
    s.isStaticBall = false;
  }

  // 3. Counters and spin of a ground kick; the strength of an air kick.
  const bool ground = state_.ob.onGround;
  const double ballY = hooks_.ballY();
  if (ground) {
    ++stats.bounces;
    ++(s.isLeftLeg ? stats.bouncesLeft : stats.bouncesRight);
    view_.setBallSpin(400 - static_cast<double>(context_.inRange(1, 800)));
    if (stats.bounces == 5) hooks_.reportChallenge("kick5time");
    // Counts leg changes in a row: left, right, left adds two, and repeating a leg returns it to
    // 0.
    stats.swapBounces = s.isLeftLeg != s.isPrevLeft ? stats.swapBounces + 1 : 0;
  } else {
    view_.setBallSpin(0);
    // A ball at y 90 gives 0.6 while the hero rises, so -300 upwards, but 0.3 and -150 while he
    // falls.
    shotPower_ = std::min(0.8, ballY / (body_.accel > kRisingAccel ? 150 : 300));
  }

  // 4. The ball's new velocity.
  if (!ground) {
    view_.setBallVelocity(0, -500 * shotPower_);
  } else if (s.isFireLeg) {
    view_.setBallVelocity(1000, 0);
    s.isUltraKick = true;
    s.isFireLeg = false;
    view_.fireShot();
  } else if (s.isLeftLeg) {
    view_.setBallVelocity(0, -380 - 10.0 * skills_.power);
  } else {
    // Skill softens the right leg's kick (3 gives -300), whereas power strengthens the left's (3
    // gives -410).
    view_.setBallVelocity(0, -330 + 10.0 * skills_.skill);
  }

  // 5. The rating and its speed change.
  s.kickEnded = true;
  const KickRating rating = ground ? rateGroundKick(ballY) : KickRating::Air;
  s.speed += kickSpeedChange(rating, inc, dec);
  if (rating == KickRating::Early && !isFirstRun() && state_.ob.score < 15) {
    const nlohmann::json* record = hooks_.gameData();
    // openTimingTip has an effect, so it must stay last in the condition. When it opens, the kick
    // ends here without points, rating counters or a multiplier change.
    if (record && !eng::readFlag(*record, "tipCircleShown") && view_.openTimingTip()) return;
  }
  rateAndScore(rating, ground);

  // 11. Top speed, then the clamp.
  if (s.speed >= LITTLE_RUNNER_SPEED) {
    hooks_.achivmentAlert("YouLittleRunner");
    hooks_.reportChallenge("maxSpeed");
  }
  s.speed = std::clamp(s.speed, MIN_SPEED, MAX_SPEED);

  // 12, 13.
  view_.cancelKick();
  hooks_.setWalkSpeed(s.speed);
  s.isPrevLeft = s.isLeftLeg;
  s.kickStart = view_.now();
  view_.showMultiplier("x" + std::to_string(s.kicksMulti + 1));
}

void Kicks::rateAndScore(KickRating rating, bool ground) {
  GameStatus& s = state_.gameStatus;
  GameStats& stats = state_.gameStats;
  RunValues& ob = state_.ob;
  const double ballX = hooks_.ballX(), ballY = hooks_.ballY();
  const bool bad = rating == KickRating::Early || rating == KickRating::Late;

  // 5. Counters and the feedback at the ball.
  switch (rating) {
    case KickRating::Perfect:
      ++stats.bouncesPerfect;
      view_.kickBurst(true, ballX, ballY);
      view_.bubbleGood();
      break;
    case KickRating::Good:
      ++stats.bouncesGood;
      break;
    case KickRating::Late:
      ++stats.bouncesLate;
      view_.kickBurst(false, ballX, ballY);
      break;
    case KickRating::Early:
      ++stats.bouncesEarly;
      view_.kickBurst(false, ballX, ballY);
      break;
    case KickRating::Air:
      break;
  }

  // 6. Sound.
  if (ground && bad) {
    view_.playSound(RunSound::KickBad);
  } else if (s.isUltraMode) {
    view_.ultraKick();
  } else {
    view_.playSound(RunSound::KickPerfect);
  }

  // 7, 8. Points with the multiplier as it stood before this kick.
  const double points = kickPoints(rating) * (s.kicksMulti + 1.0);
  view_.floatingPoints("+" + eng::numberText(points), rating, ballX + 50, ballY,
                       "x" + std::to_string(s.kicksMulti + 2));
  s.newScore += points;
  view_.showScore(std::nearbyint(s.newScore));

  // 9. The first run's opening kicks all count as perfect; guidance logs them, clears the
  // score at the ninth (the points text shows it at its next change) and shows the next hand.
  const bool perfect =
      rating == KickRating::Perfect || (isFirstRun() && firstRunKickIsFree(stats.bounces));
  view_.afterKick(ground, s.isLeftLeg);

  // 10. Multiplier and spree: one imperfect kick keeps them, the second in a row ends them.
  if (perfect) {
    // A free first-run kick gets here with the points and counters of its real rating; only the
    // multiplier and spree treat it as perfect.
    ++ob.consecutivePerfects;
    ++s.kicksMulti;
    ++s.sreeCount;
    updateScoreboard(s.sreeCount);
    stats.combo = std::max(stats.combo, s.kicksMulti + 1);
    s.shakeamount2 = kShakeFrames;
    const int run = ob.consecutivePerfects;
    if (const std::string name = perfectRunAchivment(run); !name.empty()) {
      hooks_.achivmentAlert(name);
    }
    if (run == 4 || run == 12) view_.showReward();
    if (run == 4) hooks_.reportChallenge("perfect4");
    if (run == 6) hooks_.reportChallenge("perfect6");
    // Runs after updateScoreboard, so the unit that completes the spree still gets its sound and
    // burst outside ultra mode.
    if (s.sreeCount == ULTRA_MODE_PERFECTS) hooks_.enterUltraMode();
  } else {
    // Zero here means the previous kick was imperfect too, or none came before. Good and air kicks
    // also count as imperfect, but only an early or late one shakes.
    if (ob.consecutivePerfects == 0) {
      s.kicksMulti = 0;
      s.sreeCount = 0;
      updateScoreboard(0);
      if (ground && bad) s.shakeamount = kShakeFrames;
    }
    ob.consecutivePerfects = 0;
    view_.bubbleBad();
  }
}

void Kicks::updateScoreboard(int n) {
  if (n <= 0) {
    view_.spreeUnit(0, 1);
    return;
  }
  // Wraps the count onto units starting at 1: with a cycle of eight, 8 stays 8 and 9 lights unit 1
  // again in the next tint. spreeTintBlue has its own 8, which must match ULTRA_MODE_PERFECTS.
  const int unit = (n - 1) % ULTRA_MODE_PERFECTS + 1;
  view_.spreeUnit(unit, spreeTintBlue(n));
  if (!state_.gameStatus.isUltraMode) {
    view_.playMultiplier(unit);
    view_.spreeBurst(unit);
  }
}

}  // namespace game
