// The world without a scene: metres and the first tile's threshold, the referee's speed steps
// and his chase, speed lines, layer chains and their overlaps, the low ball, the shadow, and
// the frame loop's order and hold.
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "runner/game_config.h"
#include "tests/runner/run_state/run_fixture.h"

namespace {

using nlohmann::json;
using run_test::RunFixture;

// A run started and released (as by the first kick) at this speed.
void startMoving(RunFixture& f, double speed) {
  static json record = json::object();
  record = {{"gamesCount", 5}};
  f.show(&record);
  f.release();
  f.state.gameStatus.speed = speed;
}

// The moving frame (from 1) at which the first metre is counted.
int firstMeterFrame(double screenWidth, double speed) {
  RunFixture f(screenWidth);
  startMoving(f, speed);
  for (int frame = 1; frame <= 100; ++frame) {
    f.life.update();
    if (f.state.ob.score > 0) return frame;
  }
  return -1;
}

TEST(WorldMeters, FirstTilePassesTheThresholdByTheMargin) {
  // 1136 x 640 letterboxes 568 content units: a margin of 44.
  EXPECT_EQ(firstMeterFrame(568, 7), 5);
  EXPECT_EQ(firstMeterFrame(480, 7), 1);
}

TEST(WorldMeters, NothingCountsWhileTheBallIsHeld) {
  RunFixture f;
  json record = json::object();
  f.show(&record);
  for (int i = 0; i < 50; ++i) f.life.update();
  EXPECT_EQ(f.state.ob.score, 0);
  EXPECT_EQ(f.world.tiles()[0], -82);
  EXPECT_EQ(f.hooks.count("heroStep"), 50);
  EXPECT_FALSE(f.hooks.saw("obstacleStep"));
}

TEST(WorldMeters, EveryMetreAfter82UnitsWithRewardsAndSpawnsAtThePlace) {
  RunFixture f;
  startMoving(f, 8.2);
  for (int i = 0; i < 101; ++i) f.life.update();
  // The first at frame 1, the second when tile 2 passes the threshold (frame 9), then one
  // every 10 frames.
  EXPECT_EQ(f.state.ob.score, 11);
  ASSERT_EQ(f.hooks.rewardsAt.size(), 11u);
  EXPECT_EQ(f.hooks.rewardsAt.front(), 1);
  EXPECT_EQ(f.hooks.rewardsAt.back(), 11);
  // A recycled tile goes to the end of the row, 82 right of the tile before it.
  ASSERT_FALSE(f.hooks.spawnsAt.empty());
  EXPECT_NEAR(f.hooks.spawnsAt.front(), 9 * 82 - 8.2, 1e-9);
}

TEST(WorldReferee, SpeedStepsEvery20MetresFrom60) {
  RunFixture f;
  startMoving(f, 7);
  std::map<int, double> at;
  for (int i = 0; i < 2000 && f.state.ob.score < 150; ++i) {
    f.life.update();
    at[f.state.ob.score] = f.state.ob.refereeSpeed;
  }
  EXPECT_EQ(at[59], 5);
  EXPECT_EQ(at[60], 5.5);
  EXPECT_EQ(at[79], 5.5);
  EXPECT_EQ(at[80], 6);
  EXPECT_EQ(at[100], 6.5);
  EXPECT_EQ(at[120], 7);
  EXPECT_EQ(at[140], 7);
}

TEST(WorldReferee, ASlowRefereeFallsBackToMinus200AndStaysThere) {
  RunFixture f;
  startMoving(f, 8);
  f.life.update();
  EXPECT_EQ(f.state.gameStatus.chaserLocation, -53);
  for (int i = 0; i < 100; ++i) f.life.update();
  EXPECT_EQ(f.state.gameStatus.chaserLocation, -200);
  // The start at -50 is not a fall below 0.
  EXPECT_FALSE(f.hooks.saw("refereeWalk"));
  EXPECT_FALSE(f.hooks.saw("report:runFromBully"));
  // Figure at the larger of the screen's left edge less 200 and the distance value.
  EXPECT_EQ(f.world.refereeFigureX(), -200);
  EXPECT_EQ(f.world.refereeBodyX(), -120);
}

TEST(WorldReferee, ChaseOnlyAtZeroAndHalvedFromTen) {
  RunFixture f(568);
  startMoving(f, 5);
  game::GameStatus& s = f.state.gameStatus;
  f.state.ob.refereeSpeed = 7;  // 2 units faster
  s.chaserLocation = -4;
  f.life.update();
  EXPECT_EQ(s.chaserLocation, -2);
  EXPECT_FALSE(f.hooks.saw("refereeChase"));
  f.life.update();
  EXPECT_EQ(s.chaserLocation, 0);
  EXPECT_EQ(f.hooks.count("refereeChase"), 1);
  for (int i = 0; i < 4; ++i) f.life.update();
  EXPECT_EQ(s.chaserLocation, 8);
  f.life.update();
  EXPECT_EQ(s.chaserLocation, 10);
  f.life.update();  // from 10 on he closes in at half the difference
  EXPECT_EQ(s.chaserLocation, 11);
  EXPECT_EQ(f.world.refereeFigureX(), 11);
  EXPECT_EQ(f.world.refereeBodyX(), 91);
  // Falling back below 0 walks and reports the challenge, once.
  f.state.ob.refereeSpeed = 0;
  for (int i = 0; i < 5; ++i) f.life.update();
  EXPECT_EQ(f.hooks.count("refereeWalk"), 1);
  EXPECT_EQ(f.hooks.count("report:runFromBully"), 1);
  EXPECT_EQ(f.hooks.count("refereeChase"), 1);
}

// One referee step across 0 each way, the edges included: standing at 0 is chasing, so a step
// back from exactly 0 walks and pays the escape, and a step up to exactly 0 chases.
TEST(WorldReferee, EachStepAcrossZeroSwitchesHisGait) {
  struct Case {
    double from, refereeSpeed, speed;
    int walks, chases;
  };
  const Case cases[] = {
      {0, 3, 5, 1, 0},    // 0 -> -2
      {1, 3, 5, 1, 0},    // 1 -> -1
      {-2, 7, 5, 0, 1},   // -2 -> 0
      {-3, 7, 5, 0, 0},   // -3 -> -1
      {0, 5, 5, 0, 0},    // stays at 0
      {-1, 3, 5, 0, 0},   // -1 -> -3
      {0, 7, 5, 0, 0},    // 0 -> 2
  };
  for (const Case& c : cases) {
    RunFixture f(568);
    startMoving(f, c.speed);
    f.state.ob.refereeSpeed = c.refereeSpeed;
    f.state.gameStatus.chaserLocation = c.from;
    f.life.update();
    EXPECT_EQ(f.hooks.count("refereeWalk"), c.walks) << "from " << c.from;
    EXPECT_EQ(f.hooks.count("report:runFromBully"), c.walks) << "from " << c.from;
    EXPECT_EQ(f.hooks.count("refereeChase"), c.chases) << "from " << c.from;
  }
}

TEST(WorldReferee, StandsOnceTheRunIsNoLongerActive) {
  RunFixture f;
  startMoving(f, 8);
  f.life.update();
  f.state.gameStatus.isGameActive = false;
  const double at = f.state.gameStatus.chaserLocation;
  f.life.update();
  f.life.update();
  EXPECT_EQ(f.state.gameStatus.chaserLocation, at);
  // The kids react on the first inactive frame only.
  EXPECT_EQ(f.hooks.count("kidsFail"), 1);
}

TEST(WorldLines, ShowAndMoveOnlyAboveSpeed6) {
  for (double speed : {6.0, 6.01}) {
    RunFixture f;
    startMoving(f, speed);
    // Every recycled tile lights line 1 (draw 1).
    f.draws = {1};
    f.life.update();  // tile 1 recycles at once and lights line 1 at its place + 40
    const auto line = f.world.lines()[0];
    ASSERT_TRUE(line.alive) << speed;
    const double x0 = line.x;
    f.life.update();
    const auto moved = f.world.lines()[0];
    if (speed > 6) {
      EXPECT_EQ(moved.alpha, 0.2);
      EXPECT_NEAR(moved.x, x0 - 3 * speed, 1e-9);
    } else {
      EXPECT_EQ(moved.alpha, 0);
      EXPECT_EQ(moved.x, x0);
    }
  }
}

TEST(WorldLines, DrawsAbove9LightNothing) {
  RunFixture f;
  startMoving(f, 8);
  f.draws = {10};
  f.life.update();
  for (const auto& line : f.world.lines()) EXPECT_FALSE(line.alive);
}

// Layer images all of one size.
game::LayerSet::ImageSize sized(double w, double h = 100) {
  return [w, h](const game::LayerRow&) { return std::pair{w, h}; };
}

TEST(WorldLayers, ChainLengthsHangingRowsAndLevels) {
  const std::vector<game::LayerRow> rows = {
      {.image = "wide", .divisor = 1, .y = 100, .level = 1},
      {.image = "top",
       .divisor = 10,
       .y = 40,
       .hangs = true,
       .scaleX = 1,
       .scaleY = 1.2,
       .level = 2},
      {.level = 2, .emitter = "emitter.json"},
  };
  game::LayerSet wide;
  wide.build({rows[0]}, sized(600), 568, 44);
  EXPECT_EQ(wide.copies().size(), 2u);
  game::LayerSet narrow;
  narrow.build({rows[0]}, sized(200), 568, 44);
  ASSERT_EQ(narrow.copies().size(), 5u);  // floor(568 / 200) + 3
  EXPECT_EQ(narrow.copies()[0].x, 100 - 44);
  EXPECT_EQ(narrow.copies()[4].x, 200 * 4.5 - 44);
  EXPECT_EQ(narrow.copies()[4].count, 5);
  game::LayerSet none;
  none.build({rows[0]}, sized(0), 568, 44);
  EXPECT_EQ(none.copies().size(), 1u);

  game::LayerSet all;
  all.build(rows, sized(600, 100), 480, 0);
  ASSERT_EQ(all.copies().size(), 5u);
  EXPECT_EQ(all.copies()[2].y, 40 + 60);  // hangs from its top by half its drawn height
  all.layOut(2, 0);
  EXPECT_EQ(all.copies()[0].alpha, 0);
  EXPECT_EQ(all.copies()[2].alpha, 1);
  EXPECT_EQ(all.copies()[4].alpha, 1);  // the level's emitter group
  // Only the current level moves.
  all.move(10, 2, 0);
  EXPECT_EQ(all.copies()[0].x, 300);
  EXPECT_EQ(all.copies()[2].x, 299);
}

TEST(WorldLayers, RecycledCopiesOverlapBy5AndBy5PlusAStep) {
  game::LayerSet set;
  set.build({{.image = "a", .divisor = 2, .y = 100, .level = 1}}, sized(200), 480, 0);
  ASSERT_EQ(set.copies().size(), 5u);
  const double step = 10.0 / 2;
  // Run until the first copy leaves: it follows the chain's last copy, already moved.
  for (int i = 0; i < 1000; ++i) {
    set.move(10, 1, 0);
    const auto& c = set.copies();
    if (c[0].x > c[4].x) {
      EXPECT_NEAR(c[0].x - c[4].x, 200 - 5 - step, 1e-9);
      break;
    }
  }
  // Then the second copy leaves and follows the first, which moves after it that frame.
  for (int i = 0; i < 1000; ++i) {
    set.move(10, 1, 0);
    const auto& c = set.copies();
    if (c[1].x > c[0].x) {
      EXPECT_NEAR(c[1].x - c[0].x, 200 - 5, 1e-9);
      return;
    }
  }
  FAIL() << "the second copy never came round";
}

TEST(WorldLevels, NextLevelWrapsFrom5To1) {
  RunFixture f;
  f.world.buildLayers(sized(600));
  f.state.gameStatus.level = 4;
  f.world.moveToNextLevel();
  EXPECT_EQ(f.state.gameStatus.level, 5);
  f.world.moveToNextLevel();
  EXPECT_EQ(f.state.gameStatus.level, 1);
  for (const auto& c : f.world.background().copies()) {
    EXPECT_EQ(c.alpha, c.level == 1 ? 1 : 0);
  }
}

TEST(WorldGround, LowBallSlowsTo5AndLiftsASlowerWorld) {
  RunFixture f;
  startMoving(f, 8);
  f.hooks.ballPosY = 260;
  for (int i = 0; i < 200; ++i) f.life.update();
  EXPECT_EQ(f.state.gameStatus.speed, game::MIN_SPEED - 1);
  f.state.gameStatus.speed = 2;  // after ground bounces
  f.life.update();
  EXPECT_EQ(f.state.gameStatus.speed, 5);
}

TEST(WorldGround, BandFadesInThenFlickersAndAKickClearsIt) {
  RunFixture f;
  startMoving(f, 8);
  f.hooks.ballPosY = 260;
  for (int i = 0; i < 4; ++i) f.life.update();
  EXPECT_EQ(f.world.bandCounter(), 4);
  EXPECT_TRUE(f.timers.empty());
  f.life.update();
  EXPECT_DOUBLE_EQ(f.world.bandAlpha(), 0.05);
  EXPECT_EQ(f.timers.size(), 6u);  // a 50 ms flicker, 6 times
  f.advance(50);
  EXPECT_DOUBLE_EQ(f.world.bandAlpha(), 0.65);
  f.world.clearBand();
  f.advance(50);
  EXPECT_EQ(f.world.bandAlpha(), 0);
}

TEST(WorldGround, BallDriftsBackToItsColumn) {
  RunFixture f;
  startMoving(f, 8);
  f.hooks.ballPosX = game::BALL_X + 3;
  f.life.update();
  EXPECT_EQ(f.hooks.ballPosX, game::BALL_X + 2);
  f.life.update();
  f.life.update();
  EXPECT_EQ(f.hooks.ballPosX, game::BALL_X + 1);  // within 1 unit it stays
  f.hooks.ballPosX = game::BALL_X - 5;
  f.life.update();
  EXPECT_EQ(f.hooks.ballPosX, game::BALL_X - 4);
}

TEST(WorldGround, ShakesPlayTheirFrames) {
  RunFixture f;
  startMoving(f, 8);
  f.state.gameStatus.shakeamount = 10;
  f.state.gameStatus.shakeamount2 = 10;
  // Scene: s from 1..10 is 10, x and y drawn apart. Multiplier: s from 1..6.
  f.draws = {10, -7, 9, 6, 2, -6};
  f.life.update();
  EXPECT_EQ(f.world.sceneShake().x, -7);
  EXPECT_EQ(f.world.sceneShake().y, 9);
  EXPECT_EQ(f.world.multiplierShake().x, 2);
  EXPECT_EQ(f.world.multiplierShake().y, -6);
  EXPECT_EQ(f.state.gameStatus.shakeamount, 9);
  EXPECT_EQ(f.state.gameStatus.shakeamount2, 9);
}

TEST(WorldGround, ShadowScaleFromTheBallsHeight) {
  EXPECT_DOUBLE_EQ(game::World::shadowScaleAt(273), 0.3);
  EXPECT_DOUBLE_EQ(game::World::shadowScaleAt(136.5), 0.15);
  EXPECT_EQ(game::World::shadowScaleAt(-300), 0);
  EXPECT_DOUBLE_EQ(game::World::shadowScaleAt(300), 0.3);
}

}  // namespace
