// The spawner without a renderer: the normal-shaped gaps with fixed uniform draws, the marks by
// occasion, the pending kind, the choice of obstacle and its slot walk, placing from the pools,
// and the obstacle and pick-up steps with the pass points, the sombrero count and the arrow.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runner/game_config.h"
#include "runner/spawner.h"
#include "tests/runner/run_state/run_fixture.h"

namespace {

using namespace game;

// Drives the spawner directly, with no scene, and checks where its marks, obstacles, letters,
// coins and fireballs land. The spawner takes its whole-number draws from the run fixture's queue
// and its uniform draws from a second queue here, so each expected position can be worked out by
// hand. It writes to the shared run state, while the view and hooks below record what it asked to
// be shown, awarded or reported. A test scripts the draws first, in the order the spawner uses
// them, then calls a step and reads state and records.
class RecordingSpawnView : public SpawnView {
 public:
  bool firePad = false;
  std::vector<std::string> calls;
  std::vector<int> passPoints;
  bool isFirePadShown() override { return firePad; }
  void startObstacleFigure(int slot) override { calls.push_back("start" + std::to_string(slot)); }
  void showArrow(double) override { calls.push_back("arrow"); }
  void hideArrow() override { calls.push_back("hideArrow"); }
  void showPassPoints(int points) override { passPoints.push_back(points); }
};

// Adds the player record and the alerts to the recorded run hooks. The record is handed out by
// pointer, so a value the spawner writes into it, such as a default letter margin, can be read
// back by the test.
class SpawnHooks : public run_test::RecordingHooks {
 public:
  nlohmann::json record = {{"gamesCount", 12}, {"letterMargin", 10}};
  std::vector<std::string> alerts;
  nlohmann::json* gameData() override { return &record; }
  void achivmentAlert(const std::string& name) override { alerts.push_back(name); }
};

// Two sets of hooks exist here: the spawner is given `hooks`, while the world and lifecycle inside
// `run` keep their own `run.hooks`. Expectations about spawning must therefore read `hooks`.
class SpawnFixture {
 public:
  SpawnFixture() {
    run.context.unit = [this] {
      // With the queue empty both uniforms are 0.5, so a normal sample is -0.5887 and a gap comes
      // out a little above its minimum. Tests that need exact gaps queue two values per sample.
      if (units.empty()) return 0.5;
      const double u = units.front();
      units.pop_front();
      return u;
    };
    status().isGameActive = true;
    // One step moves things 7 units left, which is the 7 in the expected positions below, as in
    // 127 - 7 = 120.
    status().speed = 7;
    // Obstacles are placed by their centres, so the heights decide the expected y values: half of
    // 40, 30 and 20 is taken off the line each one stands on.
    spawner.obstacles().setHeight(CAN_INDEX, 40);
    spawner.obstacles().setHeight(DOG_INDEX, 30);
    spawner.obstacles().setHeight(BIRD_INDEX, 20);
  }
  GameStatus& status() { return run.state.gameStatus; }
  RunValues& ob() { return run.state.ob; }
  ObstacleSlot& obstacle(int n) { return spawner.obstacles().slot(n); }
  PickupSlot& pickup(int n) { return spawner.pickups().slot(n); }
  // The next whole-number draws.
  void draws(std::initializer_list<std::int64_t> list) { run.draws.insert(run.draws.end(), list); }

