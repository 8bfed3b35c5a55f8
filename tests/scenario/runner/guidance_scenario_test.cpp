// First-run guidance and the HUD's run feedback in whole runs booted headless: a player who
// answers every panel and kicks at every freeze on the hand's side goes through the first run
// from its welcome dialog; veterans meet the middle ring, the lessons, the arrow, the floating
// points, the challenge banner and the jump-over help, with the sounds of each.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/achivmentsManager.h"
#include "core/commonData.h"
#include "core/record_files.h"
#include "core/record_store.h"
#include "core/translation.h"
#include "engine/input/script.h"
#include "engine/scene/scene_manager.h"
#include "engine/util/number_text.h"
#include "runner/game.h"
#include "runner/game_config.h"
#include "runner/guidance.h"
#include "runner/hud.h"
#include "runner/obstacle_pool.h"
#include "tests/support/run_game.h"
#include "tests/support/runner_launch.h"
#include "tests/support/heard_sounds.h"
#include "tests/support/test_app.h"
#include "tests/support/timed_kicker.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::prepareVeteran;
using testing_support::RunLaunch;

using testing_support::HeardSounds;

// The names of a data folder's analytics events, in order.
std::vector<std::string> eventNames(const fs::path& data) {
  std::vector<std::string> names;
  for (const json& e : testing_support::analyticsEvents(data)) names.push_back(e.value("name", ""));
  return names;
}

int countOf(const std::vector<std::string>& names, const std::string& name) {
  return static_cast<int>(std::count(names.begin(), names.end(), name));
}

// The player of a guided run: OK on every panel once its button shows, a kick on the side of
// the hand shown whenever the ball is held, two fingers for the jump-over lesson, and, once
// the ball moves freely, a tap on the right half as the falling ball passes y 215. Until the
// first OK (the welcome's) it touches nothing but that button.
struct GuidedPlayer {
  GuidedPlayer(testing_support::GameLaunch& launch, game::GameScene& scene, bool welcome)
      : launch(launch), scene(scene), started(!welcome), ball(launch.driver().find("ballon")) {}

  // One held-ball kick: the side tapped ('L', 'R'; '-' with no single hand shown), the ground
  // kicks before it and the ball's y.
  struct Kick {
    char side;
    int bounces;
    double y;
  };

  eng::ScriptDriver& d() { return launch.driver(); }
  const game::GameStatus& s() { return scene.runState().gameStatus; }
  int bounces() { return scene.runState().gameStats.bounces; }

  bool okShown() {
    auto panel = d().find("gameTipPanel");
    auto ok = d().find("boosterButton");
    return panel && ok && panel->alpha() == 1 && ok->alpha() == 1;
  }

  void frame() {
    const double y = ball->y();
    const bool held =
        s().isGameActive && s().isStaticBall && !s().isConfirmationRequired && !s().isGamePaused;
    if (wait > 0) {
      --wait;
    } else if (okShown()) {
      d().tapName("boosterButton");
      ++oks;
      started = true;
      wait = 3;
    } else if (started && held && s().preventKick) {
      // Two fingers landing together: the jump whose header meets the ball over the head.
      d().down(90, 100, 160);
      d().down(91, 380, 160);
      liftJump = true;
      ++jumps;
      wait = 10;
    } else if (started && held) {
      const bool left = scene.guidance().handShown(game::Side::Left);
      const bool right = scene.guidance().handShown(game::Side::Right);
      const char side = left && !right ? 'L' : right && !left ? 'R' : '-';
      kicks.push_back({side, bounces(), y});
      d().tap(side == 'L' ? 100 : 380, 160);
      wait = 10;
    } else if (started && movingKicks && s().isGameActive && !s().isStaticBall && lastY < 215 &&
               y >= 215) {
      d().tap(380, 160);
    }
    launch.frames(1);
    // The first run's points just after its ninth ground kick; ultra mode at the eighth; the
    // moment the run stops being active.
    if (bounces() == 9 && pointsAtNine < 0) pointsAtNine = s().newScore;
    if (bounces() == 8 && eighthAt < 0) {
      eighthAt = launch.app().now();
      ultraAtEight = s().isUltraMode;
    }
    if (!s().isGameActive && endedAt < 0) endedAt = launch.app().now();
    if (liftJump) {
      d().up(90, 100, 160);
      d().up(91, 380, 160);
      liftJump = false;
    }
    lastY = y;
  }

