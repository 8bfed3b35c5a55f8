// The hero's reach in real play: a player timing his touches earlier or later than the falling
// ball asks gets the kicks the timing deserves, the young run's first early kick opens the
// timing tip, and a player who kicks only late is caught by the referee.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "actors/hero.h"
#include "engine/input/script.h"
#include "runner/game.h"
#include "runner/obstacle_pool.h"
#include "tests/support/runner_launch.h"
#include "tests/support/heard_sounds.h"
#include "tests/support/test_app.h"
#include "tests/support/timed_kicker.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Rated;
using testing_support::TimedKicker;

// A veteran whose lessons, notices and timing tip are all behind him; he has jumped often
// enough that the jump-over lesson does not come back.
const nlohmann::json kVeteran = {{"kickOverShowed", true},
                                 {"jumpOverShowed", true},
                                 {"tipCircleShown", true},
                                 {"jumps", 100}};

// One launch after Play, drawing nothing, that plays run after run: a run that ends is
// declined its continue and played again from the game-over screen.
struct Session {
  explicit Session(const fs::path& data)
      : launch(testing_support::runLaunchArgs(data, ""),
               [](eng::AppConfig& config) { config.renderHeadless = false; }) {
    launch.frames(testing_support::kRunStarted);
  }
  eng::ScriptDriver& driver() { return launch.driver(); }
  game::GameScene* scene() { return game::gameScene(launch.app()); }
  bool inRun() {
    game::GameScene* s = scene();
    // Every 20th game re-arms the timing tip; its OK lets the run go on.
    if (driver().find("boosterButton") && wait_-- <= 0) {
      driver().tapName("boosterButton");
      wait_ = 20;
    }
    return s && s->runState().gameStatus.isGameActive &&
           launch.app().service<eng::SceneManager>().currentSceneName() == "game" &&
           testing_support::shownBall(driver());
  }
  // Between runs: the continue declined, the panels closed, Play again.
  void towardsNextRun() {
    if (wait_ > 0 && --wait_ > 0) return;
    for (const char* name : {"continueClose", "victoryOk", "levelUpOk", "popupCancel",
                             "newLevelBack", "gameOverPlay"}) {
      if (driver().find(name) && driver().tapName(name)) {
        wait_ = 20;
        return;
      }
    }
  }
  testing_support::GameLaunch launch;
  int wait_ = 0;
};

struct Row {
  const char* name;
  double offsetMs;
  std::array<int, 4> counts{};  // perfect, good, early, late
  int misses = 0;               // touches whose swing never met the ball
  int total() const { return counts[0] + counts[1] + counts[2] + counts[3]; }
  double share(int i) const { return total() ? double(counts[i]) / total() : 0; }
};

int indexOf(Rated r) {
  switch (r) {
    case Rated::Perfect:
      return 0;
    case Rated::Good:
      return 1;
    case Rated::Early:
      return 2;
    case Rated::Late:
      return 3;
    default:
      return -1;
  }
}

// Plays runs with the kicker until `enough` says so or `frames` have run. Each fall of a kicked
// ball takes the next row's timing, with a seeded spread of a frame either way and a seeded leg;
// a fall after the ball bounced on the ground (a miss) gets a touch too but counts nowhere, nor
// does the kick of the held ball that starts each run (always perfect). The hero never jumps:
// obstacles end runs, and the next run goes on.
template <std::size_t N>
void playRows(Session& session, std::array<Row, N>& rows, int perRow, int frames) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> spread(-33, 33);
  TimedKicker kicker;
  std::size_t row = N - 1;
  auto next = [&] {
    row = (row + 1) % N;
    kicker.leftLeg = rng() % 2 == 0;
    kicker.offsetMs = rows[row].offsetMs + spread(rng);
  };
  next();
  auto done = [&] {
    for (const Row& r : rows)
      if (r.total() < perRow) return false;
    return true;
  };
  // The fall under way began with a kick (not a bounce), and the touch was made on such a fall.
  // A ball turning upwards was kicked when a rating comes within 3 frames (the ground may turn
  // it a frame before a late kick's rating), else it bounced after a swing that missed.
  bool kickedFall = false, tapOnKickedFall = false;
  int risePending = 0;
  double lastY = 0, lastDy = 0;
  for (int frame = 0; frame < frames && !done(); ++frame) {
    if (!session.inRun()) {
      kickedFall = tapOnKickedFall = false;
      session.towardsNextRun();
      session.launch.frames(1);
      continue;
    }
    game::RunState& state = session.scene()->runState();
    const bool wasTapped = kicker.tapped;
    kicker.beforeFrame(session.driver(), state);
    if (!wasTapped && kicker.tapped) tapOnKickedFall = kickedFall && !kicker.lowBall();
    const bool held = kicker.held;
    session.launch.frames(1);
    const Rated rated = kicker.afterFrame(state.gameStats);
    if (rated != Rated::None) {
      if (!held && tapOnKickedFall && indexOf(rated) >= 0) {
        if (rows[row].total() < perRow) ++rows[row].counts[static_cast<std::size_t>(indexOf(rated))];
        next();
      }
      kickedFall = true;
      tapOnKickedFall = false;
      risePending = 0;
    } else if (risePending > 0 && --risePending == 0) {
      if (tapOnKickedFall) ++rows[row].misses;
      kickedFall = tapOnKickedFall = false;
    }
    const eng::DisplayObjectPtr ball = testing_support::shownBall(session.driver());
    if (!ball) continue;
    const double y = ball->y(), dy = y - lastY;
    if (dy < 0 && lastDy >= 0 && rated == Rated::None) risePending = 3;
    lastY = y;
    lastDy = dy;
  }
}

