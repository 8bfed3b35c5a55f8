// Pick-ups, goals and challenge reports over the run state and the spawner's pools.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "runner/obstacle_pool.h"
#include "runner/pickups.h"
#include "runner/spawner.h"
#include "tests/runner/run_state/run_fixture.h"

namespace {

// Recording each achievement in the same calls list as the other hooks lets one saw or a scan of
// calls find it. The "mark:" prefix is what distanceRewards' test filters on, so it has to stay in
// step with that comparison.
class Hooks : public run_test::RecordingHooks {
 public:
  void achivmentAlert(const std::string& name) override { calls.push_back("mark:" + name); }
};

// The registry as the pick-ups meet it: offered challenges with their coins, one completion
// per run.
struct View : game::PickupView {
  std::map<std::string, int> offered;
  // One flag stands for the single completion a run allows. Tests set it back to false by hand
  // where they mean a new run, because nothing in this view resets it.
  bool completed = false;
  std::vector<std::string> asked, sounds, verbs;

  // The name is noted before the refusal, so asked also shows requests that earn nothing. With
  // offered left empty each call answers -1, and a test's coin total then comes from the coin or
  // goal alone.
  int unlockChallenge(const std::string& name) override {
    asked.push_back(name);
    auto it = offered.find(name);
    if (completed || it == offered.end()) return -1;
    completed = true;
    return it->second;
  }
  void showChallengeBanner(const std::string& name) override { verbs.push_back("banner:" + name); }
  void hideChallengeBanner() override { verbs.push_back("hideBanner"); }
  void playSound(game::RunSound sound) override { sounds.push_back(game::soundFile(sound)); }
  void collectFigure(int slot) override { verbs.push_back("collect" + std::to_string(slot)); }
  void showFirePad() override { verbs.push_back("firePad"); }
  void colourLetter(char letter) override { verbs.push_back(std::string("letter") + letter); }
  void goalFigure() override { verbs.push_back("goalFigure"); }
  void logScoredGoal() override { verbs.push_back("scoredGoal"); }
  void goalBurst() override { verbs.push_back("burst"); }
  void goalBall(bool falling) override { verbs.push_back(falling ? "ballFalls" : "ballRises"); }
};

// The body starts a run and releases the ball, so tests begin in play. Members are built in
// declaration order, so rec and spawnView must precede spawner, and spawner and view must precede
// pickups. Pick-up calls land in rec while the run start's go to the base fixture's hooks, which
// is why a count on rec leaves out the start.
struct PickupFixture : run_test::RunFixture {
  explicit PickupFixture(std::uint64_t seed = 3) : run_test::RunFixture(480, seed) {
    context.unit = [] { return 0.5; };
    start(nullptr);
    release();
  }
  Hooks rec;
  game::SpawnView spawnView;
  game::Spawner spawner{state, context, rec, spawnView};
  View view;
  game::Pickups pickups{state, context, rec, view, spawner};

