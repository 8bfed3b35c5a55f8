// The runner's figures: kids and their shirts, the goal, the pick-ups, the referee and coach.
#include <deque>

#include "actors/ars.h"
#include "actors/bird.h"
#include "actors/bubble.h"
#include "actors/chaser.h"
#include "actors/coach.h"
#include "actors/coin.h"
#include "actors/goal.h"
#include "tests/actors/cast/cast_support.h"
#include "tests/actors/pose_check.h"

namespace {

using cast_test::CastTest;

// A draw that hands out the given numbers in turn.
game::RandomDraw fixedDraws(std::deque<std::int64_t> values) {
  auto queue = std::make_shared<std::deque<std::int64_t>>(std::move(values));
  return [queue](std::int64_t) {
    std::int64_t v = queue->front();
    queue->pop_front();
    return v;
  };
}

TEST_F(CastTest, KidShirtDrawTable) {
  struct Row {
    int draw, skin;
    bool faceBlank;
  };
  const Row rows[] = {{1, 1, false}, {2, 6, true}, {3, 3, true}, {4, 4, true}, {5, 5, true}};
  for (int kind = 1; kind <= 4; ++kind) {
    for (const Row& r : rows) {
      SCOPED_TRACE("kind " + std::to_string(kind) + " draw " + std::to_string(r.draw));
      game::Ars kid(kind, fixedDraws({r.draw}));
      EXPECT_EQ(kid.skinNumber(), 1);
      kid.init();
      frames(1);
      std::string skin = "BadGuy0" + std::to_string(r.skin);
      EXPECT_EQ(kid.skinNumber(), r.skin);
      EXPECT_EQ(skinName(kid), skin);
      EXPECT_EQ(current(kid), game::kidTypes[kind - 1].animation);
      EXPECT_TRUE(kid.state().loop());
      EXPECT_EQ(imagePath(kid, "Face"),
                r.faceBlank ? "balls/emptyBall.png" : "Kids/" + skin + "/Face.png");
      kid.pause();
    }
  }
}

TEST_F(CastTest, TallKidAlwaysWearsHisShirtAndFace) {
  int draws = 0;
  game::Ars kid(5, [&](std::int64_t) { return ++draws, 4; });
  for (int run = 0; run < 3; ++run) {
    kid.init();
    frames(1);
    EXPECT_EQ(kid.skinNumber(), 2);
    EXPECT_EQ(skinName(kid), "BadGuy02");
    EXPECT_EQ(imagePath(kid, "Face"), "Kids/BadGuy02/Face.png");
    EXPECT_EQ(current(kid), "EnemyTall");
    kid.pause();
  }
  EXPECT_EQ(draws, 0);
}

TEST_F(CastTest, TwoKidsKeepTheirOwnShirtsAndFaces) {
  game::Ars first(1, fixedDraws({1}));
  game::Ars second(2, fixedDraws({4}));
  first.init();
  second.init();
  frames(1);
  EXPECT_EQ(imagePath(first, "Face"), "Kids/BadGuy01/Face.png");
  EXPECT_EQ(imagePath(second, "Face"), "balls/emptyBall.png");
  EXPECT_EQ(imagePath(first, "Ball"), "balls/emptyBall.png");
  // A kid leaving the field and coming back draws again; the other keeps its own.
  first.pause();
  game::Ars third(3, fixedDraws({5}));
  third.init();
  frames(1);
  EXPECT_EQ(imagePath(first, "Face"), "Kids/BadGuy01/Face.png");
  EXPECT_EQ(imagePath(third, "Face"), "balls/emptyBall.png");
  EXPECT_EQ(skinName(second), "BadGuy04");
}

TEST_F(CastTest, KidFailRestartsItsAnimationFromTheStart) {
  game::Ars kid(4, fixedDraws({1}));
  kid.init();
  frames(10);
  EXPECT_GT(kid.state().trackTime(), 0);
  kid.fail();
  EXPECT_EQ(kid.state().trackTime(), 0);
  EXPECT_EQ(current(kid), "EnemySlide");
  EXPECT_TRUE(kid.state().loop());
}

TEST_F(CastTest, GoalScoredBeforeTheNetStartsIsReplacedByGoalIn) {
  game::GoalActor goal;
  frames(1);
  double start = app->now();
  goal.init();
  frames(3);
  EXPECT_EQ(current(goal), "");
  goal.goal();
  EXPECT_EQ(current(goal), "Score");
  before(start + 800);
  EXPECT_EQ(current(goal), "Score");
  until(start + 800);
  EXPECT_EQ(current(goal), "GoalIn");
  EXPECT_TRUE(goal.state().loop());
  // The delay is not stopped by pausing either.
  goal.goal();
  goal.pause();
  double again = app->now();
  goal.init();
  goal.pause();
  until(again + 900);
  EXPECT_EQ(current(goal), "GoalIn");
}

TEST_F(CastTest, LetterCoinShowsItsLetterOnTheCoinFace) {
  game::Coin letter("U");
  game::Coin plain;
  for (game::Coin* c : {&letter, &plain}) c->init();
  frames(1);
  EXPECT_EQ(imagePath(letter, "Coin"), "images/album/U.png");
  EXPECT_EQ(imagePath(plain, "Coin"), "Coin/Coin.png");
  EXPECT_EQ(current(letter), "Coin");
  // The coin's other parts are drawn as for a plain coin.
  letter.collect();
  frames(2);
  EXPECT_EQ(imagePath(letter, "Shine"), "Coin/Shine.png");
}

// Collect plays once and freezes at its end, for the coin and the fireball alike; a timer still
// pending when the pick-up starts again freezes it all the same.
TEST_F(CastTest, CollectFreezesThePickUpAfterOneRun) {
  for (bool fireball : {false, true}) {
    SCOPED_TRACE(fireball ? "fireball" : "coin");
    auto coin =
        fireball ? std::make_unique<game::Coin>("Fireball") : std::make_unique<game::Coin>();
    coin->init();
    EXPECT_EQ(current(*coin), fireball ? "animation" : "Coin");
    frames(1);
    double start = app->now();
    double length = coin->duration("Collect") * 1000;
    ASSERT_GT(length, 0);
    coin->collect();
    EXPECT_EQ(current(*coin), "Collect");
    before(start + length);
    EXPECT_TRUE(coin->isRunning());
    until(start + length);
    EXPECT_FALSE(coin->isRunning());

    frames(1);
    start = app->now();
    coin->collect();
    coin->pause();
    coin->init();
    EXPECT_TRUE(coin->isRunning());
    until(start + length);
    EXPECT_FALSE(coin->isRunning());
  }
}

TEST_F(CastTest, FireballDrawsFromItsOwnFolder) {
  game::Coin fireball("Fireball");
  fireball.init();
  frames(1);
  EXPECT_EQ(imagePath(fireball, "Fireball"), "Blue/Fireball.png");
}

// The referee and the coach are one figure each per app; neither shows anything before the
// first run starts them, and each continues where it stopped.
TEST_F(CastTest, RefereeAndCoachAreSingleAndWaitForTheFirstRun) {
  game::Chaser& referee = game::Chaser::get(app.app());
  EXPECT_EQ(&referee, &game::Chaser::get(app.app()));
  EXPECT_EQ(&game::Coach::get(app.app()), &game::Coach::get(app.app()));
  game::Coach& coach = game::Coach::get(app.app());
  EXPECT_EQ(referee.group().y(), 272);
  EXPECT_EQ(coach.group().y(), 240);
  EXPECT_EQ(current(referee), "Run");
  EXPECT_EQ(current(coach), "");
  frames(5);
  EXPECT_EQ(referee.group().numChildren(), 0u);

  referee.init();
  coach.init();
  frames(1);
  EXPECT_GT(referee.group().numChildren(), 0u);
  EXPECT_EQ(current(coach), "Run");
  EXPECT_EQ(imagePath(referee, "Ball"), "balls/emptyBall.png");
  EXPECT_EQ(imagePath(coach, "Ball"), "");

  referee.pause();
  double before = referee.state().trackTime();
  frames(20);
  referee.resume();
  frames(1);
  EXPECT_NEAR(referee.state().trackTime(), before + 1.0 / 30, 1e-9);

  // Verbs that pose at once, even while stopped.
  referee.pause();
  referee.catchHero();
  EXPECT_EQ(current(referee), "EnemyCatch");
  EXPECT_FALSE(referee.state().loop());
  coach.stand();
  EXPECT_EQ(current(coach), "EnemyStand");
  coach.walk();
  EXPECT_EQ(current(coach), "Run");
  referee.chase();
  EXPECT_EQ(current(referee), "EnemyCatch");
}

// At each run start the runner calls the referee's init: he goes on running from where he is,
// his "Run" not set again.
TEST_F(CastTest, RefereeInitContinuesHisRun) {
  game::Chaser& referee = game::Chaser::get(app.app());
  referee.init();
  frames(10);
  referee.pause();
  double track = referee.state().trackTime();
  ASSERT_GT(track, 0);
  referee.init();
  EXPECT_EQ(current(referee), "Run");
  EXPECT_EQ(referee.state().trackTime(), track);
  referee.pause();
}

// The end of a run poses the referee and the coach while their steps are stopped: walk, stand
// and the catch are applied and drawn in the call.
TEST_F(CastTest, RefereeAndCoachPoseAtOnceWhileStopped) {
  using pose_check::showsFrame;
  game::Chaser& referee = game::Chaser::get(app.app());
  game::Coach& coach = game::Coach::get(app.app());
  for (game::OfficialActor* official :
       {static_cast<game::OfficialActor*>(&referee), static_cast<game::OfficialActor*>(&coach)}) {
    official->init();
    frames(10);
    official->pause();
    official->stand();
    EXPECT_TRUE(showsFrame(*official, "EnemyStand", 0));
    official->walk();
    EXPECT_TRUE(showsFrame(*official, "Run", 0));
  }
  referee.catchHero();
  EXPECT_TRUE(showsFrame(referee, "EnemyCatch", 0));
}

// The net is set up again at each init, before its "GoalIn" starts, whatever pose the last
// goal left it in.
TEST_F(CastTest, GoalInitRestoresTheSetupPose) {
  game::GoalActor goal;
  goal.init();
  frames(3);
  goal.goal();
  until(app->now() + goal.duration("Score") * 1000 + 100);
  goal.pause();
  auto& bones = goal.skeleton().bones();
  auto atSetup = [&] {
    for (const eng::Bone& b : bones) {
      const eng::BoneData& d = b.data();
      if (b.pose.x != d.x || b.pose.y != d.y || b.pose.rotation != b.setupRotation() ||
          b.pose.scaleX != d.scaleX || b.pose.scaleY != d.scaleY) {
        return false;
      }
    }
    return true;
  };
  ASSERT_FALSE(atSetup()) << "the goal's last pose is its setup pose: nothing to tell apart";
  goal.init();
  EXPECT_TRUE(atSetup());
  goal.pause();
}

TEST_F(CastTest, BubbleStaysRegisteredOnceAcrossRunStarts) {
  game::Bubble bubble;
  EXPECT_EQ(current(bubble), "GoodIn");
  bubble.init();
  frames(3);
  bubble.init();
  bubble.init();
  double before = bubble.state().trackTime();
  frames(1);
  EXPECT_NEAR(bubble.state().trackTime(), before + 1.0 / 30, 1e-9);
  bubble.bad();
  EXPECT_EQ(current(bubble), "BadIn");
  bubble.floor();
  EXPECT_EQ(current(bubble), "BadIn");
  bubble.good();
  EXPECT_EQ(current(bubble), "GoodIn");
  EXPECT_FALSE(bubble.state().loop());
}

TEST_F(CastTest, FlyingObstacleIsMirroredAndPlaysOnce) {
  game::Bird bird;
  EXPECT_TRUE(bird.skeleton().flipX());
  bird.init();
  EXPECT_EQ(current(bird), "Idel");
  EXPECT_FALSE(bird.state().loop());
}

}  // namespace