template <std::size_t N>
void printRows(const std::array<Row, N>& rows) {
  for (const Row& r : rows) {
    std::printf("%-13s perfect %3.0f%%  good %3.0f%%  early %3.0f%%  late %3.0f%%  (%d kicks, %d missed)\n",
                r.name, 100 * r.share(0), 100 * r.share(1), 100 * r.share(2), 100 * r.share(3),
                r.total(), r.misses);
  }
}

// 200 rated ground kicks a row, both legs. Touches 300 ms early meet a ball still high above
// the perfect band, well-timed ones meet it in the band, and the later the touch the lower the
// ball is met; all four ratings happen.
TEST(KickTimingScenario, EarlierTouchesMeetTheBallHigherAndLaterOnesLower) {
  testing_support::TempDir dir;
  testing_support::prepareVeteran(dir.path(), kVeteran);
  Session session(dir.path());
  std::array<Row, 4> rows = {Row{"300 ms early", -300}, Row{"150 ms early", -150},
                             Row{"on time", 0}, Row{"150 ms late", 150}};
  playRows(session, rows, 200, 200000);
  printRows(rows);
  for (const Row& r : rows) ASSERT_EQ(r.total(), 200) << r.name;
  const Row &early = rows[0], &soon = rows[1], &onTime = rows[2], &late = rows[3];
  for (int i = 0; i < 4; ++i) {
    EXPECT_GT(early.counts[i] + soon.counts[i] + onTime.counts[i] + late.counts[i], 0) << i;
  }
  constexpr int kPerfect = 0, kGood = 1, kEarly = 2, kLate = 3;
  EXPECT_GT(early.share(kEarly), 0.5);
  EXPECT_GT(onTime.share(kPerfect), 0.8);
  // Early kicks grow as the touch comes sooner, late ones as it comes later.
  EXPECT_GT(early.share(kEarly), soon.share(kEarly));
  EXPECT_GE(soon.share(kEarly), onTime.share(kEarly));
  EXPECT_GT(late.share(kLate), onTime.share(kLate));
  EXPECT_GE(onTime.share(kLate), soon.share(kLate));
  // Off time in either way the perfect kicks give way to good ones.
  EXPECT_LT(soon.share(kPerfect), onTime.share(kPerfect));
  EXPECT_LT(late.share(kPerfect), onTime.share(kPerfect));
  EXPECT_GT(soon.share(kGood), onTime.share(kGood));
  EXPECT_GT(late.share(kGood), onTime.share(kGood));
}

// The hero's colliders frame by frame after a touch, with the ball far up out of their way.
struct Reach {
  std::vector<double> kickY, legY;
  std::vector<eng::Point> shoe;
};

enum class Move { Swing, Jump, Flip };