  // The spawner is built from these members, so they must stay declared above it. The unit draw
  // also captures this fixture's address, so a fixture must not be copied or moved.
  run_test::RunFixture run;
  SpawnHooks hooks;
  RecordingSpawnView view;
  std::deque<double> units;
  Spawner spawner{run.state, run.context, hooks, view};
};

TEST(SpawnMarks, NormalGapsDrawU1FirstAndStayFinite) {
  EXPECT_DOUBLE_EQ(box_muller(0, 0.3), 0);  // 1 - U1 keeps the logarithm finite
  EXPECT_NEAR(box_muller(0.5, 0), std::sqrt(-2 * std::log(0.5)) / 2, 1e-12);
  EXPECT_TRUE(std::isfinite(box_muller(0.9999999999, 0)));

  SpawnFixture f;
  f.ob().score = 40;
  f.units = {0.5, 0};  // U1 0.5, U2 0: half of 1.1774
  f.spawner.getNextObstecalePos(10, 15);
  EXPECT_EQ(f.ob().nextObsecalePos, 40 + 10 + 11);  // floor((15 x 0.5887 + 15) / 2) = 11
  // A zero sample leaves half the range: floor((15 x 0 + 15) / 2) = 7.
  f.units = {0, 0.5};                               // U1 0: the sample is 0
  f.spawner.getNextObstecalePos(10, 15);
  EXPECT_EQ(f.ob().nextObsecalePos, 40 + 10 + 7);
  f.units = {0.5, 0.5};                    // cos(pi) = -1: negative now and then
  EXPECT_EQ(f.spawner.randNormal(10), 2);  // floor((10 x -0.5887 + 10) / 2)
  // 1 - U1 is about 1e-10, which gives a sample near -3.39, so the result is floor((10 x -3.39 +
  // 10) / 2) = -12. A far tail can pull a mark back below its minimum gap.
  f.units = {0.9999999999, 0.5};
  EXPECT_LT(f.spawner.randNormal(10), 0);
}

TEST(SpawnMarks, CoinGapOneInUltraAndLettersByTheirMargin) {
  SpawnFixture f;
  f.ob().score = 20;
  // In ultra the gap is a flat 1 and both arguments are ignored, hence 20 + 1.
  f.status().isUltraMode = true;
  f.spawner.getNextCoinPos(10, 10);
  EXPECT_EQ(f.ob().nextCoinPos, 21);
  f.status().isUltraMode = false;
  f.units = {0, 0};
  f.spawner.getNextCoinPos(10, 10);
  EXPECT_EQ(f.ob().nextCoinPos, 20 + 10 + 5);

  f.units = {0, 0};
  f.spawner.getNextLetterPos(99, 99);  // the record's margin 10, for both
  EXPECT_EQ(f.ob().nextLetterPos, 20 + 10 + 5);
  // Without a margin in the record, 1 is used and also stored. With a zero sample the half range
  // is floor(1 / 2) = 0, so the mark is 20 + 1 + 0.
  f.hooks.record.erase("letterMargin");
  f.units = {0, 0};
  f.spawner.getNextLetterPos();
  EXPECT_EQ(f.hooks.record["letterMargin"], 1);
  EXPECT_EQ(f.ob().nextLetterPos, 20 + 1 + 0);
}

TEST(SpawnMarks, RunStartObstacleComesCloserInTheFirstRun) {
  SpawnFixture f;
  f.units = {0, 0, 0, 0, 0, 0};
  f.spawner.setRunStartMarks(true);
  EXPECT_EQ(f.ob().nextObsecalePos, 8);  // (8, 1): 8 now and then 7 or 9
  EXPECT_EQ(f.ob().nextFirePos, 30 + 15);
  // The queue is replaced rather than extended, so the second call also starts on zero samples
  // whatever the first one left over.
  f.units = {0, 0, 0, 0, 0, 0};
  f.spawner.setRunStartMarks(false);
  EXPECT_EQ(f.ob().nextObsecalePos, 10 + 7);
}

TEST(CheckEvent, EveryDueKindMovesOnAndTheLastWins) {
  // The four bits of `due` run through each combination of kinds being due or not.
  for (int due = 0; due < 16; ++due) {
    SpawnFixture f;
    f.ob().score = 50;
    const bool coin = due & 1, letter = due & 2, fire = due & 4, obstacle = due & 8;
    // A mark equal to the score is due, as is one already behind it (10 or 0); 51 is one metre
    // ahead and must stay where it is.
    f.ob().nextCoinPos = coin ? 50 : 51;
    f.ob().nextLetterPos = letter ? 10 : 51;
    f.ob().nextFirePos = fire ? 50 : 51;
    f.ob().nextObsecalePos = obstacle ? 0 : 51;
    f.spawner.checkEvent();
    // Only one kind can be pending, so a later check overwrites an earlier one: obstacle beats
    // fire, fire beats letter, letter beats coin. The beaten kinds still get new marks, which the
    // four checks below confirm.
    const int expected = obstacle ? EVENT_OBSTACLE
                         : fire   ? EVENT_FIRE
                         : letter ? EVENT_LETTER
                         : coin   ? EVENT_COIN
                                  : EVENT_NONE;
    EXPECT_EQ(f.status().inEvent, expected) << due;
    EXPECT_EQ(f.ob().nextCoinPos > 51, coin) << due;
    EXPECT_EQ(f.ob().nextLetterPos > 51, letter) << due;
    EXPECT_EQ(f.ob().nextFirePos > 51, fire) << due;
    EXPECT_EQ(f.ob().nextObsecalePos > 51, obstacle) << due;
  }
}

TEST(CheckEvent, ObstacleGapsByStage) {
  struct Case {
    int meters, r, min, range;
  };
  // The rows sit on both sides of each stage edge and each limit of r. The wider gap needs r of 3
  // at 99 m, 6 from 100 m and 9 from 200 m. At 400 m both gaps shrink, to (6, 4) and (3, 3).
  const Case cases[] = {{99, 3, 8, 4},  {99, 2, 6, 6},  {100, 6, 8, 4}, {100, 5, 5, 5},
                        {199, 5, 5, 5}, {200, 9, 8, 4}, {200, 8, 4, 4}, {399, 8, 4, 4},
                        {400, 9, 6, 4}, {400, 8, 3, 3}};
  for (const Case& c : cases) {
    const Gap gap = obstacleGap(c.meters, 100, 200, c.r);
    EXPECT_EQ(gap.min, c.min) << c.meters << " " << c.r;
    EXPECT_EQ(gap.range, c.range) << c.meters << " " << c.r;
  }
}

TEST(ObstacleChoice, AllWeightsPickTheirSlots) {
  std::map<int, int> counts;
  // The weights add up to 88. Comparing whole maps also fails if a weight returns a slot that is
  // not listed.
  for (int w = 1; w <= 88; ++w) ++counts[weightedObstacle(w)];
  const std::map<int, int> expected = {{CONE_INDEX, 5},       {CAN_INDEX, 5},  {BIRD_INDEX, 5},
                                       {DOG_INDEX, 30},       {KID_INDEX, 26}, {TALL_KID_INDEX, 10},
                                       {DOUBLE_KIDS_INDEX, 7}};
  EXPECT_EQ(counts, expected);
  // The counts alone would not notice bands that swapped places, so the edges are checked too. The
  // dog and the kid each have a second band near the top, beginning at 73 and 83.
  EXPECT_EQ(weightedObstacle(5), CONE_INDEX);
  EXPECT_EQ(weightedObstacle(6), CAN_INDEX);
  EXPECT_EQ(weightedObstacle(72), DOUBLE_KIDS_INDEX);
  EXPECT_EQ(weightedObstacle(73), DOG_INDEX);
  EXPECT_EQ(weightedObstacle(83), KID_INDEX);
}

TEST(ObstacleChoice, GoalsLessonAndDistance) {
  struct Case {
    int g, goalsLeft, meters;
    std::int64_t next;
    int slot, goalsAfter;
  };
  // The first draw, g, decides on a goal, and the second picks among the other obstacles. In the
  // first row the goal is taken, which uses up the one goal left, so the second draw plays no
  // part. CONE_INDEX is the barrel, while the cone in these comments is CAN_INDEX.
  const Case cases[] = {
      {7, 1, 50, 1, GOAL_INDEX, 0},    // below P_GOAL with a goal left
      {8, 1, 50, 1, CONE_INDEX, 1},    // 8 is not below: the weights, 1 is the barrel
      {7, 0, 50, 16, DOG_INDEX, 0},    // no goals left
      {50, 1, 100, 88, KID_INDEX, 1},  // 100 m still by the weights
      {50, 1, 101, 8, BIRD_INDEX, 1},  // from 101 m: 1 to 8
  };
  for (const Case& c : cases) {
    SpawnFixture f;
    f.ob().score = c.meters;
    f.ob().isGoalExists = c.goalsLeft;
    f.draws({c.g, c.next});
    EXPECT_EQ(f.spawner.getObstecaleIndexes(), c.slot) << c.g << " " << c.meters;
    EXPECT_EQ(f.ob().isGoalExists, c.goalsAfter);
    EXPECT_FALSE(f.status().forceHard);
  }
  // The jump lesson forces the cone after the g draw.
  SpawnFixture f;
  // The lesson applies once the kick lesson is marked as shown and the jump lesson is not.
  f.hooks.record["kickOverShowed"] = true;
  f.draws({3, 40});
  EXPECT_EQ(f.spawner.getObstecaleIndexes(), CAN_INDEX);
  EXPECT_TRUE(f.status().forceHard);
  // The 40 is still queued, so the forced cone returned before any weight was drawn.
  EXPECT_EQ(f.run.draws.size(), 1u);
  f.hooks.record["jumpOverShowed"] = true;
  // This is added behind the leftover 40. The next choice therefore reads 40 as g, too high for a
  // goal, and 16 as the weight, which is the dog.
  f.draws({16});
  EXPECT_EQ(f.spawner.getObstecaleIndexes(), DOG_INDEX);
  EXPECT_FALSE(f.status().forceHard);
}

TEST(ObstacleChoice, SlotWalkPassesHardSlotsBelow70Metres) {
  struct Case {
    int from, meters, taken;
  };
  // At 69 m a pick of 8 or 6 ends at 4, while 9, 4 and 1 are taken as they are. At 70 m the hard
  // slots are taken directly.
  const Case cases[] = {{9, 69, 9}, {8, 69, 4}, {6, 69, 4}, {4, 69, 4}, {1, 69, 1},
                        {9, 70, 9}, {8, 70, 8}, {6, 70, 6}, {5, 70, 5}};
  for (const Case& c : cases) {
    SpawnFixture f;
    f.ob().score = c.meters;
    EXPECT_EQ(f.spawner.walkFrom(c.from), c.taken) << c.from << " at " << c.meters;
  }
  // The lesson's cone is taken below 70 m; live slots are walked past; the fifth is untested.
  SpawnFixture f;
  f.ob().score = 10;
  f.status().forceHard = true;
  EXPECT_EQ(f.spawner.walkFrom(CAN_INDEX), CAN_INDEX);
  f.status().forceHard = false;
  for (int n = 1; n <= 4; ++n) f.obstacle(n).alive = true;
  EXPECT_EQ(f.spawner.walkFrom(1), 1);  // 1, 4, 3, 2 live: 1 again, and it is live
  // A live pick places nothing.
  f.status().inEvent = EVENT_OBSTACLE;
  // Marks far ahead keep the event check from replacing the pending obstacle set above.
  f.ob().nextObsecalePos = f.ob().nextCoinPos = f.ob().nextLetterPos = f.ob().nextFirePos = 999;
  f.draws({50, 16});  // g, then the weights: the dog
  f.spawner.spawnStep(500);
  // The slot was only flagged live and never placed, so a parked x shows that the spawner left it
  // alone.
  EXPECT_EQ(f.obstacle(1).x, ObstacleSlot::kParkedX);
  EXPECT_TRUE(f.view.calls.empty());
}

TEST(Placing, ObstaclesStandOnTheirLinesAndTheGoalInTheAir) {
  SpawnFixture f;
  f.draws({40});
  f.spawner.activateObstecale(GOAL_INDEX, 500);
  const ObstacleSlot& goal = f.obstacle(GOAL_INDEX);
  EXPECT_EQ(goal.x, 555);
  EXPECT_EQ(goal.netX, 555);
  EXPECT_EQ(goal.y, 40);
  EXPECT_EQ(goal.netY, 70);
  EXPECT_EQ(goal.figureX, 555);
  EXPECT_EQ(goal.figureY, 40);
  f.spawner.activateObstecale(CAN_INDEX, 500);
  // y is the standing line less half the height: 280 - 20 = 260 for the cone, 273 - 15 = 258 for
  // the dog and 273 - 10 = 263 for the bird.
  EXPECT_EQ(f.obstacle(CAN_INDEX).y, 260);
  f.spawner.activateObstecale(DOG_INDEX, 500);
  EXPECT_EQ(f.obstacle(DOG_INDEX).y, 258);
  EXPECT_EQ(f.obstacle(DOG_INDEX).figureY, 273);
  EXPECT_TRUE(f.obstacle(DOG_INDEX).sensor);
  f.spawner.activateObstecale(BIRD_INDEX, 500);
  EXPECT_EQ(f.obstacle(BIRD_INDEX).figureX, 485);
  EXPECT_EQ(f.obstacle(BIRD_INDEX).figureY, 263 + 30);
  EXPECT_EQ(f.view.calls, (std::vector<std::string>{"start9", "start6", "start1", "start8"}));
}

TEST(Placing, LettersInOrderAndTheFireballOnlyWithoutOne) {
  SpawnFixture f;
  f.draws({0});
  f.spawner.placeLetter(500);
  EXPECT_TRUE(f.pickup(1).alive);  // Z
  EXPECT_EQ(f.pickup(1).y, 1);     // the draw of 1 to 200 clamped
  f.run.state.gameStats.letterZ = true;
  f.spawner.placeLetter(500);
  EXPECT_TRUE(f.pickup(2).alive);  // U
  f.run.state.gameStats.letterU = true;
  f.pickup(3).alive = true;  // N still on screen: nothing, not O
  f.spawner.placeLetter(500);
  EXPECT_FALSE(f.pickup(4).alive);
  // With the four letters collected and slot 3 free again, nothing is left to place.
  f.run.state.gameStats.letterN = f.run.state.gameStats.letterO = true;
  f.pickup(3).alive = false;
  f.spawner.placeLetter(500);
  EXPECT_FALSE(f.pickup(3).alive);

  f.view.firePad = true;
  f.spawner.placeFireball(500);
  EXPECT_FALSE(f.pickup(FIREBALL_SLOT).alive);
  f.view.firePad = false;
  // The height is clamped to the top of the 1 to 200 range, so 300 becomes 200.
  f.draws({300});
  f.spawner.placeFireball(500);
  EXPECT_TRUE(f.pickup(FIREBALL_SLOT).alive);
  EXPECT_EQ(f.pickup(FIREBALL_SLOT).y, 200);
}

TEST(Placing, ExtraCoinsBelowSlotTenOutsideUltra) {
  struct Case {
    int firstFree;
    std::int64_t r;
    bool ultra;
    int coins;
  };
  // An r of 95 adds a second coin and 100 a third, but only if the first free slot is below ten
  // and ultra is off.
  const Case cases[] = {{9, 94, false, 1},   {9, 95, false, 2}, {9, 100, false, 3},
                        {10, 100, false, 1}, {9, 100, true, 1}, {6, 95, false, 2}};
  for (const Case& c : cases) {
    SpawnFixture f;
    f.status().isUltraMode = c.ultra;
    for (int n = FIRST_COIN_SLOT; n < c.firstFree; ++n) f.pickup(n).alive = true;
    // A live coin in the next slot is moved, not skipped.
    f.pickup(c.firstFree + 1).alive = true;
    // 42 lies left of the spawn place at 500, so the count below only takes in coins that this
    // call moved.
    f.pickup(c.firstFree + 1).x = 42;
    f.pickup(c.firstFree + 2).x = 42;
    // In order: the first coin's height, r, then a height and a step to the right for each extra
    // coin. The steps add up, giving x 500 + 30 = 530 and 530 + 40 = 570.
    f.draws({100, c.r, 50, 30, 60, 40});
    f.spawner.placeCoins(500);
    int placed = 0;
    for (int n = c.firstFree; n <= std::min(PICKUP_COUNT, c.firstFree + 2); ++n)
      placed += f.pickup(n).x >= 500 ? 1 : 0;
    EXPECT_EQ(placed, c.coins) << c.firstFree << " r " << c.r << " ultra " << c.ultra;
    EXPECT_EQ(f.pickup(c.firstFree).ultra, c.ultra);
    if (c.coins >= 2) {
      EXPECT_EQ(f.pickup(c.firstFree + 1).x, 530);
    }
    if (c.coins == 3) {
      EXPECT_EQ(f.pickup(c.firstFree + 2).x, 570);
    }
  }
  // No free slot: nothing.
  SpawnFixture full;
  for (int n = FIRST_COIN_SLOT; n <= PICKUP_COUNT; ++n) full.pickup(n).alive = true;
  full.draws({5});
  full.spawner.placeCoins(500);
  // The unused 5 shows that the call gave up before drawing a height.
  EXPECT_EQ(full.run.draws.size(), 1u);
}

TEST(ObstacleStep, PassPointsGrowWithTheCountAndCountOnceOnAnExactLanding) {
  SpawnFixture f;
  f.status().obsCount = 9;
  f.spawner.activateObstecale(DOG_INDEX, 127);
  f.spawner.obstacleStep();  // 127 - 7 = 120: the edge itself counts
  EXPECT_EQ(f.status().obsCount, 10);
  // Points are 20 times the new count, so the tenth obstacle pays 200. A hard one pays 40 times,
  // so the eleventh pays 440 and the total is 640.
  EXPECT_EQ(f.view.passPoints, std::vector<int>{200});
  f.spawner.obstacleStep();  // 113: already passed
  EXPECT_EQ(f.status().obsCount, 10);
  f.spawner.activateObstecale(CAN_INDEX, 126);
  f.spawner.obstacleStep();
  EXPECT_EQ(f.view.passPoints.back(), 440);  // the 11th, hard
  EXPECT_EQ(f.status().newScore, 640);

  SpawnFixture ultra;
  ultra.status().isUltraMode = true;
  ultra.spawner.activateObstecale(DOG_INDEX, 127);
  ultra.spawner.obstacleStep();
  EXPECT_EQ(ultra.status().obsCount, 0);
  EXPECT_TRUE(ultra.view.passPoints.empty());
  EXPECT_TRUE(ultra.obstacle(DOG_INDEX).sensor);  // under x 210 in ultra: a sensor

  SpawnFixture solid;
  solid.spawner.activateObstecale(DOG_INDEX, 215);
  solid.spawner.obstacleStep();
  // The dog is placed as a sensor, and a step outside ultra makes it solid, even at 208, where
  // ultra would keep it a sensor.
  EXPECT_FALSE(solid.obstacle(DOG_INDEX).sensor);

  // The goal passes by its top.
  SpawnFixture goal;
  goal.draws({40});
  goal.spawner.activateObstecale(GOAL_INDEX, 72);  // top at 127
  goal.spawner.obstacleStep();
  EXPECT_EQ(goal.view.passPoints, std::vector<int>{20});
}

TEST(ObstacleStep, SombrerosArrowAndJumpChallenge) {
  SpawnFixture f;
  std::vector<std::string> alerts;
  for (int kid = 1; kid <= 10; ++kid) {
    // 125 - 7 = 118 crosses the pass line at 120 in a single step, so each round counts one
    // sombrero.
    f.spawner.activateObstecale(DOG_INDEX, 125);
    f.spawner.obstacleStep();
    f.obstacle(DOG_INDEX).alive = false;
  }
  EXPECT_EQ(f.status().sombreroCount, 10);
  // The first sombrero raises no alert; the second to the tenth raise one each, so index 3 belongs
  // to the fifth.
  EXPECT_EQ(f.hooks.alerts.size(), 9u);
  EXPECT_EQ(f.hooks.alerts.front(), "LittleMexican");    // at 2
  EXPECT_EQ(f.hooks.alerts[3], "LittleMexican");         // 5
  EXPECT_EQ(f.hooks.alerts[4], "BigMexican");            // 6
  EXPECT_EQ(f.hooks.alerts.back(), "MasterLaSombrero");  // 10
  // In the air the kid passes without a sombrero.
  f.ob().onGround = false;
  f.spawner.activateObstecale(DOG_INDEX, 125);
  f.spawner.obstacleStep();
  EXPECT_EQ(f.status().sombreroCount, 10);

  SpawnFixture cone;
  cone.spawner.activateObstecale(CAN_INDEX, 385);
  cone.spawner.obstacleStep();  // 378: the arrow shows
  EXPECT_EQ(cone.view.calls.back(), "arrow");
  // Moved by hand to just before the line, so the next step crosses -50 without walking the whole
  // field. The step after that must not report again.
  cone.obstacle(CAN_INDEX).x = -44;
  cone.spawner.obstacleStep();  // -51: crossed -50
  EXPECT_EQ(cone.hooks.count("report:jumpObstecale"), 1);
  EXPECT_EQ(cone.view.calls.back(), "hideArrow");
  cone.spawner.obstacleStep();
  EXPECT_EQ(cone.hooks.count("report:jumpObstecale"), 1);
}

TEST(ObstacleStep, LeavingTheField) {
  SpawnFixture f;
  f.draws({40});
  f.spawner.activateObstecale(GOAL_INDEX, -510);  // net at -455
  // A goal leaves much further out than other obstacles and is not parked: its net stays at -455 -
  // 7 = -462. The cone below goes at -142 and returns to its parked x.
  f.spawner.obstacleStep();
  EXPECT_FALSE(f.obstacle(GOAL_INDEX).alive);
  EXPECT_EQ(f.obstacle(GOAL_INDEX).netX, -462);  // stays where it left
  f.spawner.activateObstecale(CAN_INDEX, -135);
  f.spawner.obstacleStep();
  EXPECT_FALSE(f.obstacle(CAN_INDEX).alive);
  EXPECT_EQ(f.obstacle(CAN_INDEX).x, ObstacleSlot::kParkedX);
  f.spawner.activateObstecale(DOG_INDEX, 300);
  // A dead obstacle is removed on the next step wherever it stands, and the flag is cleared so
  // that the slot starts clean when used again.
  f.obstacle(DOG_INDEX).dead = true;  // a fireball shot hit it
  f.spawner.obstacleStep();
  EXPECT_FALSE(f.obstacle(DOG_INDEX).alive);
  EXPECT_FALSE(f.obstacle(DOG_INDEX).dead);

  // Only the height is scripted. The draw for extra coins comes from the seeded generator, so the
  // checks look at the first coin slot alone.
  f.draws({10});
  f.spawner.placeCoins(-90);
  f.spawner.pickupStep();
  // At -97 the coin is still in play; the next step takes it to -104, where it is freed and
  // parked.
  EXPECT_EQ(f.pickup(FIRST_COIN_SLOT).x, -97);
  f.spawner.pickupStep();
  EXPECT_FALSE(f.pickup(FIRST_COIN_SLOT).alive);
  EXPECT_EQ(f.pickup(FIRST_COIN_SLOT).x, PickupSlot::kParkedX);
}

}  // namespace