  // Plays until the run has stopped or `until` holds, at most `frames` frames.
  template <typename Until>
  void play(int frames, Until until) {
    for (int i = 0; i < frames && scene.isUpdateRegistered() && !until(); ++i) {
      // The first run's ball is kicked only where it freezes until its eighth ground kick.
      movingKicks = !scene.guidance().isFirstRun() || bounces() >= 8;
      frame();
    }
  }
  void play(int frames) {
    play(frames, [] { return false; });
  }

  testing_support::GameLaunch& launch;
  game::GameScene& scene;
  bool started;
  // The plain ball, kept: the driver finds only what is shown, and ultra mode hides it.
  eng::DisplayObjectPtr ball;
  bool movingKicks = true;
  int wait = 0, oks = 0, jumps = 0;
  double pointsAtNine = -1, eighthAt = -1, endedAt = -1;
  bool ultraAtEight = false;
  bool liftJump = false;
  double lastY = 240;
  std::vector<Kick> kicks;
};

// Puts an obstacle at x 420 and plays until its lesson freezes the run; the obstacle's x then.
double placeUntilLesson(RunLaunch& run, GuidedPlayer& player, int slot) {
  const game::GameStatus& s = run.state().gameStatus;
  run.scene->spawner().activateObstecale(slot, 420);
  player.play(30 * 5, [&] { return s.isConfirmationRequired; });
  EXPECT_TRUE(s.isConfirmationRequired) << slot;
  return run.scene->spawner().obstacles().slot(slot).x;
}

// A tap on the right half kicks the held ball; the run moves a third of a second later.
void kickTheHeldBall(RunLaunch& run) {
  run.launch.driver().tap(300, 160);
  run.launch.frames(10);
}

// The first challenge on offer with a prize, as the game-over list offers it.
std::string offeredChallenge() {
  for (const game::Challenge& c : game::getChalenges()) {
    if (!c.isUnlocked && c.coins > 0) return c.name;
  }
  return {};
}

// The welcome dialog opens as the first run starts, after the 2000 ms splash.
constexpr double kWelcomeOpensMs = 2000;