  // Puts a slot in play without a spawn. Only these four fields are set; the rest of the slot
  // keeps what it had.
  game::PickupSlot& place(int slot, double y, bool ultra = false) {
    game::PickupSlot& p = spawner.pickups().slot(slot);
    p.alive = p.enabled = true;
    p.y = y;
    p.ultra = ultra;
    return p;
  }
};

TEST(HandleCoin, CoinsCountAndTheirChallengesByPlaceAndUltraMode) {
  struct Case {
    double y;
    bool ultra;
    std::vector<std::string> asked;
  };
  // The height limit is inclusive: a coin at 30 asks for goldDigger and one at 31 does not. An
  // ultra coin at 10 is well within it but asks only for collectCoin.
  for (const Case& c : {Case{30, false, {"collectCoin", "goldDigger"}},
                        Case{31, false, {"collectCoin"}}, Case{10, true, {"collectCoin"}}}) {
    PickupFixture f;
    f.place(game::FIRST_COIN_SLOT, c.y, c.ultra);
    f.pickups.handleCoin(game::FIRST_COIN_SLOT);
    EXPECT_EQ(f.view.asked, c.asked) << c.y;
    EXPECT_EQ(f.state.gameStats.coins, 1);
    EXPECT_EQ(f.view.sounds, std::vector<std::string>{"coin.mp3"});
    EXPECT_EQ(f.rec.count("setCoinsCount"), 1);
  }
}

TEST(HandleCoin, UltraCoinsReportAtTheFourthAndSixth) {
  PickupFixture f;
  std::vector<std::string> spree;
  // Each coin gets its own slot because a taken slot ignores further contacts, and the clock does
  // not move here to clear it.
  for (int n = 1; n <= 7; ++n) {
    const int slot = game::FIRST_COIN_SLOT + n - 1;
    f.place(slot, 100, true);
    // Emptied per coin so that a name can be tied to the coin that asked for it, as in
    // "4collectSpreeCoins".
    f.view.asked.clear();
    f.pickups.handleCoin(slot);
    for (const auto& name : f.view.asked) {
      if (name != "collectCoin") spree.push_back(std::to_string(n) + name);
    }
  }
  // The reports come at exact counts, not from a count on: coins 5 and 7 add no entry.
  EXPECT_EQ(spree, (std::vector<std::string>{"4collectSpreeCoins", "6collectSpreeCoins2"}));
  EXPECT_EQ(f.state.gameStats.coins, 7);
}

TEST(HandleCoin, ASecondContactOrOneAfterTheEndChangesNothing) {
  PickupFixture f;
  f.place(game::FIRST_COIN_SLOT, 100);
  f.pickups.handleCoin(game::FIRST_COIN_SLOT);
  // The slot stays alive for 500 ms after the first contact, so being alive is not enough to make
  // it collectable. Without a further check a coin overlapping the hero for several frames would
  // pay each time.
  f.pickups.handleCoin(game::FIRST_COIN_SLOT);
  EXPECT_EQ(f.state.gameStats.coins, 1);
  EXPECT_EQ(f.view.sounds.size(), 1u);
  // Removed 500 ms later.
  f.advance(499);
  EXPECT_TRUE(f.spawner.pickups().slot(game::FIRST_COIN_SLOT).alive);
  f.advance(1);
  EXPECT_FALSE(f.spawner.pickups().slot(game::FIRST_COIN_SLOT).alive);
  // Removal also sends the figure to 700, so a slot that is no longer alive does not leave its
  // picture where the coin was taken.
  EXPECT_EQ(f.spawner.pickups().slot(game::FIRST_COIN_SLOT).figureY, 700);

  PickupFixture ended;
  ended.place(game::FIRST_COIN_SLOT + 1, 100);
  // The slot is placed and alive, so the inactive run is the one thing that can stop this contact.
  ended.state.gameStatus.isGameActive = false;
  ended.pickups.handleCoin(game::FIRST_COIN_SLOT + 1);
  EXPECT_EQ(ended.state.gameStats.coins, 0);
  EXPECT_TRUE(ended.view.verbs.empty());
}

TEST(HandleCoin, LettersSetTheirFlagsAndTheFireballOnlyShowsThePad) {
  PickupFixture f;
  for (int slot = 1; slot <= 4; ++slot) {
    f.place(slot, 100);
    f.pickups.handleCoin(slot);
  }
  const game::GameStats& stats = f.state.gameStats;
  // The letter flags are optionals, so presence is tested before each dereference. An untouched
  // letter has no value at all, which is different from false.
  EXPECT_TRUE(stats.letterZ && *stats.letterZ && stats.letterU && *stats.letterU);
  EXPECT_TRUE(stats.letterN && *stats.letterN && stats.letterO && *stats.letterO);
  f.state.ob.score = 40;
  f.place(game::FIREBALL_SLOT, 100);
  f.pickups.handleCoin(game::FIREBALL_SLOT);
  // Still zero after four letters and the fireball: none of the five pays a coin.
  EXPECT_EQ(stats.coins, 0);
  EXPECT_TRUE(f.view.asked.empty());
  EXPECT_EQ(f.view.verbs.back(), "firePad");
  // The next fireball is at least 80 beyond the score at pick-up: 40 gives 120 or more. A lower
  // bound is used instead of one exact place.
  EXPECT_GE(f.state.ob.nextFirePos, 40 + 80);
  EXPECT_EQ(f.view.verbs[1], "letterZ");
}

TEST(HandleGoal, PrizeStaysWithinFourToElevenOverManySeeds) {
  // Both start outside the prize range, so the first goal replaces them: a prize of 7 makes low
  // and high 7.
  int low = 99, high = 0;
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    PickupFixture f(seed);
    f.pickups.handleGoal();
    low = std::min(low, f.state.gameStats.coins);
    high = std::max(high, f.state.gameStats.coins);
  }
  // Equality at both ends checks two things at once: no seed paid outside 4 to 11, and the seeds
  // between them reached 4 and 11.
  EXPECT_EQ(low, 4);
  EXPECT_EQ(high, 11);
}

