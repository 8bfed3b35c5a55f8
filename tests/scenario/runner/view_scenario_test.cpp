// The runner scene as it is built and as a run leaves it, in whole runs booted headless: the
// drawing order of its view, the collision filters of the bodies it makes, the obstacles' figures
// when a cone ends the run, and the goal figure after a goal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "actors/skeletal_actor.h"
#include "engine/display/group.h"
#include "engine/physics/body.h"
#include "engine/physics/physics_world.h"
#include "runner/fire_group.h"
#include "runner/game.h"
#include "runner/game_config.h"
#include "runner/obstacle_pool.h"
#include "tests/support/runner_launch.h"
#include "tests/support/test_app.h"

namespace {

using testing_support::prepareVeteran;
using testing_support::RunLaunch;

const nlohmann::json kNoLessons = {{"kickOverShowed", true}, {"jumpOverShowed", true}};

// The view from bottom to top: each row is one layer of the picture, by the names of what it
// holds. The kick bursts ride with the scoreboard (the good one, at the spree units) and with
// the floating points (the perfect and the bad one, at the ball).
const std::vector<std::vector<std::string>> kDrawingOrder = {
    {"gameBackground"},
    {"gameTiles"},
    {"gameForeground"},
    {"gameSpeedLine"},
    {"gameLowBallBand"},
    {"gameCoach", "gameBubble"},
    {"gamePause", "gameMute", "gameUnmute"},
    {"gamePickupBodies"},
    {"gameObstacleArrow"},
    {"gameHeroBody"},
    {"gameRefereeBody"},
    {"gameObstacles"},
    {"gameUltraDark", "gameUltraGlow"},
    {"gameScoreBoard", "gamePoints", "gameSpreeUnit", "gameGoodBurst", "gameFullSpree",
     "gameMultiplier", "gameNextMultiplier"},
    {"gamePickups"},
    {"gameGoalNet"},
    {"gameReward"},
    {"gameReferee"},
    {"gameLeftCircle", "gameLeftRing", "gameRightCircle", "gameRightRing", "gameMiddleRing"},
    {"gameLeftPad", "gameLeftIcon", "gameRightPad", "gameRightIcon", "gameFirePad", "gameFireIcon"},
    {"gameMarkerLayer"},
    {"gameHand"},
    {"gamePraise"},
    {"gameHero"},
    {"gamePerfectBurst", "gameBadBurst", "gameKickPoints", "gameKickPointsColour", "gamePassPoints",
     "gamePassPointsGreen"},
    {"gameKickCollider", "gameJumpLeg", "gameShadow", "gameGroundStrip"},
    {"fire"},
    {"ballon", "gameBallPictures"},
    {"gameKickToStart"},
    {"gameCoinsShadow", "gameCoins", "gameCoinIcon", "gameLetterZ", "gameLetterU", "gameLetterN",
     "gameLetterO"},
    {"gameChallengeBanner"},
    {"gamePauseScreen"},
    {"gameTipPanel"},
    {"gameContinue"},
};

TEST(RunnerViewScenario, TheViewIsDrawnFromTheFieldUpToTheContinueDialog) {
  testing_support::TempDir dir;
  prepareVeteran(dir.path());
  RunLaunch run(dir.path());
  ASSERT_EQ(run.current(), "game");
  std::map<std::string, std::size_t> rowOf;
  for (std::size_t r = 0; r < kDrawingOrder.size(); ++r) {
    for (const std::string& name : kDrawingOrder[r]) rowOf[name] = r;
  }
  // Each child of the view belongs to a row; the rows come one after another, each whole.
  const eng::Group& view = *run.scene->view();
  std::vector<std::size_t> rows;
  for (std::size_t i = 0; i < view.numChildren(); ++i) {
    const std::string& name = view.child(i)->name();
    const auto row = rowOf.find(name);
    ASSERT_NE(row, rowOf.end()) << "child " << i << " \"" << name << "\"";
    if (rows.empty() || rows.back() != row->second) rows.push_back(row->second);
  }
  std::vector<std::size_t> expected(kDrawingOrder.size());
  for (std::size_t r = 0; r < expected.size(); ++r) expected[r] = r;
  EXPECT_EQ(rows, expected);

  // Within the obstacles the figures stand over every body.
  const eng::Group& obstacles =
      dynamic_cast<const eng::Group&>(*run.launch.driver().find("gameObstacles"));
  const auto indexOf = [&](const eng::DisplayObject& object) {
    for (std::size_t i = 0; i < obstacles.numChildren(); ++i) {
      if (obstacles.child(i).get() == &object) return static_cast<int>(i);
    }
    return -1;
  };
  int topBody = -1, lowestFigure = static_cast<int>(obstacles.numChildren());
  for (int n = 1; n <= game::OBSTACLE_COUNT; ++n) {
    topBody = std::max(topBody, indexOf(run.scene->obstacleObject(n)));
    if (const game::SkeletalActor* figure = run.scene->obstacleFigure(n)) {
      const int at = indexOf(*figure->groupPtr());
      ASSERT_GE(at, 0) << n;
      lowestFigure = std::min(lowestFigure, at);
    }
  }
  EXPECT_LT(topBody, lowestFigure);
}

// One body kind the scene makes: its name, its type, how many, its category and its mask.
struct BodyRow {
  std::string name;
  eng::BodyType type;
  int count;
  std::uint16_t category, mask;
};

TEST(RunnerViewScenario, TheBodiesMeetByTheirCategoriesAndMasks) {
  testing_support::TempDir dir;
  prepareVeteran(dir.path());
  RunLaunch run(dir.path());
  ASSERT_EQ(run.current(), "game");
  using T = eng::BodyType;
  const std::vector<BodyRow> table = {
      {"ballon", T::Dynamic, 1, 2, 61},     {"leg", T::Static, 1, 1, 2},
      {"leg", T::Kinematic, 1, 8, 6},       {"monster", T::Kinematic, 1, 8, 6},
      {"gameOver", T::Kinematic, 1, 1, 2},  {"fire", T::Dynamic, 1, 64, 0},
      {"coin", T::Kinematic, 15, 16, 2},    {"chaser", T::Dynamic, 1, 4, 11},
      {"defender", T::Kinematic, 5, 16, 2}, {"cone", T::Dynamic, 1, 4, 11},
      {"trash", T::Dynamic, 1, 4, 11},      {"bird", T::Dynamic, 1, 4, 11},
      {"net", T::Kinematic, 1, 1, 2},       {"goal", T::Kinematic, 1, 1, 2},
  };
  const std::vector<eng::BodyPtr> bodies = run.scene->bodies();
  // Nothing else in the world: the list is every body there is.
  EXPECT_EQ(bodies.size(), run.launch.app().service<eng::PhysicsWorld>().bodyCount());
  for (const BodyRow& row : table) {
    const int found = static_cast<int>(std::count_if(bodies.begin(), bodies.end(), [&](auto& b) {
      return b && b->name() == row.name && b->type() == row.type && b->category() == row.category &&
             b->mask() == row.mask;
    }));
    EXPECT_EQ(found, row.count) << row.name;
  }
  int listed = 0;
  for (const BodyRow& row : table) listed += row.count;
  EXPECT_EQ(static_cast<int>(bodies.size()), listed);

  // The pairs that meet: the ball with everything but the booster effects; the hero body and
  // the jump leg with the cone, the barrel, the flying obstacle and the referee. No other.
  const auto key = [](const eng::Body& b) {
    return b.name() == "leg" && b.type() == T::Kinematic ? std::string("jump leg") : b.name();
  };
  std::set<std::pair<std::string, std::string>> meets;
  for (const eng::BodyPtr& a : bodies) {
    for (const eng::BodyPtr& b : bodies) {
      if (a == b || !(a->category() & b->mask()) || !(b->category() & a->mask())) continue;
      meets.insert(std::minmax(key(*a), key(*b)));
    }
  }
  std::set<std::pair<std::string, std::string>> expected;
  for (const char* other : {"leg", "jump leg", "monster", "gameOver", "coin", "chaser", "defender",
                            "cone", "trash", "bird", "net", "goal"}) {
    expected.insert(std::minmax(std::string("ballon"), std::string(other)));
  }
  for (const char* hero : {"monster", "jump leg"}) {
    for (const char* obstacle : {"cone", "trash", "bird", "chaser"}) {
      expected.insert(std::minmax(std::string(hero), std::string(obstacle)));
    }
  }
  EXPECT_EQ(meets, expected);
}

// A veteran's run in play, with no lessons due: a touch has started it ten frames ago.
struct VeteranRunInPlay {
  testing_support::TempDir dir;
  RunLaunch run{(prepareVeteran(dir.path(), kNoLessons), dir.path())};
  VeteranRunInPlay() {
    run.launch.driver().tap(300, 160);
    run.launch.frames(10);
  }
};

// A kid and the flying obstacle on the field when a cone ends the run: the kid plays its fail
// as the run stops being active, and at the stop both figures stand where their bodies are.
TEST(RunnerViewScenario, AConeEndsTheRunAndTheObstaclesFiguresStandAtTheirBodies) {
  VeteranRunInPlay inPlay;
  RunLaunch& run = inPlay.run;
  const game::GameStatus& s = run.state().gameStatus;
  ASSERT_TRUE(s.isGameActive);
  run.scene->spawner().activateObstecale(game::KID_INDEX, 520);
  run.scene->spawner().activateObstecale(game::BIRD_INDEX, 540);
  run.launch.frames(15);
  run.scene->spawner().activateObstecale(game::CAN_INDEX, 200);
  game::SkeletalActor& kid = *run.scene->obstacleFigure(game::KID_INDEX);
  game::SkeletalActor& bird = *run.scene->obstacleFigure(game::BIRD_INDEX);
  double played = 0;
  for (int i = 0; i < 60 && s.isGameActive; ++i) {
    played = kid.state().trackTime();
    run.launch.frames(1);
  }
  ASSERT_FALSE(s.isGameActive);
  ASSERT_EQ(run.state().gameStats.finishReason, "fallByCone");
  ASSERT_GT(played, 0.3);
  // The next frame's loop sees the run ended: the kid's animation starts again.
  run.launch.frames(1);
  EXPECT_LT(kid.state().trackTime(), played);
  EXPECT_EQ(kid.group().x(), run.scene->obstacleObject(game::KID_INDEX).x());

  for (int i = 0; i < 60 && run.scene->isUpdateRegistered(); ++i) run.launch.frames(1);
  ASSERT_FALSE(run.scene->isUpdateRegistered());
  for (const int slot : {game::KID_INDEX, game::BIRD_INDEX}) {
    SCOPED_TRACE(slot);
    ASSERT_TRUE(run.scene->spawner().obstacles().slot(slot).alive);
    const game::SkeletalActor& figure = *run.scene->obstacleFigure(slot);
    EXPECT_EQ(figure.groupPtr()->x(), run.scene->obstacleObject(slot).x());
    EXPECT_FALSE(figure.isRunning());
    EXPECT_GT(figure.groupPtr()->alpha(), 0);
  }
  // Stopped: nothing moves them afterwards.
  const double kidX = kid.group().x(), birdX = bird.group().x();
  const double kidPlayed = kid.state().trackTime();
  run.launch.frames(30);
  EXPECT_EQ(kid.group().x(), kidX);
  EXPECT_EQ(bird.group().x(), birdX);
  EXPECT_EQ(kid.state().trackTime(), kidPlayed);
}

// The ball meets the net; the net and the goal top jump out of its reach while the goal figure
// stays where it stood and leaves with the world, as far ahead of the net as it was.
TEST(RunnerViewScenario, AfterAGoalTheGoalFigureLeavesWithTheWorld) {
  VeteranRunInPlay inPlay;
  RunLaunch& run = inPlay.run;
  const game::GameStatus& s = run.state().gameStatus;
  ASSERT_TRUE(s.isGameActive);
  game::ObstacleSlot& goal = run.scene->spawner().obstacles().slot(game::GOAL_INDEX);
  run.scene->spawner().activateObstecale(game::GOAL_INDEX, 300);
  const eng::DisplayObject& figure = *run.scene->obstacleFigure(game::GOAL_INDEX)->groupPtr();
  const eng::DisplayObjectPtr ball = run.launch.driver().find("ballon");
  run.launch.frames(1);
  EXPECT_EQ(figure.x(), goal.netX);
  // The net is held on the ball until the contact.
  double atGoal = 0;
  for (int i = 0; i < 30 && !run.state().ob.isGoalScored; ++i) {
    goal.netX = ball->x() + s.speed;
    goal.netY = ball->y();
    run.launch.frames(1);
    atGoal = figure.x();
  }
  ASSERT_TRUE(run.state().ob.isGoalScored);
  EXPECT_GT(atGoal, 200);  // it never followed the net onto the ball
  run.launch.frames(4);
  ASSERT_TRUE(run.state().gameStats.isGoalScoredInTheGame);
  EXPECT_LT(goal.netX, 0);
  EXPECT_DOUBLE_EQ(figure.x() - goal.netX, atGoal);
  EXPECT_LT(figure.x(), atGoal);
}

// Ultra mode over a kicked run with a kid and coins ahead, captured in four languages: the dark
// layer over the field, the coach and the pause button, under the hero, the ball, the
// pick-ups and the scoreboard.
TEST(RunnerViewScenario, CapturesOfUltraModeInFourLanguages) {
  for (const char* language : testing_support::kCaptureLanguages) {
    testing_support::TempDir dir;
    testing_support::prepareVeteranSpeaking(dir.path(), language, kNoLessons);
    RunLaunch run(dir.path());
    run.launch.driver().tap(300, 160);
    run.launch.frames(10);
    ASSERT_TRUE(run.state().gameStatus.isGameActive) << language;
    run.scene->spawner().activateObstecale(game::KID_INDEX, 420);
    run.scene->spawner().placeCoins(330);
    run.scene->ultraMode().enterUltraMode();
    run.launch.frames(12);
    const std::filesystem::path file = testing_support::freshCapture("runner_ultra", language);
    run.launch.app().captureScreen(file.string());
    EXPECT_TRUE(run.state().gameStatus.isUltraMode) << language;
    // The effects' body flies with the ball: the physics step leaves them on it.
    eng::DisplayObjectPtr ball;  // hidden under the ultra ball
    for (std::size_t i = 0; i < run.scene->view()->numChildren(); ++i) {
      if (run.scene->view()->child(i)->name() == "ballon") ball = run.scene->view()->child(i);
    }
    ASSERT_NE(ball, nullptr);
    const eng::DisplayObjectPtr fire = run.scene->fireGroup().group();
    EXPECT_NEAR(fire->x(), ball->x(), 1) << language;
    EXPECT_NEAR(fire->y(), ball->y(), 1) << language;
    EXPECT_TRUE(std::filesystem::exists(file)) << language;
  }
}

}  // namespace