TEST(GuidanceScenario, TheFirstRunFromItsWelcomeThroughItsGuidedKicksThenALaterRunsPause) {
  const fs::path out = fs::current_path() / "captures";
  fs::create_directories(out);
  const fs::path welcome = out / "runner_first_run_welcome_en.png";
  const fs::path paused = out / "runner_second_run_pause_en.png";
  fs::remove(welcome);
  fs::remove(paused);
  testing_support::TempDir dir;
  {
    testing_support::FirstRun run(dir.path(), "5000 capture " + welcome.string() + "\n");
    ASSERT_EQ(run.current(), "game");
    ASSERT_NEAR(run.launch.app().now(), kWelcomeOpensMs, 1);
    eng::ScriptDriver& d = run.launch.driver();
    const game::GameStatus& s = run.scene->runState().gameStatus;
    HeardSounds sounds;

    // 3000 ms after the dialog opened: its text, link, logo and quit button, and I ACCEPT.
    while (run.launch.app().now() < kWelcomeOpensMs + 3000) run.launch.frames(1);
    EXPECT_TRUE(fs::exists(welcome));
    EXPECT_EQ(d.textOf("gameTipBody"), game::kWelcomeBody);
    EXPECT_EQ(d.find("gameTipBody")->alpha(), 1);
    EXPECT_EQ(d.find("gameWelcome")->alpha(), 1);
    EXPECT_NE(d.find("gameTermsLink"), nullptr);
    EXPECT_NE(d.find("gameWelcomeLogo"), nullptr);
    EXPECT_EQ(d.find("gameWelcomeQuit")->alpha(), 1);
    EXPECT_EQ(d.find("boosterButton")->alpha(), 1);
    EXPECT_TRUE(s.isStaticBall);

    GuidedPlayer player(run.launch, *run.scene, true);
    player.play(30 * 90);
    const game::GameStats& stats = run.scene->runState().gameStats;
    ASSERT_GE(stats.bounces, 8);
    ASSERT_GE(player.kicks.size(), 8u);
    // The hands alternate over the first ground kicks, starting on the left.
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(player.kicks[k].side, k % 2 == 0 ? 'L' : 'R') << k;
      EXPECT_EQ(player.kicks[k].bounces, k);
    }
    // Every guided kick after the first met a ball frozen near y 220, or one a lesson held at
    // kick height.
    int frozen = 0;
    for (const auto& kick : player.kicks) {
      if (kick.bounces == 0 || kick.bounces >= 8) continue;
      const bool atFreeze = kick.y > 210 && kick.y < 230;
      EXPECT_TRUE(atFreeze || kick.y == 240) << kick.bounces << " " << kick.y;
      frozen += atFreeze;
    }
    EXPECT_GE(frozen, 6);
    // Ultra mode comes with the eighth ground kick, whatever its rating; when it ends 6000 ms
    // later the first run ends, with no finish reason.
    EXPECT_TRUE(player.ultraAtEight);
    EXPECT_NEAR(player.endedAt - player.eighthAt, game::ULTRA_MODE_DURATION, 70);
    EXPECT_FALSE(stats.finishReason.has_value());
    EXPECT_EQ(player.pointsAtNine, 0);  // the ninth ground kick starts the points again
    EXPECT_TRUE(sounds.heard("Ball_Kick_Perfect.mp3"));
    EXPECT_TRUE(sounds.heard("sounds/Multiplier08.mp3"));  // the eighth free perfect
    EXPECT_FALSE(s.isGameActive);
    run.launch.frames(200);

    const std::vector<std::string> names = eventNames(dir.path());
    std::vector<std::string> tutorial;
    for (const auto& name : names) {
      if (name.rfind("tutorial kick ", 0) == 0) tutorial.push_back(name);
    }
    EXPECT_EQ(tutorial,
              (std::vector<std::string>{"tutorial kick 1", "tutorial kick 2", "tutorial kick 3",
                                        "tutorial kick 4", "tutorial kick 5", "tutorial kick 6",
                                        "tutorial kick 7", "tutorial kick 8"}));
    // This run's first kid came while the freezes went on: its lesson, answered.
    EXPECT_EQ(countOf(names, "Kick Over Showed"), 1);
    EXPECT_GE(player.oks, 2);
  }
  ASSERT_EQ(testing_support::savedRecord(dir.path()).value("gamesCount", 0.0), 1);

  // The second run: the kick on the held ball shows the pause button, which pauses.
  RunLaunch later(dir.path(), "2800 tap 100 160\n3100 tapname gamePause\n3300 capture " +
                                  paused.string() + "\n");
  ASSERT_EQ(later.current(), "game");
  while (later.launch.app().now() < 3300) later.launch.frames(1);
  EXPECT_TRUE(fs::exists(paused));
  EXPECT_TRUE(later.state().gameStatus.isGamePaused);
  EXPECT_EQ(later.scene->hud().pauseScreen->alpha(), 1);
  EXPECT_EQ(later.scene->hud().muteButton->alpha(), 1);
}