TEST(HandleGoal, StepsInOrderWithAirAndUltraChallenges) {
  struct Case {
    bool onGround, salta, ultra;
    std::vector<std::string> asked;
  };
  // An airborne goal asks for one of two names: saltaGoal during a flip, headerGoal otherwise.
  // Ultra mode adds fireGoal after it. The whole list is compared, so the order of the requests
  // counts too.
  for (const Case& c : {Case{true, false, false, {"scoreGoal"}},
                        Case{false, true, false, {"scoreGoal", "saltaGoal"}},
                        Case{false, false, true, {"scoreGoal", "headerGoal", "fireGoal"}}}) {
    PickupFixture f;
    f.state.ob.onGround = c.onGround;
    f.state.gameStatus.isSalta = c.salta;
    f.state.gameStatus.isUltraMode = c.ultra;
    f.pickups.handleGoal();
    EXPECT_EQ(f.view.asked, c.asked);
    EXPECT_TRUE(f.state.gameStats.isGoalScoredInTheGame);
    EXPECT_EQ(f.spawner.obstacles().slot(game::GOAL_INDEX).x, 0);
    EXPECT_EQ(f.spawner.obstacles().slot(game::GOAL_INDEX).netX, 0);
    EXPECT_TRUE(f.rec.saw("mark:GOAL"));
    // Checked before the clock moves, so the ball has only risen; its fall is a separate step 200
    // ms later.
    EXPECT_EQ(f.view.verbs,
              (std::vector<std::string>{"goalFigure", "scoredGoal", "burst", "ballRises"}));
    f.advance(200);
    EXPECT_EQ(f.view.verbs.back(), "ballFalls");
  }
}

TEST(HandleGoal, AHattrickOverThreeRunsAndAHeldBallStaysPut) {
  PickupFixture f;
  std::vector<int> hattricks;
  // The fourth run is there to show that the challenge is asked for at the third goal in a row and
  // not again at the next.
  for (int run = 1; run <= 4; ++run) {
    f.view.asked.clear();
    f.pickups.handleGoal();
    for (const auto& name : f.view.asked) {
      if (name == "hattrick") hattricks.push_back(run);
    }
    f.start(nullptr);  // goalInARow lives from run to run
    // A start leaves the ball held, and a held ball does not get its fall, so each new run is
    // released before its goal.
    f.release();
  }
  EXPECT_EQ(hattricks, std::vector<int>{3});
  f.state.gameStatus.isStaticBall = true;
  f.pickups.handleGoal();
  // The loop did not move the clock, so this step also covers falls still pending from the earlier
  // goals. None of them may drop a ball that is now held.
  f.advance(200);
  EXPECT_EQ(f.view.verbs.back(), "ballRises");
}