Reach swing(Session& session, bool leftLeg, Move move) {
  const bool jump = move != Move::Swing;
  TimedKicker kicker;
  // Kicks on time with the stronger left leg until a kicked ball rises past y 110 and the hero
  // is on the ground.
  kicker.leftLeg = true;
  for (int i = 0; i < 600; ++i) {
    kicker.beforeFrame(session.driver(), session.scene()->runState());
    session.launch.frames(1);
    const eng::DisplayObjectPtr ball = testing_support::shownBall(session.driver());
    const game::RunState& state = session.scene()->runState();
    if (ball && ball->y() < 110 && !state.gameStatus.isStaticBall && state.ob.onGround &&
        session.scene()->kicks().body().kickTimer == 0)
      break;
  }
  if (jump) {
    // Two fingers together jump; a second finger 100 ms or more after the first flips.
    session.driver().down(10, 200, 200);
    if (move == Move::Flip) session.launch.frames(4);
    session.driver().down(11, 300, 200);
  } else {
    session.driver().tap(leftLeg ? 120 : 360, 200);
  }
  Reach r;
  for (int k = 0; k < (jump ? 14 : 12); ++k) {
    session.launch.frames(1);
    const game::KickColliders& c = session.scene()->kicks().colliders();
    r.kickY.push_back(c.kickY);
    r.legY.push_back(c.legY);
    game::Hero* hero = session.scene()->hero();
    const auto shoe = leftLeg ? hero->getLeftShoe() : hero->getRightShoe();
    r.shoe.push_back({117 + shoe->x(), 272 + shoe->y()});
  }
  if (jump) {
    session.driver().up(10, 200, 200);
    session.driver().up(11, 300, 200);
  }
  session.launch.frames(40);
  return r;
}

// A swing of either leg lifts the shoe from under the perfect band (a ball met there is low)
// to over the early band (a ball met there is high), every frame higher; in the frames where
// a well-timed touch meets a ball falling through the band, the shoe is under the ball's column.
TEST(KickTimingScenario, ASwingSweepsTheShoeFromUnderThePerfectBandToOverTheEarlyBand) {
  testing_support::TempDir dir;
  testing_support::prepareVeteran(dir.path(), kVeteran);
  Session session(dir.path());
  for (bool left : {true, false}) {
    const Reach r = swing(session, left, Move::Swing);
    ASSERT_EQ(r.kickY.size(), 12u);
    // The collider meets a ball 13.5 units above it (radius 13, half its height 0.5).
    EXPECT_GT(r.kickY.front() - 13.5, 240) << left;
    EXPECT_GT(r.kickY[1] - 13.5, 180) << left;
    EXPECT_LT(r.kickY[1] - 13.5, 240) << left;
    EXPECT_LT(r.kickY.back() - 13.5, 180 - 20) << left;
    for (std::size_t k = 1; k < r.kickY.size(); ++k)
      EXPECT_LT(r.kickY[k], r.kickY[k - 1]) << left << " frame " << k;
    for (std::size_t k = 1; k <= 3; ++k) EXPECT_NEAR(r.shoe[k].x, game::BALL_X, 8) << left << k;
  }
}

// A plain jump's header collider rises over the ball held above the hero's head for the
// jump-over lesson (y 120); a flip's foot rises from its floor of y 230 to as high while the
// flip goes up.
TEST(KickTimingScenario, HeadersAndFlipsReachOverTheHerosHead) {
  testing_support::TempDir dir;
  testing_support::prepareVeteran(dir.path(), kVeteran);
  Session session(dir.path());
  const Reach header = swing(session, false, Move::Jump);
  EXPECT_LT(*std::min_element(header.kickY.begin(), header.kickY.end()), 120 + 13.5);
  const Reach flip = swing(session, false, Move::Flip);
  // The flip rises for 12 frames (its push of 19 falls to 6); the foot follows the back shoe.
  const std::vector<double> rising(flip.legY.begin(), flip.legY.begin() + 12);
  EXPECT_DOUBLE_EQ(rising.front(), 230);
  EXPECT_LT(*std::min_element(rising.begin(), rising.end()), 120 + 13.5);
}


using testing_support::HeardSounds;

// What a run of one kicker's touches came to, on a field kept clear of obstacles (each is
// retired as it comes on), so that only the referee can end it.
struct Chase {
  bool chased = false;  // the referee came onto the screen
  double speedAtChase = 0;
  int frames = 0;
  double meters = 0;
};

Chase runFrom(Session& session, double offsetMs, int maxFrames) {
  TimedKicker kicker;
  kicker.lowBallsOnTime = false;
  std::mt19937 rng(5);
  Chase c;
  game::GameScene* scene = session.scene();
  const game::RunState& state = scene->runState();
  while (c.frames < maxFrames && state.gameStatus.isGameActive) {
    game::ObstaclePool& pool = scene->spawner().obstacles();
    for (int n = 1; n <= game::OBSTACLE_COUNT; ++n) {
      if (n != game::GOAL_INDEX && pool.slot(n).alive) pool.slot(n).dead = true;
    }
    if (!kicker.tapped) kicker.leftLeg = rng() % 2 == 0;
    kicker.offsetMs = offsetMs;
    const double before = state.gameStatus.chaserLocation;
    kicker.beforeFrame(session.driver(), state);
    session.launch.frames(1);
    ++c.frames;
    if (before < 0 && state.gameStatus.chaserLocation >= 0 && !c.chased) {
      c.chased = true;
      c.speedAtChase = state.gameStatus.speed;
    }
  }
  c.meters = state.ob.score;
  return c;
}