// The middle ring helps a player at 2, 9, 16... games below a 3000 high score, on the falling
// ball only, until the run's points reach 3000; the side ring follows the ball too, and each
// kick floats its points.
TEST(GuidanceScenario, TheMiddleRingFollowsTheFallingBallBelow3000Points) {
  for (const double games : {9.0, 10.0}) {
    testing_support::TempDir dir;
    prepareVeteran(dir.path(), {{"gamesCount", games},
                                {"highScore", 2000},
                                {"kickOverShowed", true},
                                {"jumpOverShowed", true}});
    RunLaunch run(dir.path());
    ASSERT_EQ(run.current(), "game");
    HeardSounds sounds;
    GuidedPlayer player(run.launch, *run.scene, false);
    const game::Hud& hud = run.scene->hud();
    const auto ball = run.launch.driver().find("ballon");
    int ringFrames = 0, sideFrames = 0, risingWithRing = 0;
    player.play(30 * 6, [&] {
      const bool rising = ball->y() < player.lastY;
      if (hud.middleRing->alpha() > 0) {
        ++ringFrames;
        EXPECT_NEAR(hud.middleRing->alpha(), 0.7, 1e-9);
        EXPECT_EQ(hud.middleRing->y(), player.lastY);  // the ball's y of its step
        risingWithRing += rising && player.lastY > 0;
      }
      sideFrames += hud.padRings[1]->alpha() > 0;
      return false;
    });
    const bool armed = games == 9;
    EXPECT_EQ(ringFrames > 10, armed) << games;
    EXPECT_GT(sideFrames, 10);
    EXPECT_LE(risingWithRing, 2);  // hidden again as the kicked ball rises
    // The last kick's points float: "+" and the rated points times the multiplier.
    const std::string floated = run.launch.driver().textOf("gameKickPoints").value_or("");
    EXPECT_EQ(floated.rfind('+', 0), 0u);
    EXPECT_NE(floated, "+0");
    EXPECT_TRUE(sounds.heard("Ball_Kick_Perfect.mp3") || sounds.heard("Ball_Kick_Bad.mp3"));
    if (!armed) continue;

    // At 3000 points the ring is not drawn again.
    run.state().gameStatus.newScore = 3000;
    ringFrames = 0;
    player.play(30 * 4, [&] {
      ringFrames += hud.middleRing->alpha() > 0;
      return false;
    });
    EXPECT_LE(ringFrames, 12);  // at most the one fall it was already on
  }
}

// A veteran who has not had the lessons: a kid that reaches x 260 to 300 freezes the run under
// the kick-over lesson, a cone at 200 to 220 under the jump-over lesson; the arrow stands over
// the coming cone, and one finger does nothing until two fingers jump.
TEST(GuidanceScenario, TheLessonsFreezeTheRunAtTheirObstaclesWindows) {
  testing_support::TempDir dir;
  prepareVeteran(dir.path(), {{"kickOverShowed", false}, {"jumpOverShowed", false}});
  RunLaunch run(dir.path());
  ASSERT_EQ(run.current(), "game");
  eng::ScriptDriver& d = run.launch.driver();
  const game::GameStatus& s = run.state().gameStatus;
  game::ObstaclePool& pool = run.scene->spawner().obstacles();
  GuidedPlayer player(run.launch, *run.scene, false);
  player.play(8);  // the first kick
  ASSERT_FALSE(s.isStaticBall);

  const double kidX = placeUntilLesson(run, player, game::KID_INDEX);
  ASSERT_TRUE(s.isConfirmationRequired);
  EXPECT_GT(kidX, 260);
  EXPECT_LT(kidX, 300);
  EXPECT_EQ(d.find("ballon")->y(), 240);
  EXPECT_TRUE(s.isStaticBall);
  EXPECT_TRUE(run.scene->guidance().handShown(game::Side::Left));
  EXPECT_TRUE(game::commonData().gameData.value("kickOverShowed", false));
  run.launch.frames(50);
  EXPECT_EQ(countOf(eventNames(run.launch.app().dataDir()), "Kick Over Showed"), 1);
  EXPECT_EQ(pool.slot(game::KID_INDEX).x, kidX);  // the world stands under the panel
  // OK, then the kick that lifts the ball over the kid.
  player.play(60, [&] { return !s.isStaticBall; });
  EXPECT_FALSE(s.isStaticBall);

  // Passed, the kid gives 20 points, floated left of the ball and added to the points text.
  player.play(30 * 3, [&] { return s.obsCount > 0; });
  ASSERT_EQ(s.obsCount, 1);
  EXPECT_EQ(d.textOf("gamePassPoints"), "+20");
  EXPECT_EQ(d.textOf("gamePoints"), eng::wholeNumberText(s.newScore));

  // The cone: the arrow over it, then the jump-over lesson.
  player.play(30 * 3, [&] { return !pool.slot(game::KID_INDEX).alive; });
  run.scene->spawner().activateObstecale(game::CAN_INDEX, 420);
  player.play(30, [&] { return pool.slot(game::CAN_INDEX).x < 370; });
  EXPECT_EQ(run.scene->hud().obstacleArrow->alpha(), 1);
  EXPECT_EQ(run.scene->hud().obstacleArrow->x(), pool.slot(game::CAN_INDEX).x);
  player.play(30 * 5, [&] { return s.isConfirmationRequired; });
  ASSERT_TRUE(s.isConfirmationRequired);
  const double coneX = pool.slot(game::CAN_INDEX).x;
  EXPECT_GT(coneX, 200);
  EXPECT_LT(coneX, 220);
  EXPECT_EQ(d.find("ballon")->y(), 120);
  EXPECT_TRUE(s.preventKick);
  // The OK, then one finger: nothing starts.
  while (!player.okShown()) run.launch.frames(1);
  d.tapName("boosterButton");
  run.launch.frames(3);
  d.tap(100, 160);
  run.launch.frames(15);
  EXPECT_TRUE(s.isStaticBall);
  EXPECT_EQ(run.state().gameStats.jumps, 0);
  // Two fingers jump; the header sends the ball on and the hero over the cone.
  player.play(60, [&] { return !s.isStaticBall; });
  EXPECT_FALSE(s.isStaticBall);
  EXPECT_EQ(run.state().gameStats.jumps, 1);
  EXPECT_FALSE(s.preventKick);
  run.launch.frames(5);
  EXPECT_EQ(countOf(eventNames(run.launch.app().dataDir()), "Jump Over Showed"), 1);
}

