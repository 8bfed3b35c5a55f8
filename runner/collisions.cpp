/*
 * Turns body contacts and the ball's position into the events of a run, its end above all. A fatal
 * contact clears isGameActive, notes the finish reason and schedules stopGame, while a ball past
 * the left edge stops the run at once. stopGame then either leaves the run waiting on a continue
 * offer or calls goToGameOver, which settles the streaks and hands the record on. As isGameActive
 * drops at the contact and not at the delayed stop, later contacts in between cannot change the
 * reason.
 */
#include "runner/collisions.h"

#include <nlohmann/json.hpp>

#include "engine/util/json_util.h"
#include "runner/game_config.h"
#include "runner/obstacle_pool.h"

namespace game {
namespace {

constexpr double kHitStopMs = 1000, kCatchStopMs = 2000;
// Both are shorter than the stop delays they run beside (150 against 1000, 300 against 2000), so
// the sound and the caught pose come before the stop.
constexpr double kGameOverSoundMs = 150, kCaughtMs = 300;
constexpr double kStreakMeters = 50, kBigStreakMeters = 100;
constexpr double kMarathonMeters = 42195;

// Side a wins when both bodies carry the name. The pointer leads into the contact and must not be
// kept beyond it.
const ContactSide* sideNamed(const Contact& c, const char* name) {
  if (c.a.name == name) return &c.a;
  if (c.b.name == name) return &c.b;
  return nullptr;
}

}  // namespace

bool threeRunsReach(double meters, double prev1, double prev2, double least) {
  return meters >= least && prev1 >= least && prev2 >= least;
}

Collisions::Collisions(RunState& state, RunLifecycle& lifecycle, const RunContext& context,
                       RunHooks& hooks, CollisionView& view)
    : state_(state), lifecycle_(lifecycle), context_(context), hooks_(hooks), view_(view) {}

// The order of the rules matters: fire contacts are dropped first, the leg and coin rules work
// even when the run is not active, and the rules below them need an active run.
void Collisions::onCollision(const Contact& c) {
  GameStatus& s = state_.gameStatus;
  if (!c.began || s.isConfirmationRequired) return;
  if (sideNamed(c, "fire")) return;
  if (const ContactSide* leg = sideNamed(c, "leg")) {
    view_.legContact(leg->isJumpLeg);
    return;
  }
  if (const ContactSide* coin = sideNamed(c, "coin")) {
    // Copied out because the timer runs after this contact is gone.
    const int slot = coin->slot;
    context_.after(0, [this, slot] { view_.handleCoin(slot); });
    return;
  }
  if (!s.isGameActive) return;
  if (sideNamed(c, "gameOver")) {
    state_.ob.consecutivePerfects = 0;
    s.kicksMulti = 0;
    s.sreeCount = 0;
    view_.groundBounceLook();
    // What comes off is a third of the ratio speed / MAX_SPEED, not a third of the speed itself.
    s.speed -= s.speed / MAX_SPEED / 3;
    view_.playGroundHit(c.ballVy);
    return;
  }
  if (const ContactSide* cone = sideNamed(c, "cone")) {
    obstacleContact(c, *cone, REASON_CONE, RunSound::ConeHit);
    return;
  }
  if (const ContactSide* bird = sideNamed(c, "bird")) {
    obstacleContact(c, *bird, REASON_BOT, RunSound::ConeHit);
    return;
  }
  if (const ContactSide* barrel = sideNamed(c, "trash")) {
    obstacleContact(c, *barrel, REASON_BARREL, RunSound::BucketHit);
    return;
  }
  if (const ContactSide* kid = sideNamed(c, "defender")) {
    kidContact(c, *kid);
    return;
  }
  if (sideNamed(c, "chaser")) {
    s.isGameActive = false;
    state_.gameStats.finishReason = REASON_REFEREE;
    stopAfter(kCatchStopMs);
    view_.refereeCatch();
    context_.after(kCaughtMs, [this] { view_.heroCaught(); });
    return;
  }
  if (sideNamed(c, "net")) {
    // The flag is set before the timer is queued, so further net contacts do not queue a second
    // goal while it stays set.
    if (state_.ob.isGoalScored) return;
    state_.ob.isGoalScored = true;
    context_.after(0, [this] { view_.handleGoal(); });
  }
}

void Collisions::obstacleContact(const Contact& c, const ContactSide& obstacle, const char* reason,
                                 RunSound sound) {
  GameStatus& s = state_.gameStatus;
  if (s.isUltraMode) return;
  // During the fireball shot an obstacle ends nothing: touched by the ball it is marked dead,
  // touched by another body it is left alone.
  if (s.isUltraKick) {
    if (c.a.isBall || c.b.isBall) view_.markDead(obstacle.slot);
    return;
  }
  s.isGameActive = false;
  view_.hideArrow();
  view_.playSound(sound);
  view_.playFallVoice();
  view_.heroFall();
  state_.gameStats.finishReason = reason;
  stopAfter(kHitStopMs);
  view_.jumpOverHelp();
}

void Collisions::kidContact(const Contact&, const ContactSide& kid) {
  GameStatus& s = state_.gameStatus;
  if (s.isUltraMode) return;
  if (s.isUltraKick) {
    view_.markDead(kid.slot);
    return;
  }
  // The reason is recorded before the switch below, so it is set even when touching a kid does not
  // end the run.
  state_.gameStats.finishReason =
      kid.slot == DOUBLE_KIDS_INDEX ? REASON_TWO_KIDS : REASON_SMALL_KID;
  if (!END_GAME_WHEN_DEF_TOUCH) return;
  s.isGameActive = false;
  view_.heroGameOver();
  context_.after(kGameOverSoundMs, [this] { view_.playSound(RunSound::GameOver); });
  stopAfter(kHitStopMs);
}

void Collisions::stopAfter(double ms) {
  context_.after(ms, state_.segment.guard([this] { stopGame(); }));
}

void Collisions::checkCollisions(double ballX) {
  // Stands before the active check, so the flag from the last call is carried over in an inactive
  // run too.
  state_.ob.wasOnGround = state_.ob.onGround;
  GameStatus& s = state_.gameStatus;
  if (!s.isGameActive) return;
  // The ball must clear the visible margin as well: with a margin of 40 the run ends below -40 and
  // the shot ends above 520.
  if (ballX < -context_.margin) {
    state_.gameStats.finishReason = REASON_OUT_OF_SCREEN;
    stopGame();
  } else if (ballX > 480 + context_.margin) {
    s.isUltraKick = false;
    view_.endShot();
  }
}

void Collisions::stopGame() {
  lifecycle_.stopGameElements();
  // An offer waits for the player's answer or its time-out; otherwise the hand-off comes now.
  if (!view_.offerContinue()) goToGameOver();
}

void Collisions::goToGameOver() {
  GameStatus& s = state_.gameStatus;
  const double meters = state_.gameStats.meters;
  // The prevScore fields hold metres and still describe the two earlier runs here, so the shift
  // below must come after both checks. Runs of 60, 55 and 52 report only the first challenge; 120,
  // 100 and 100 report both.
  if (threeRunsReach(meters, s.prevScore1, s.prevScore2, kStreakMeters)) {
    hooks_.reportChallenge("topScore350");
  }
  if (threeRunsReach(meters, s.prevScore1, s.prevScore2, kBigStreakMeters)) {
    hooks_.reportChallenge("topScore3100");
    hooks_.achivmentAlert("LittlePerformer");
  }
  view_.hideArrow();
  s.prevScore2 = s.prevScore1;
  s.prevScore1 = meters;
  if (!state_.gameStats.isGoalScoredInTheGame) s.goalInARow = 0;
  // This run's metres are added to the stored total: 42000 and 200 make 42200, which reaches the
  // mark. Without a record only this check is skipped.
  if (nlohmann::json* record = hooks_.gameData();
      record && eng::readCount(*record, "totalMeters") + meters >= kMarathonMeters) {
    hooks_.reportChallenge("marathon");
  }
  view_.hideContinueDialog();
  // If another scene is current the run is not handed off, though the streaks and challenges above
  // have already been settled.
  if (!view_.isGameCurrent()) return;
  view_.hideScoreboard();
  view_.handOff(state_.gameStats, state_.segment.number());
}

}  // namespace game