TEST(ReportChallenge, OnePaidWithABannerAndLateRefreshesAfterTheStop) {
  PickupFixture f;
  f.view.offered = {{"collectCoin", 15}, {"goldDigger", 30}};
  f.pickups.reportChallenge("collectCoin");
  f.pickups.reportChallenge("goldDigger");
  // The second request is refused with -1, which must be read as a refusal and not as a sum:
  // adding it would give 14, and paying both would give 45.
  EXPECT_EQ(f.state.gameStats.coins, 15);
  EXPECT_EQ(f.view.verbs, std::vector<std::string>{"banner:collectCoin"});
  EXPECT_EQ(f.view.sounds, std::vector<std::string>{"sounds/challenge.mp3"});
  EXPECT_EQ(f.rec.count("setCoinsCount"), 1);
  f.advance(3999);
  EXPECT_EQ(f.view.verbs.size(), 1u);
  f.advance(1);
  EXPECT_EQ(f.view.verbs.back(), "hideBanner");
  EXPECT_EQ(f.rec.count("setCoinsCount"), 2);

  // A refresh left by a run that has stopped does nothing.
  PickupFixture stopped;
  stopped.view.offered = {{"scoreGoal", 20}};
  stopped.pickups.reportChallenge("scoreGoal");
  // The stop comes after the banner is up, so the delayed refresh has to look at the run when it
  // fires, not when it was set.
  stopped.state.gameStatus.isGameActive = false;
  stopped.advance(4000);
  EXPECT_EQ(stopped.rec.count("setCoinsCount"), 1);
}

TEST(ReportChallenge, ANewBannerReArmsItsHiding) {
  PickupFixture f;
  f.view.offered = {{"a", 1}, {"b", 1}};
  f.pickups.reportChallenge("a");
  // The first banner is due to hide at 4000 ms. The second comes at 3000 and moves that to 7000.
  f.advance(3000);
  f.view.completed = false;  // as in the next run
  f.pickups.reportChallenge("b");
  // The clock is now at 4000, where the first banner's timer would have hidden the second one
  // after only a second.
  f.advance(1000);
  EXPECT_EQ(f.view.verbs.back(), "banner:b");
  f.advance(3000);
  EXPECT_EQ(f.view.verbs.back(), "hideBanner");
}

TEST(DistanceRewards, ChallengesAndAchievementsAtTheirMeters) {
  std::vector<std::string> got;
  PickupFixture f;
  // Every metre is tried, and 20 beyond the last reward, so a reward that came early or repeated
  // between marks would show up in the list.
  for (int m = 1; m <= 320; ++m) {
    f.view.asked.clear();
    f.rec.calls.clear();
    f.view.completed = false;
    f.pickups.distanceRewards(m);
    // Requests and marks are kept in two lists, so "50reacehedMeters50" standing before
    // "50mark:LittleFlerk" follows from these two loops and says nothing of the order of the
    // calls.
    for (const auto& name : f.view.asked) got.push_back(std::to_string(m) + name);
    for (const auto& call : f.rec.calls) {
      if (call.rfind("mark:", 0) == 0) got.push_back(std::to_string(m) + call);
    }
  }
  EXPECT_EQ(got, (std::vector<std::string>{"10reacehedMeters10", "20reacehedMeters20",
                                           "50reacehedMeters50", "50mark:LittleFlerk", "60noJump60",
                                           "100reacehedMeters100", "100mark:LittleBigFlerk",
                                           "150reacehedMeters150", "200reacehedMeters200",
                                           "200mark:Tavuni", "300reacehedMeters300"}));
  // One jump is enough to lose the 60 m challenge, and 60 has no other reward, so nothing is
  // asked.
  PickupFixture jumped;
  jumped.state.gameStats.jumps = 1;
  jumped.pickups.distanceRewards(60);
  EXPECT_TRUE(jumped.view.asked.empty());
}

}  // namespace