// A run that ends on the cone for a player past ten games who has hardly jumped: the crash and
// the fall voice, the jump-over lesson armed again with its analytics, and at the hand-off the
// scoreboard goes. Before it, a completed challenge's banner shows its translated name for
// 4000 ms.
TEST(GuidanceScenario, AConeHitArmsTheJumpLessonAgainAndTheBannerShowsAChallenge) {
  testing_support::TempDir dir;
  prepareVeteran(
      dir.path(),
      {{"gamesCount", 11}, {"jumps", 2}, {"kickOverShowed", true}, {"jumpOverShowed", true}});
  RunLaunch run(dir.path());
  ASSERT_EQ(run.current(), "game");
  HeardSounds sounds;
  const game::Hud& hud = run.scene->hud();
  kickTheHeldBall(run);
  ASSERT_FALSE(run.state().gameStatus.isStaticBall);

  // A challenge on offer, completed in the run.
  const std::string offered = offeredChallenge();
  ASSERT_FALSE(offered.empty());
  run.scene->pickups().reportChallenge(offered);
  EXPECT_EQ(hud.challengeBanner->alpha(), 1);
  EXPECT_EQ(hud.challengeText->text(), game::getTransaltedText(offered));
  EXPECT_TRUE(sounds.heard("sounds/challenge.mp3"));
  run.launch.frames(119);
  EXPECT_EQ(hud.challengeBanner->alpha(), 1);
  run.launch.frames(2);
  EXPECT_EQ(hud.challengeBanner->alpha(), 0);

  run.scene->spawner().activateObstecale(game::CAN_INDEX, 200);
  for (int i = 0; i < 90 && run.state().gameStatus.isGameActive; ++i) run.launch.frames(1);
  ASSERT_EQ(run.state().gameStats.finishReason, "fallByCone");
  EXPECT_TRUE(sounds.heard("trafficConeHit.mp3"));
  EXPECT_TRUE(sounds.heard("sounds/players/KolaniFall01.mp3"));
  EXPECT_FALSE(game::commonData().gameData.value("jumpOverShowed", true));
  EXPECT_EQ(hud.scoreBg->alpha(), 1);  // until the hand-off
  run.launch.frames(40);
  EXPECT_EQ(hud.scoreBg->alpha(), 0);
  EXPECT_EQ(countOf(eventNames(dir.path()), "Jump Over help"), 1);
}

