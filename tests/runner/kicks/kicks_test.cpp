// The kick rules without a renderer: the rating windows, the kick's velocity, speed, points,
// multiplier and spree, the touches that swing and jump, the swing and jump motion, and the
// kick contact's air-kick gate.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runner/game_config.h"
#include "tests/runner/kicks/kick_fixture.h"

namespace {

using game::KickRating;
using kick_test::KickFixture;

TEST(KickRating, WindowsByTheBallsHeight) {
  struct Case {
    double y;
    KickRating rating;
  };
  const Case cases[] = {{179.9, KickRating::Early}, {180, KickRating::Good},
                        {199.9, KickRating::Good},  {200, KickRating::Perfect},
                        {240, KickRating::Perfect}, {240.1, KickRating::Good},
                        {260, KickRating::Good},    {260.1, KickRating::Late}};
  for (const Case& c : cases) EXPECT_EQ(game::rateGroundKick(c.y), c.rating) << c.y;
  EXPECT_EQ(game::kickPoints(KickRating::Perfect), 50);
  EXPECT_EQ(game::kickPoints(KickRating::Good), 20);
  EXPECT_EQ(game::kickPoints(KickRating::Air), 1);
  EXPECT_EQ(game::kickPoints(KickRating::Late), 1);
}

TEST(KickBall, SpeedChangesByRatingAndIsClampedAfterTheTopSpeedTest) {
  struct Case {
    double speed;
    double ballY;
    bool ground;
    bool held;
    double after;
    bool maxSpeed;
  };
  const Case cases[] = {
      {7, 220, true, false, 7 + (1 - 7.0 / 13), false},  // perfect: + inc
      {7, 175, true, false, 7 - 7.0 / 13 / 2, false},    // early: - dec / 2
      {7, 270, true, false, 7 - 7.0 / 13 / 2, false},    // late
      {7, 190, true, false, 7, false},                   // good: none
      {6.2, 150, false, false, 6, false},                // air: - dec, then the clamp
      {9.4, 220, true, false, 9.4 + (1 - 9.4 / 13), true},
      {0, 240, true, true, 6, false},      // the held ball: no change, clamped up
      {13.5, 220, true, false, 13, true},  // above the top: clamped down
  };
  for (const Case& c : cases) {
    KickFixture f;
    f.status().speed = c.speed;
    f.status().isStaticBall = c.held;
    f.ob().onGround = c.ground;
    f.hooks.ballPosY = c.ballY;
    f.kicks.kickBall();
    EXPECT_NEAR(f.status().speed, c.after, 1e-9) << c.speed << " at " << c.ballY;
    EXPECT_EQ(f.hooks.saw("report:maxSpeed"), c.maxSpeed) << c.speed;
    EXPECT_EQ(std::count(f.hooks.alerts.begin(), f.hooks.alerts.end(), "YouLittleRunner"),
              c.maxSpeed ? 1 : 0);
  }
  EXPECT_NEAR(7 + (1 - 7.0 / 13), 7.4615, 1e-4);
  EXPECT_NEAR(7 - 7.0 / 13 / 2, 6.7308, 1e-4);
}

TEST(KickBall, VelocityByLegHeaderAndFireball) {
  {
    KickFixture f;
    f.groundKick(220, true);
    EXPECT_EQ(f.view.vx, 0);
    EXPECT_EQ(f.view.vy, -450);  // -380 - 10 x power 7
    EXPECT_EQ(f.stats().bouncesLeft, 1);
    f.groundKick(220, false);
    EXPECT_EQ(f.view.vy, -240);  // -330 + 10 x skill 9
    EXPECT_EQ(f.stats().bouncesRight, 1);
    // Ground kicks spin the ball 400 less a draw of 1 to 800.
    EXPECT_GE(f.view.spin, -400);
    EXPECT_LE(f.view.spin, 399);
  }
  {
    KickFixture f;
    f.ob().onGround = false;
    f.kicks.body().accel = 10;  // still rising
    f.hooks.ballPosY = 120;
    f.view.spin = 50;
    f.kicks.kickBall();
    EXPECT_EQ(f.view.vy, -400);  // 120 / 150 = 0.8
    EXPECT_EQ(f.view.spin, 0);
    EXPECT_EQ(f.stats().bounces, 0);
    // Falling: y / 300.
    f.kicks.body().accel = 0;
    f.hooks.ballPosY = 150;
    f.kicks.kickBall();
    EXPECT_DOUBLE_EQ(f.view.vy, -250);
  }
  {
    KickFixture f;
    f.status().isFireLeg = true;
    f.groundKick(220);
    EXPECT_EQ(f.view.vx, 1000);
    EXPECT_EQ(f.view.vy, 0);
    EXPECT_TRUE(f.status().isUltraKick);
    EXPECT_FALSE(f.status().isFireLeg);
    EXPECT_TRUE(f.view.saw("fireShot"));
  }
}

// P perfect, X an imperfect (good) kick.
void kicksOf(KickFixture& f, const std::string& pattern) {
  for (char c : pattern) f.groundKick(c == 'P' ? 220 : 190);
}

TEST(KickBall, MultiplierSurvivesOneImperfectKick) {
  struct Case {
    std::string pattern;
    int kicksMulti, sreeCount, combo, consecutive;
    double score;
  };
  const Case cases[] = {
      {"PPXP", 3, 3, 4, 1, 50 + 100 + 60 + 150},
      {"PXX", 0, 0, 2, 0, 50 + 40 + 40},
      {"XXX", 0, 0, 0, 0, 60},
      {"P", 1, 1, 2, 1, 50},
  };
  for (const Case& c : cases) {
    KickFixture f;
    kicksOf(f, c.pattern);
    EXPECT_EQ(f.status().kicksMulti, c.kicksMulti) << c.pattern;
    EXPECT_EQ(f.status().sreeCount, c.sreeCount) << c.pattern;
    EXPECT_EQ(f.stats().combo, c.combo) << c.pattern;
    EXPECT_EQ(f.ob().consecutivePerfects, c.consecutive) << c.pattern;
    EXPECT_EQ(f.status().newScore, c.score) << c.pattern;
    EXPECT_EQ(f.view.texts.back(), "x" + std::to_string(c.kicksMulti + 1)) << c.pattern;
  }
  // The points text uses the multiplier before the kick; the next-multiplier text is one more.
  KickFixture f;
  kicksOf(f, "PP");
  EXPECT_EQ(f.view.texts[2], "+100 x3");
}

TEST(KickBall, ImperfectKickResetsWithAShakeOnlyForABadGroundKick) {
  KickFixture good;
  kicksOf(good, "X");
  EXPECT_EQ(good.status().shakeamount, 0);
  KickFixture late;
  late.groundKick(270);
  EXPECT_EQ(late.status().shakeamount, 10);
  EXPECT_EQ(late.stats().bouncesLate, 1);
  EXPECT_TRUE(late.view.saw("badBurst"));
  EXPECT_TRUE(late.view.saw("bad"));
  // One perfect before: no reset, no shake.
  KickFixture kept;
  kicksOf(kept, "P");
  kept.groundKick(270);
  EXPECT_EQ(kept.status().shakeamount, 0);
  EXPECT_EQ(kept.status().kicksMulti, 1);
}

TEST(KickBall, PerfectRunsMarkAchievementsChallengesPraiseAndUltra) {
  KickFixture f;
  kicksOf(f, std::string(20, 'P'));
  std::erase(f.hooks.alerts, "YouLittleRunner");
  // The highest that applies, at every perfect kick from its count on.
  ASSERT_EQ(f.hooks.alerts.size(), 18u);
  EXPECT_EQ(f.hooks.alerts[0], "Pellorir");
  EXPECT_EQ(f.hooks.alerts[4], "Pellorir");
  EXPECT_EQ(f.hooks.alerts[5], "BigDribbler");
  EXPECT_EQ(f.hooks.alerts[16], "BigDribbler");
  EXPECT_EQ(f.hooks.alerts[17], "DribbleMaster");
  EXPECT_EQ(f.hooks.count("report:perfect4"), 1);
  EXPECT_EQ(f.hooks.count("report:perfect6"), 1);
  EXPECT_EQ(f.hooks.count("report:kick5time"), 1);
  EXPECT_EQ(std::count(f.view.calls.begin(), f.view.calls.end(), "showReward"), 2);
  EXPECT_EQ(f.hooks.count("enterUltraMode"), 1);  // sreeCount 8 only
  EXPECT_EQ(f.stats().bouncesPerfect, 20);
}

// The kick at which each mark of a run first comes: a mark one kick early or late is a
// different game, and counting marks over a long run would not see it.
TEST(KickBall, EachMarkComesAtItsKick) {
  struct Case {
    std::string pattern, mark;
    std::vector<int> kicks;  // 1-based kicks at which the mark is made
  };
  const Case cases[] = {
      {std::string(20, 'P'), "report:kick5time", {5}},
      {std::string(20, 'X'), "report:kick5time", {5}},
      {std::string(20, 'P'), "report:perfect4", {4}},
      {std::string(20, 'P'), "report:perfect6", {6}},
      {std::string(20, 'P'), "enterUltraMode", {8}},
      {std::string(20, 'P'), "showReward", {4, 12}},
      {"PPPXPPPPPPPPPPPP", "showReward", {8, 16}},
  };
  for (const Case& c : cases) {
    KickFixture f;
    const auto marks = [&] {
      return c.mark == "showReward"
                 ? static_cast<int>(std::count(f.view.calls.begin(), f.view.calls.end(), c.mark))
                 : f.hooks.count(c.mark);
    };
    std::vector<int> at;
    for (std::size_t i = 0; i < c.pattern.size(); ++i) {
      const int before = marks();
      kicksOf(f, c.pattern.substr(i, 1));
      if (marks() > before) at.push_back(static_cast<int>(i) + 1);
    }
    EXPECT_EQ(at, c.kicks) << c.mark << " over " << c.pattern;
  }
}

TEST(KickBall, SoundsByRatingAndUltra) {
  KickFixture f;
  f.groundKick(270);
  f.groundKick(220);
  f.ob().onGround = false;
  f.kicks.kickBall();
  f.status().isUltraMode = true;
  f.groundKick(220);
  f.groundKick(175);
  const std::vector<std::string> kicks = {"Ball_Kick_Bad.mp3", "Ball_Kick_Perfect.mp3",
                                          "Ball_Kick_Perfect.mp3", "ultra", "Ball_Kick_Bad.mp3"};
  std::vector<std::string> heard;
  for (const auto& s : f.view.sounds)
    if (s.rfind("sounds/Multiplier", 0) != 0) heard.push_back(s);
  EXPECT_EQ(heard, kicks);
}

TEST(KickBall, SpreeUnitsCycleWithTheirTint) {
  KickFixture f;
  for (int n : {1, 9, 17, 25, 33}) f.kicks.updateScoreboard(n);
  EXPECT_EQ(f.view.spreeBlues, (std::vector<double>{1, 0.7, 0.4, 0.1, 0}));
  EXPECT_EQ(f.view.calls,
            (std::vector<std::string>{"spree1", "spree1", "spree1", "spree1", "spree1"}));
  EXPECT_EQ(f.view.sounds.front(), "sounds/Multiplier01.mp3");
  f.view.sounds.clear();
  f.status().isUltraMode = true;
  f.kicks.updateScoreboard(12);
  EXPECT_EQ(f.view.calls.back(), "spree4");
  EXPECT_TRUE(f.view.sounds.empty());
}

TEST(KickBall, TheTimingTipTakesAnEarlyKickAndSkipsTheRest) {
  KickFixture f;
  f.hooks.record["tipCircleShown"] = false;
  f.view.tip = true;
  f.groundKick(175);
  EXPECT_TRUE(f.view.saw("tip"));
  EXPECT_EQ(f.stats().bouncesEarly, 0);
  EXPECT_EQ(f.stats().bounces, 1);
  EXPECT_NEAR(f.status().speed, 7 - 7.0 / 13 / 2, 1e-9);
  EXPECT_EQ(f.status().newScore, 0);
  EXPECT_TRUE(f.view.texts.empty());
  // Past 15 m the early kick counts.
  f.ob().score = 15;
  f.groundKick(175);
  EXPECT_EQ(f.stats().bouncesEarly, 1);
}

TEST(KickBall, FirstRunCountsOpeningKicksPerfectAndSwapsLegs) {
  KickFixture f;
  f.hooks.record["gamesCount"] = 0;
  for (int i = 0; i < 8; ++i) f.groundKick(190, i % 2 == 0);
  EXPECT_EQ(f.status().sreeCount, 8);
  EXPECT_EQ(f.stats().bouncesGood, 8);  // counters keep the measured rating
  EXPECT_EQ(f.stats().swapBounces, 8);
  f.groundKick(190, false);  // the same leg again
  EXPECT_EQ(f.stats().swapBounces, 0);
  // Guidance gets each kick once its points are in (it clears them at the ninth).
  ASSERT_EQ(f.view.afterKickPoints.size(), 9u);
  EXPECT_EQ(f.view.afterKickPoints[8], f.status().newScore);
  EXPECT_GT(f.view.afterKickPoints[8], f.view.afterKickPoints[7]);
}

TEST(Touches, TwoFingersJumpPlainWithin100MsElseFlip) {
  for (double gap : {99.0, 100.0}) {
    KickFixture f;
    f.touch(1, 100, 1000);
    f.touch(2, 300, 1000 + gap);
    const bool plain = gap < 100;
    EXPECT_EQ(f.view.saw("jump"), plain);
    EXPECT_EQ(f.view.saw("saltaJump"), !plain);
    EXPECT_EQ(f.status().isSalta, !plain);
    EXPECT_FALSE(f.ob().onGround);
    EXPECT_EQ(f.kicks.body().accel, 19);
    EXPECT_EQ(f.kicks.body().kickTimer, 0);
    EXPECT_EQ(f.stats().jumps, 1);
    EXPECT_TRUE(f.ob().touchIDs.empty());
    // The landing: the jump's length less 300 ms.
    f.run.advance((plain ? 900 : 1200) - 301);
    EXPECT_FALSE(f.ob().onGround);
    f.run.advance(1);
    EXPECT_TRUE(f.ob().onGround);
  }
}

TEST(Touches, KickTouchesSwingOnTheGroundAndSetTheSideAnywhere) {
  KickFixture f;
  f.touch(1, 240, 500, 200);
  EXPECT_TRUE(f.status().isLeftLeg);
  EXPECT_EQ(f.kicks.body().kickTimer, 1);
  EXPECT_TRUE(f.view.saw("startKickLeft"));
  EXPECT_EQ(f.status().startY, 200);
  EXPECT_EQ(f.status().kickStart, 500);
  f.lift(1);
  EXPECT_TRUE(f.ob().touchIDs.empty());

  // In the air: the side changes, no swing starts.
  KickFixture air;
  air.ob().onGround = false;
  air.touch(1, 241, 0);
  EXPECT_FALSE(air.status().isLeftLeg);
  EXPECT_EQ(air.kicks.body().kickTimer, 0);

  // The held run: two fingers do not jump.
  KickFixture held;
  held.status().preventJump = true;
  held.touch(1, 100, 0);
  held.touch(2, 300, 10);
  EXPECT_TRUE(held.ob().onGround);
  EXPECT_EQ(held.stats().jumps, 0);

  // A lesson panel, a pause, the first run's moving ball: ignored.
  KickFixture panel;
  panel.status().isConfirmationRequired = true;
  panel.touch(1, 100, 0);
  EXPECT_TRUE(panel.ob().touchIDs.empty());
  KickFixture paused;
  paused.status().isGamePaused = true;
  paused.touch(1, 100, 0);
  EXPECT_TRUE(paused.ob().touchIDs.empty());
  KickFixture first;
  first.hooks.record["gamesCount"] = 0;
  first.stats().bounces = 3;
  first.touch(1, 100, 0);
  EXPECT_TRUE(first.ob().touchIDs.empty());
  first.stats().bounces = 4;
  first.touch(1, 100, 0);
  EXPECT_EQ(first.kicks.body().kickTimer, 1);
}

TEST(Touches, FirePadArmedInTheAirIsSpentByTheNextTouch) {
  KickFixture f;
  f.ob().onGround = false;
  f.view.firePad = true;
  f.touch(1, 450, 0, 300);
  EXPECT_TRUE(f.status().isFireLeg);
  EXPECT_TRUE(f.view.saw("hideFirePad"));
  f.lift(1);
  // The header that follows is an ordinary air kick.
  f.kicks.kickBall();
  EXPECT_EQ(f.view.vx, 0);
  f.touch(1, 100, 50);
  EXPECT_FALSE(f.status().isFireLeg);
}

TEST(HeroStep, SwingEndsAtTheTwelfthFrameAt85Degrees) {
  KickFixture f;
  f.touch(1, 300, 0, 200);
  for (int frame = 1; frame <= 11; ++frame) f.kicks.heroStep();
  EXPECT_EQ(f.kicks.body().kickTimer, 1);
  EXPECT_FALSE(f.view.saw("cancelKick"));
  f.kicks.heroStep();
  EXPECT_EQ(f.kicks.body().kickTimer, 0);
  EXPECT_TRUE(f.status().kickEnded);
  EXPECT_TRUE(f.view.saw("cancelKick"));
  ASSERT_EQ(f.view.angles.size(), 12u);
  EXPECT_EQ(f.view.angles.front(), -25);
  EXPECT_EQ(f.view.angles.back(), 85);
  // The swing's collider stood at the front shoe + 265; the next step parks it.
  EXPECT_EQ(f.kicks.colliders().kickX, game::BALL_X);
  f.kicks.heroStep();
  EXPECT_TRUE(f.kicks.colliders().kickParked());
}

TEST(HeroStep, AJumpRises78In12FramesAndLandsOnItsLine) {
  KickFixture f;
  f.kicks.body().y = 285;  // the run-start place snaps back at once
  f.kicks.heroStep();
  EXPECT_EQ(f.kicks.body().y, 234);
  f.kicks.jump(0);
  ASSERT_EQ(f.kicks.body().accel, 19);
  for (int i = 0; i < 12; ++i) f.kicks.heroStep();
  EXPECT_EQ(f.kicks.body().y, 234 - 78);
  for (int i = 0; i < 30; ++i) f.kicks.heroStep();
  EXPECT_EQ(f.kicks.body().y, 234);
}

TEST(HeroStep, AntiTunnelPutsAFastColliderOnTheBall) {
  EXPECT_EQ(game::antiTunnel(214, 200, 210), 210);  // 14 up, ball passed: on the ball
  EXPECT_EQ(game::antiTunnel(213, 200, 210), 200);  // 13 up: left alone
  EXPECT_EQ(game::antiTunnel(214, 200, 234), 234);  // old y + 20 still reaches the ball
  EXPECT_EQ(game::antiTunnel(214, 200, 235), 200);
  EXPECT_EQ(game::antiTunnel(214, 200, 199), 200);

  // A rising flip: the jump leg at the back shoe + 275, at most 230; the kick collider parked.
  KickFixture f;
  f.view.backAt = eng::Point{0, -60};
  f.touch(1, 100, 0);
  f.touch(2, 300, 500);
  ASSERT_TRUE(f.status().isSalta);
  f.kicks.heroStep();
  EXPECT_TRUE(f.kicks.colliders().kickParked());
  EXPECT_EQ(f.kicks.colliders().legY, 215);
  f.view.backAt = eng::Point{0, 0};
  f.kicks.heroStep();
  EXPECT_EQ(f.kicks.colliders().legY, 230);
}

TEST(HeroStep, RingSidesByAbVersion) {
  using Sides = std::pair<bool, bool>;
  EXPECT_EQ(game::ringSides(1, true, 0), (Sides{true, true}));
  EXPECT_EQ(game::ringSides(2, true, 0), (Sides{false, true}));
  EXPECT_EQ(game::ringSides(2, false, 0), (Sides{true, false}));
  EXPECT_EQ(game::ringSides(3, true, 0), (Sides{true, false}));
  EXPECT_EQ(game::ringSides(5, true, 3), (Sides{false, true}));
  EXPECT_EQ(game::ringSides(5, true, 4), (Sides{true, false}));
  EXPECT_EQ(game::ringSides(4, true, 4), (Sides{false, true}));
  EXPECT_EQ(game::ringSides(0, false, 1), (Sides{false, true}));
}

TEST(LegContact, OneAirKickPerJumpAndNoneFromThePlainJumpsLeg) {
  KickFixture f;
  f.kicks.legContact(false);
  f.run.advance(0);
  EXPECT_EQ(f.stats().bounces, 1);  // on the ground: a kick

  KickFixture air;
  air.ob().onGround = false;
  air.kicks.colliders().kickY = 150;
  air.kicks.legContact(true);  // the jump leg of a plain jump: used up, no kick
  air.run.advance(0);
  EXPECT_TRUE(air.status().ignoreHeader);
  EXPECT_TRUE(air.view.texts.empty());
  air.kicks.legContact(false);  // the jump's one air kick is gone
  air.run.advance(0);
  EXPECT_TRUE(air.view.texts.empty());

  KickFixture header;
  header.ob().onGround = false;
  header.kicks.colliders().kickY = 150;
  header.kicks.legContact(false);
  header.run.advance(0);
  EXPECT_EQ(header.view.texts.front(), "+1 x2");

  KickFixture above;
  above.ob().onGround = false;
  above.kicks.colliders().kickY = -10;
  above.kicks.legContact(false);
  above.run.advance(0);
  EXPECT_TRUE(above.view.texts.empty());
}

}  // namespace
