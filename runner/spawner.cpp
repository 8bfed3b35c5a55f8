/*
 * Decides what appears ahead of the ball and moves it until it leaves. checkEvent compares the
 * metres run with the next mark of each kind and leaves one event in gameStatus.inEvent; the
 * following spawnStep places that event and calls checkEvent again, so choice and placement are
 * one step apart. Obstacles and pickups live in fixed slots, taken by setting alive and freed once
 * they are far enough left. obstacleStep and pickupStep move the live slots by the world speed,
 * and passTests awards points on the way.
 */
#include "runner/spawner.h"

#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "engine/util/json_util.h"
#include "runner/game_config.h"

namespace game {
namespace {

// Below this distance the hard slots are passed over (unless a lesson forces one).
constexpr int kHardFrom = 70;
constexpr double kHeroX = 120;
constexpr double kGroundLine = 280, kKidsBottom = 273;
// Where obstacles leave: the goal by its net, the others past the left edge.
constexpr double kNetGone = -460, kObstacleGone = -140, kPickupGone = -100;
// The obstacle arrow shows for obstacles to jump left of this x; the jump counts at -50.
constexpr double kArrowFrom = 380, kJumpedAt = -50;
constexpr int kPassPoints = 20;

}  // namespace

// Turns two uniform draws into one normal draw with mean 0 and deviation 0.5. Taking 1 - u1 keeps
// a draw of 0 away from log(0): it gives log(1), so the result is 0.
double box_muller(double u1, double u2) {
  return std::sqrt(-2 * std::log(1 - u1)) * std::cos(2 * std::numbers::pi * u2) / 2;
}

// The wide gap needs a higher r as the run goes on: 3 below firstStage, 6 below secondStage, then
// 9. From 400 metres the gaps themselves shrink too, so r = 5 gives {8, 4} at the start and {3, 3}
// at the end.
Gap obstacleGap(int meters, int firstStage, int secondStage, int r) {
  if (meters < firstStage) return r >= 3 ? Gap{8, 4} : Gap{6, 6};
  if (meters < secondStage) return r >= 6 ? Gap{8, 4} : Gap{5, 5};
  if (meters < 400) return r >= 9 ? Gap{8, 4} : Gap{4, 4};
  return r >= 9 ? Gap{6, 4} : Gap{3, 3};
}

int weightedObstacle(int w) {
  // Cumulative ranges of the nine weights, in their order.
  struct Weight {
    int weight, slot;
  };
  static constexpr Weight kWeights[] = {{P_BANANA, CONE_INDEX},
                                        {P_CAN, CAN_INDEX},
                                        {P_BIRD, BIRD_INDEX},
                                        {P_DOG, DOG_INDEX},
                                        {P_KID, KID_INDEX},
                                        {P_TALL_KID, TALL_KID_INDEX},
                                        {P_DOUBLE_KID, DOUBLE_KIDS_INDEX},
                                        {P_BIRD_DOG, DOG_INDEX},
                                        {P_BIRD_KID, KID_INDEX}};
  // A running total: if the first two weights were 5 and 3, w = 6 would pass 5 and stop at 8, in
  // the second row. The last two rows reuse the dog and kid slots, which adds to the chances of
  // those two.
  int upTo = 0;
  for (const Weight& w8 : kWeights) {
    upTo += w8.weight;
    if (w <= upTo) return w8.slot;
  }
  return KID_INDEX;
}

// True for the one step that carries a body over the edge, provided x has already been moved by
// the same speed. With edge 120 and speed 10, a move from 125 to 115 counts and the next, to 105,
// does not. At speed 0 nothing counts.
bool crossed(double x, double edge, double speed) {
  return x > edge - speed && x <= edge;
}

Spawner::Spawner(RunState& state, const RunContext& context, RunHooks& hooks, SpawnView& view)
    : state_(state), context_(context), hooks_(hooks), view_(view) {}

double Spawner::normalOf(double n) {
  // Two statements fix the order of the draws; as arguments of one call their order would be
  // unspecified.
  const double u1 = context_.unit();
  const double u2 = context_.unit();
  // Centred on n / 2 and not clamped: for n = 10, a normal value of 0 gives 5, 1 gives 10 and -1.2
  // gives -1.
  return std::floor((n * box_muller(u1, u2) + n) / 2);
}

int Spawner::randNormal(int n) {
  return static_cast<int>(normalOf(n));
}

// Marks count from the metres already run: at 100 metres, a minimum of 8 and a range of 4 give
// about 110.
double Spawner::markAt(double min, double range) {
  return std::floor(state_.ob.score + min + normalOf(range));
}

void Spawner::getNextObstecalePos(int min, int range) {
  state_.ob.nextObsecalePos = markAt(min, range);
}

void Spawner::getNextCoinPos(int min, int range) {
  // In ultra mode the next coin is due one metre on, with no random part.
  state_.ob.nextCoinPos = state_.gameStatus.isUltraMode ? state_.ob.score + 1 : markAt(min, range);
}

void Spawner::getNextLetterPos(int, int) {
  nlohmann::json* record = hooks_.gameData();
  double margin = 1;
  if (record) {
    // The default is written into the record itself, so later calls and a save find it there.
    if (!record->contains("letterMargin")) (*record)["letterMargin"] = 1;
    margin = eng::readCount(*record, "letterMargin");
  }
  // The margin serves as both minimum and range, so a larger one spaces the letters out: 6 puts
  // the next about 9 metres ahead.
  state_.ob.nextLetterPos = markAt(margin, margin);
}

void Spawner::getNextFirePos(int min, int range) {
  state_.ob.nextFirePos = markAt(min, range);
}

// ob.score must already be 0, since the marks count from it. A first run gets its obstacle close
// to 8 metres; later runs get a wider spread, centred around 17.
void Spawner::setRunStartMarks(bool firstRun) {
  if (firstRun) {
    getNextObstecalePos(8, 1);
  } else {
    getNextObstecalePos(10, 15);
  }
  getNextLetterPos();
  getNextFirePos(30, 30);
}

void Spawner::checkEvent() {
  GameStatus& s = state_.gameStatus;
  const RunValues& ob = state_.ob;
  const int meters = ob.score;
  s.inEvent = EVENT_NONE;
  // Each due kind takes its next mark at once; the last one set wins.
  if (meters >= ob.nextCoinPos) {
    s.inEvent = EVENT_COIN;
    getNextCoinPos(10, 10);
  }
  if (meters >= ob.nextLetterPos) {
    s.inEvent = EVENT_LETTER;
    getNextLetterPos();
  }
  if (meters >= ob.nextFirePos) {
    s.inEvent = EVENT_FIRE;
    getNextFirePos(30, 30);
  }
  // Tested last, so an obstacle wins over the rest, and a kind that loses waits for its new mark:
  // at 50 metres outside ultra mode, with coin and obstacle both due, the obstacle comes and the
  // next coin is due around 65.
  if (meters >= ob.nextObsecalePos) {
    s.inEvent = EVENT_OBSTACLE;
    const int r = static_cast<int>(context_.inRange(1, 10));
    const Gap gap = obstacleGap(meters, s.firstStage, s.secondStage, r);
    getNextObstecalePos(gap.min, gap.range);
  }
}

int Spawner::getObstecaleIndexes() {
  GameStatus& s = state_.gameStatus;
  const int g = static_cast<int>(context_.inRange(1, 100));
  const nlohmann::json* record = hooks_.gameData();
  // The jump lesson is due: a cone, whatever the distance.
  if (record && eng::readCount(*record, "gamesCount") >= 1 &&
      eng::readFlag(*record, "kickOverShowed") && !eng::readFlag(*record, "jumpOverShowed")) {
    // Lets walkFrom accept hard slots below 70 metres for this choice; the next ordinary choice
    // clears it.
    s.forceHard = true;
    return CAN_INDEX;
  }
  s.forceHard = false;
  if (g < P_GOAL && state_.ob.isGoalExists > 0) {
    // Spends one of the goals restartGame allowed, so an allowance of 2 permits two such choices.
    --state_.ob.isGoalExists;
    return GOAL_INDEX;
  }
  if (state_.ob.score > EASY_MODE_LENGTH) return static_cast<int>(context_.inRange(1, 8));
  const int total = P_BANANA + P_CAN + P_BIRD + P_DOG + P_KID + P_TALL_KID + P_DOUBLE_KID +
                    P_BIRD_DOG + P_BIRD_KID;
  return weightedObstacle(static_cast<int>(context_.inRange(1, total)));
}

// Steps down from the chosen slot, wrapping from 1 to DOUBLE_KIDS_INDEX, until one is free and
// permitted. If 5 is live and 4 is free and not hard, the answer is 4. After four tests the next
// slot is returned unchecked, so spawnStep must look at alive again.
int Spawner::walkFrom(int chosen) const {
  const bool anyHard = state_.ob.score >= kHardFrom || state_.gameStatus.forceHard;
  int candidate = chosen;
  for (int test = 0; test < 4; ++test) {
    if (!obstacles_.slot(candidate).alive && (anyHard || !isHardSlot(candidate))) {
      return candidate;
    }
    candidate = candidate > 1 ? candidate - 1 : DOUBLE_KIDS_INDEX;
  }
  return candidate;
}

void Spawner::spawnStep(double x) {
  switch (state_.gameStatus.inEvent) {
    case EVENT_OBSTACLE: {
      const int slot = walkFrom(getObstecaleIndexes());
      if (!obstacles_.slot(slot).alive) activateObstecale(slot, x);
      break;
    }
    case EVENT_LETTER:
      placeLetter(x);
      break;
    case EVENT_FIRE:
      placeFireball(x);
      break;
    case EVENT_COIN:
      placeCoins(x);
      break;
    default:
      break;
  }
  checkEvent();
}

void Spawner::activateObstecale(int n, double x) {
  ObstacleSlot& slot = obstacles_.slot(n);
  slot.alive = true;
  if (n == GOAL_INDEX) {
    slot.x = slot.netX = x + 55;
    const double h = static_cast<double>(context_.inRange(1, 100));
    slot.y = h;
    slot.netY = h + 30;
    slot.figureX = slot.netX;
    slot.figureY = slot.netY - 30;
    state_.ob.isGoalScored = false;
  } else {
    slot.sensor = true;
    slot.x = x;
    // Half the height places the box centre so that its bottom rests on the line: a height of 40
    // gives 260 for a cone or can and 253 for the rest.
    const double half = obstacles_.height(n) / 2;
    slot.y = (n == CAN_INDEX || n == CONE_INDEX) ? kGroundLine - half : kKidsBottom - half;
    slot.figureX = n == BIRD_INDEX ? x - 15 : x;
    slot.figureY = n == BIRD_INDEX ? slot.y + 30 : kKidsBottom;
  }
  slot.alpha = 1;
  slot.figureShown = true;
  view_.startObstacleFigure(n);
}

void Spawner::placePickup(int n, double x, bool ultra) {
  PickupSlot& slot = pickups_.slot(n);
  slot.alive = true;
  slot.enabled = true;
  slot.y = static_cast<double>(context_.inRange(1, 200));
  slot.figureY = slot.y;
  slot.x = x;
  slot.ultra = ultra;
  slot.figureShown = true;
  view_.startPickupFigure(n);
}

void Spawner::placeLetter(double x) {
  const GameStats& stats = state_.gameStats;
  const std::optional<bool>* flags[] = {&stats.letterZ, &stats.letterU, &stats.letterN,
                                        &stats.letterO};
  for (int n = 1; n <= 4; ++n) {
    // Letters come in the order Z, U, N, O: only the first one still missing is considered, and
    // while its slot is live nothing new is placed.
    if (flags[n - 1]->value_or(false)) continue;
    if (!pickups_.slot(n).alive) placePickup(n, x, false);
    return;
  }
}

void Spawner::placeFireball(double x) {
  if (pickups_.slot(FIREBALL_SLOT).alive || view_.isFirePadShown()) return;
  placePickup(FIREBALL_SLOT, x, false);
}

void Spawner::placeCoins(double x) {
  const bool ultra = state_.gameStatus.isUltraMode;
  int first = FIRST_COIN_SLOT;
  while (first <= PICKUP_COUNT && pickups_.slot(first).alive) ++first;
  if (first > PICKUP_COUNT) return;
  placePickup(first, x, ultra);
  const int r = static_cast<int>(context_.inRange(1, 100));
  // Values up to 94 leave one coin, 95 to 99 add a second and 100 a third. Stopping when the first
  // slot is 10 or more keeps the extra coins within slot 11.
  if (r <= 94 || first >= 10 || ultra) return;
  // A second coin, now and then a third, further on; they take their slots live or not.
  placePickup(first + 1, 0, false);
  double nextX = x + static_cast<double>(context_.inRange(1, 100));
  pickups_.slot(first + 1).x = nextX;
  if (r != 100) return;
  placePickup(first + 2, 0, false);
  // The distances add up: x = 500 with draws of 30 and 45 puts the extra coins at 530 and 575.
  nextX += static_cast<double>(context_.inRange(1, 100));
  pickups_.slot(first + 2).x = nextX;
}

void Spawner::parkObstacle(int n) {
  ObstacleSlot& slot = obstacles_.slot(n);
  slot.x = ObstacleSlot::kParkedX;
  slot.y = ObstacleSlot::kParkedY;
  slot.alive = false;
  slot.alpha = 0;
  // This must be cleared too, or a reused slot would be parked again on its next obstacleStep.
  slot.dead = false;
  slot.figureShown = false;
  view_.pauseObstacleFigure(n);
}

void Spawner::obstacleStep() {
  const GameStatus& s = state_.gameStatus;
  for (int n = 1; n <= OBSTACLE_COUNT; ++n) {
    ObstacleSlot& slot = obstacles_.slot(n);
    if (!slot.alive) continue;
    if (n == GOAL_INDEX) {
      // The goal stays where it leaves, off screen. Its figure moves on its own: after a goal
      // the net and the top jump out of the ball's way and the figure goes on with the world.
      slot.netX -= s.speed;
      slot.x -= s.speed;
      slot.figureX -= s.speed;
      if (slot.netX < kNetGone) slot.alive = false;
      passTests(n, slot.x);
      continue;
    }
    slot.x -= s.speed;
    if (slot.x < kObstacleGone || slot.dead) {
      parkObstacle(n);
      continue;
    }
    // Kids that have reached the ball let it through only in ultra mode.
    if (isKidSlot(n) && slot.x < BALL_X + 30) slot.sensor = s.isUltraMode;
    if (s.isGameActive) {
      if (isKidSlot(n)) {
        if (crossed(slot.x, kHeroX, s.speed) && state_.ob.onGround) {
          // restartGame leaves this count alone, so it carries over from run to run. Each kid
          // passed with the ball on the ground adds one: 2 to 5 report the first achievement, 6 to
          // 9 the second, 10 and up the third.
          const int count = ++state_.gameStatus.sombreroCount;
          if (count >= 10) {
            hooks_.achivmentAlert("MasterLaSombrero");
          } else if (count >= 6) {
            hooks_.achivmentAlert("BigMexican");
          } else if (count >= 2) {
            hooks_.achivmentAlert("LittleMexican");
          }
        }
        view_.kickOverLesson(n);
      } else if (isJumpSlot(n)) {
        view_.jumpOverLesson(n);
        if (slot.x < kArrowFrom && !s.isUltraKick) view_.showArrow(slot.x);
        if (crossed(slot.x, kJumpedAt, s.speed)) {
          hooks_.reportChallenge("jumpObstecale");
          view_.hideArrow();
        }
      }
    }
    slot.figureX = n == BIRD_INDEX ? slot.x - 15 : slot.x;
    passTests(n, slot.x);
  }
}

void Spawner::passTests(int n, double x) {
  GameStatus& s = state_.gameStatus;
  if (!s.isGameActive || s.isUltraMode || !crossed(x, kHeroX, s.speed)) return;
  ++s.obsCount;
  // The count includes this pass, so points grow along the run: the third pass gives 60, or 120
  // for a hard slot.
  const int points = kPassPoints * s.obsCount * (isHardSlot(n) ? 2 : 1);
  s.newScore += points;
  view_.showPassPoints(points);
}

void Spawner::pickupStep() {
  const double speed = state_.gameStatus.speed;
  for (int n = 1; n <= PICKUP_COUNT; ++n) {
    PickupSlot& slot = pickups_.slot(n);
    if (!slot.alive) continue;
    slot.x -= speed;
    if (slot.x < kPickupGone) {
      slot.x = PickupSlot::kParkedX;
      slot.y = slot.figureY = 500;
      slot.alive = false;
      slot.figureShown = false;
      view_.pausePickupFigure(n);
    }
  }
}

void Spawner::putObstaclesAway() {
  obstacles_.putAway();
  for (int n = 1; n <= OBSTACLE_COUNT; ++n) view_.pauseObstacleFigure(n);
}

void Spawner::putPickupsAway() {
  pickups_.putAway();
  // Every figure is paused, whether or not its slot was in use, so none from the last run keeps
  // playing.
  for (int n = 1; n <= PICKUP_COUNT; ++n) view_.pausePickupFigure(n);
}

}  // namespace game