// A letter picked up takes its colour; the fireball shows the fire pad, and a touch on the pad
// arms the fire leg and hides it.
TEST(GuidanceScenario, PickUpsColourTheirLetterAndTheFireballShowsThePadATouchArms) {
  testing_support::TempDir dir;
  prepareVeteran(dir.path(), {{"kickOverShowed", true}, {"jumpOverShowed", true}});
  RunLaunch run(dir.path());
  ASSERT_EQ(run.current(), "game");
  HeardSounds sounds;
  const game::Hud& hud = run.scene->hud();
  kickTheHeldBall(run);
  run.scene->spawner().placeLetter(300);
  run.scene->pickups().handleCoin(1);
  EXPECT_EQ(hud.letters[0]->tint(), eng::Color{});
  EXPECT_EQ(hud.letters[1]->tint(), eng::Color::rgb255(102, 102, 102));
  EXPECT_TRUE(sounds.heard("coin.mp3"));
  EXPECT_EQ(hud.firePad->alpha(), 0);
  run.scene->spawner().placeFireball(300);
  run.scene->pickups().handleCoin(game::FIREBALL_SLOT);
  EXPECT_EQ(hud.firePad->alpha(), 1);
  EXPECT_EQ(hud.fireIcon->alpha(), 1);
  run.launch.driver().tap(hud.firePad->x(), hud.firePad->y());
  run.launch.frames(1);
  EXPECT_TRUE(run.state().gameStatus.isFireLeg);
  EXPECT_EQ(hud.firePad->alpha(), 0);
}

// The run's feedback and the lesson panels in four languages: a falling ball with its rings and
// the middle ring, a kick's floating points and the challenge banner; the kick-over lesson and
// the jump-over lesson with their pictures and OK.
TEST(GuidanceScenario, CapturesOfTheRingsPointsBannerAndLessonsInFourLanguages) {
  const fs::path out = fs::current_path() / "captures";
  fs::create_directories(out);
  for (const char* language : {"en", "de", "ru", "ar"}) {
    testing_support::TempDir dir;
    prepareVeteran(dir.path(), {{"gamesCount", 9},
                                {"highScore", 2000},
                                {"kickOverShowed", false},
                                {"jumpOverShowed", false},
                                {"language", language}});
    RunLaunch run(dir.path());
    ASSERT_EQ(run.current(), "game") << language;
    const std::string tag = std::string("_") + language + ".png";
    const fs::path feedback = out / ("runner_feedback" + tag);
    const fs::path kickOver = out / ("runner_lesson_kick" + tag);
    const fs::path jumpOver = out / ("runner_lesson_jump" + tag);
    const game::GameStatus& s = run.state().gameStatus;
    GuidedPlayer player(run.launch, *run.scene, false);
    const auto ball = run.launch.driver().find("ballon");
    // Three kicks in, the ball falling through y 150 with a challenge just completed.
    player.play(30 * 6, [&] {
      return run.state().gameStats.bounces >= 3 && ball->y() > 150 && player.lastY <= 150;
    });
    run.scene->pickups().reportChallenge(offeredChallenge());
    run.launch.app().captureScreen(feedback.string());

    placeUntilLesson(run, player, game::KID_INDEX);
    run.launch.frames(80);
    run.launch.app().captureScreen(kickOver.string());
    player.play(30 * 4, [&] { return !s.isStaticBall; });
    player.play(30 * 3,
                [&] { return !run.scene->spawner().obstacles().slot(game::KID_INDEX).alive; });
    placeUntilLesson(run, player, game::CAN_INDEX);
    run.launch.frames(80);
    run.launch.app().captureScreen(jumpOver.string());
    for (const auto& f : {feedback, kickOver, jumpOver}) EXPECT_TRUE(fs::exists(f)) << f;
  }
}