// A player who touches every falling ball late kicks it late, or lets it bounce first: his
// speed sinks to its floor, the referee (speeding up every 20 metres from 60 on) comes back
// onto the screen with the coach's warning call and catches him, and the settled run's
// analytics give the referee's catch as its reason. A player who kicks on time runs faster
// than the referee ever does and keeps him out of sight over the same distance.
TEST(KickTimingScenario, ALateKickerIsCaughtByTheRefereeAndAGoodOneKeepsAhead) {
  testing_support::TempDir dir;
  testing_support::prepareVeteran(dir.path(), kVeteran);
  Session session(dir.path());
  HeardSounds sounds;
  const Chase late = runFrom(session, 150, 30 * 150);
  const game::GameStats& stats = session.scene()->runState().gameStats;
  EXPECT_TRUE(late.chased);
  EXPECT_LE(late.speedAtChase, 6.5);
  EXPECT_TRUE(sounds.heard("sounds/players/CoachLookout01.mp3"));
  EXPECT_GT(stats.bouncesLate, 0);
  EXPECT_GT(stats.bouncesLate + stats.bouncesGood, 2 * stats.bouncesPerfect);
  ASSERT_FALSE(session.scene()->runState().gameStatus.isGameActive);
  ASSERT_EQ(stats.finishReason, "catchedBYVelka");
  // The continue declined, the game over settles the run.
  for (int i = 0; i < 30 * 10 && !session.driver().find("gameOverPlay"); ++i) {
    session.towardsNextRun();
    session.launch.frames(1);
  }
  session.launch.frames(60);
  bool reported = false;
  for (const nlohmann::json& e : testing_support::analyticsEvents(dir.path())) {
    if (e.dump().find("catchedBYVelka") != std::string::npos) reported = true;
  }
  EXPECT_TRUE(reported);

  // The next run, kicked on time over the late run's distance and more.
  for (int i = 0; i < 30 * 10 && !session.inRun(); ++i) {
    session.towardsNextRun();
    session.launch.frames(1);
  }
  ASSERT_TRUE(session.inRun());
  const Chase good = runFrom(session, 0, late.frames + 30 * 20);
  EXPECT_FALSE(good.chased);
  EXPECT_TRUE(session.scene()->runState().gameStatus.isGameActive);
  EXPECT_GT(good.meters, late.meters);
}

// An early touch in a run, captured in four languages at the frame its swing meets the ball
// high over the perfect band: the kicking leg up, its shoe under the ball.
TEST(KickTimingScenario, CapturesOfASwingMeetingAHighBallInFourLanguages) {
  const fs::path out = fs::current_path() / "captures";
  fs::create_directories(out);
  for (const char* language : {"en", "de", "ru", "ar"}) {
    testing_support::TempDir dir;
    nlohmann::json more = kVeteran;
    more["language"] = language;
    testing_support::prepareVeteran(dir.path(), more);
    testing_support::RunLaunch run(dir.path());
    const fs::path file = out / (std::string("runner_high_kick_") + language + ".png");
    fs::remove(file);
    TimedKicker kicker;
    kicker.offsetMs = -300;
    bool captured = false;
    for (int i = 0; i < 30 * 20 && !captured; ++i) {
      kicker.leftLeg = i % 2 == 0 || kicker.tapped;
      kicker.beforeFrame(run.launch.driver(), run.state());
      run.launch.frames(1);
      const game::Kicks& kicks = run.scene->kicks();
      const eng::DisplayObjectPtr ball = testing_support::shownBall(run.launch.driver());
      if (!ball || kicks.body().kickTimer != 1 || kicks.colliders().kickParked()) continue;
      // The ball about to meet the collider, well over the perfect band.
      if (ball->y() < 190 && kicks.colliders().kickY - 13.5 - ball->y() < 12) {
        const double at = static_cast<double>(run.launch.app().frameNumber()) * eng::App::kFrameMs;
        auto parsed = eng::parseInputScript(std::to_string(static_cast<long long>(at)) +
                                            " capture " + file.string() + "\n");
        ASSERT_TRUE(parsed.script) << parsed.error;
        run.launch.driver().play(std::move(*parsed.script));
        run.launch.frames(1);
        captured = true;
      }
    }
    EXPECT_TRUE(captured) << language;
    EXPECT_TRUE(fs::exists(file)) << language;
  }
}

}  // namespace
