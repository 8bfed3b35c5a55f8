// What comes towards the hero and when: the spawn marks (metres drawn with a random gap), the
// pending kind, the choice of obstacle with its slot walk, the placing of obstacles, letters,
// the fireball and coins from the pools, and the per-frame obstacle and pick-up steps with the
// pass points, the sombrero count and the obstacle arrow. Plain numbers and calls out.
#pragma once

#include "runner/obstacle_pool.h"
#include "runner/run_context.h"
#include "runner/run_state.h"

namespace game {

// The spawn kinds `inEvent` holds.
inline constexpr int EVENT_NONE = 0;
inline constexpr int EVENT_OBSTACLE = 12;
inline constexpr int EVENT_COIN = 14;
inline constexpr int EVENT_LETTER = 15;
inline constexpr int EVENT_FIRE = 16;

// Half a standard normal sample from two uniform reals in [0, 1), u1 drawn first. 1 - u1 goes
// into the logarithm, so a draw of 0 gives a finite sample.
double box_muller(double u1, double u2);
// The next obstacle gap (min, range) for the meter count, the stage bounds and a draw r of 1
// to 10.
struct Gap {
  int min = 0, range = 0;
};
Gap obstacleGap(int meters, int firstStage, int secondStage, int r);
// The obstacle slot a draw w of 1 to 88 picks by the weights.
int weightedObstacle(int w);
// True when a position moved by `speed` this frame crossed the edge: (edge - speed, edge].
bool crossed(double x, double edge, double speed);

// What the spawner asks of the scene beyond the shared run hooks. Every call does nothing by
// default.
class SpawnView {
 public:
  virtual ~SpawnView() = default;
  // The fire pad shows while a fireball is held.
  virtual bool isFirePadShown() { return false; }
  // A figure started (alpha 1, `init`) or paused and hidden.
  virtual void startObstacleFigure(int slot) { (void)slot; }
  virtual void pauseObstacleFigure(int slot) { (void)slot; }
  virtual void startPickupFigure(int slot) { (void)slot; }
  virtual void pausePickupFigure(int slot) { (void)slot; }
  // The obstacle arrow at x, or hidden.
  virtual void showArrow(double x) { (void)x; }
  virtual void hideArrow() {}
  // The lesson triggers: a kid, or an obstacle to jump, in the obstacle step.
  virtual void kickOverLesson(int slot) { (void)slot; }
  virtual void jumpOverLesson(int slot) { (void)slot; }
  // Points for passing an obstacle: the score text and the two "+" texts.
  virtual void showPassPoints(int points) { (void)points; }
};

class Spawner {
 public:
  Spawner(RunState& state, const RunContext& context, RunHooks& hooks, SpawnView& view);

  // `randNormal(n)`: a whole number centred on n / 2 with a spread of n / 4 (two uniform draws).
  int randNormal(int n);
  // The marks, each floor(meters + min + randNormal(range)).
  void getNextObstecalePos(int min, int range);
  // Gap exactly 1 in ultra mode.
  void getNextCoinPos(int min, int range);
  // Uses the record's `letterMargin` for both (set to 1 when absent); the arguments are not
  // read.
  void getNextLetterPos(int min = 0, int range = 0);
  void getNextFirePos(int min, int range);

  // The run start's marks: obstacle (8, 1) in the first run, else (10, 15); letter; fireball
  // (30, 30). The coin mark is drawn by the reset of ultra mode.
  void setRunStartMarks(bool firstRun);
  // The pending kind for this meter; each due kind draws its next mark, the last wins.
  void checkEvent();
  // The chosen obstacle slot.
  int getObstecaleIndexes();
  // The slot the walk from `chosen` takes.
  int walkFrom(int chosen) const;
  // One new meter's spawn at place x: the pending kind placed, then the next chosen.
  void spawnStep(double x);
  // Places an obstacle slot at x.
  void activateObstecale(int slot, double x);
  void placeLetter(double x);
  void placeFireball(double x);
  void placeCoins(double x);

  // The frame steps.
  void obstacleStep();
  void pickupStep();

  // Every slot parked (run start, continue).
  void putObstaclesAway();
  void putPickupsAway();

  ObstaclePool& obstacles() { return obstacles_; }
  PickupPool& pickups() { return pickups_; }
  const ObstaclePool& obstacles() const { return obstacles_; }
  const PickupPool& pickups() const { return pickups_; }

 private:
  // floor((n x box_muller + n) / 2) for a possibly fractional n.
  double normalOf(double n);
  double markAt(double min, double range);
  void parkObstacle(int slot);
  void placePickup(int slot, double x, bool ultra);
  void passTests(int slot, double x);

  RunState& state_;
  const RunContext& context_;
  RunHooks& hooks_;
  SpawnView& view_;
  ObstaclePool obstacles_;
  PickupPool pickups_;
};

}  // namespace game