// From the fourth run on the collect-cards notice opens once at a run start; an early kick in the
// first 15 metres of a young run brings the timing tip, which pauses the run, takes the kick's
// points, sound and early count, and whose OK resumes the run at once.
TEST(GuidanceScenario, TheCollectCardsNoticeOnceAndTheTimingTipOnAnEarlyKick) {
  testing_support::TempDir dir;
  prepareVeteran(dir.path(), {{"gamesCount", 3},
                              {"collectCardsShowed", false},
                              {"tipCircleShown", false},
                              {"kickOverShowed", true},
                              {"jumpOverShowed", true}});
  RunLaunch run(dir.path());
  ASSERT_EQ(run.current(), "game");
  eng::ScriptDriver& d = run.launch.driver();
  const game::GameStatus& s = run.state().gameStatus;
  const game::GameStats& stats = run.state().gameStats;
  EXPECT_TRUE(game::commonData().gameData.value("collectCardsShowed", false));
  GuidedPlayer player(run.launch, *run.scene, false);
  player.movingKicks = false;
  // The driver finds only what is shown.
  player.play(80, [&] { return d.find("gameTipCollectCards") != nullptr; });
  EXPECT_NE(d.find("gameTipCollectCards"), nullptr);
  EXPECT_TRUE(s.isStaticBall);
  // OK, then the first kick.
  player.play(60, [&] { return !s.isStaticBall; });
  ASSERT_FALSE(s.isStaticBall);
  // Once: the next run starts without it.
  run.scene->outerRestartGame();
  run.launch.frames(90);
  EXPECT_EQ(d.find("gameTipCollectCards"), nullptr);
  EXPECT_EQ(d.find("gameTipPanel"), nullptr);

  // The held ball kicked, then each falling ball touched 300 ms before its time: the shoe meets
  // it still high, early, and the first early kick opens the tip.
  HeardSounds sounds;
  testing_support::TimedKicker kicker;
  kicker.leftLeg = true;
  kicker.offsetMs = -300;
  double points = 0;
  int kicks = 0;
  for (int i = 0; i < 30 * 20 && !s.isGamePaused; ++i) {
    points = s.newScore;
    kicks = stats.bounces;
    kicker.beforeFrame(d, run.state());
    run.launch.frames(1);
  }
  ASSERT_TRUE(s.isGamePaused);
  EXPECT_LT(run.state().ob.score, 15);
  EXPECT_EQ(stats.bounces, kicks + 1);
  EXPECT_EQ(stats.bouncesEarly, 0);
  EXPECT_EQ(s.newScore, points);
  EXPECT_FALSE(sounds.heard("Ball_Kick_Bad.mp3"));
  EXPECT_TRUE(game::commonData().gameData.value("tipCircleShown", false));
  EXPECT_EQ(run.scene->hud().pauseScreen->alpha(), 0);
  EXPECT_EQ(run.scene->hud().pauseButton->alpha(), 0);
  run.launch.frames(80);
  EXPECT_NE(d.find("gameTipCircle"), nullptr);
  EXPECT_EQ(d.textOf("gameTipBody"), game::getTransaltedText("TimingTip"));
  ASSERT_TRUE(d.tapName("boosterButton"));
  run.launch.frames(2);
  EXPECT_FALSE(s.isGamePaused);
  EXPECT_TRUE(run.scene->isUpdateRegistered());
  EXPECT_EQ(run.scene->hud().pauseButton->alpha(), 1);
  // Leaving through the pause screen saves the record, with the tip shown.
  ASSERT_TRUE(d.tapName("gamePause"));
  run.launch.frames(5);
  ASSERT_TRUE(d.tapName("gamePauseExit"));
  run.launch.frames(30);
  const auto saved =
      run.launch.app().service<game::RecordStore>().loadTable(game::GAME_DATA_FILE);
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->value("tipCircleShown", false));
}

}  // namespace
