// The continue offer without a scene: the decision after a stop, the chance that follows the
// player's answers, the analytics texts, what an accepted continue keeps, and the time-out.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "runner/game_config.h"
#include "tests/runner/ultra/ultra_fixture.h"

namespace {

using nlohmann::json;
using ultra_test::Fixture;

// Starting from json::array() makes an empty vector come out as [], where a default json value
// would stay null.
json scores(std::vector<double> values) {
  json out = json::array();
  for (double v : values) out.push_back(v);
  return out;
}

// The tests fill this by position, often with an empty name, so the field order is part of every
// initializer. stopWith reads all but name and offered, which are for the caller's checks.
struct OfferCase {
  const char* name;
  bool record;
  int games;
  std::vector<double> lastScores;
  double newScore;
  int r;
  std::optional<int> prob;  // absent: no continueProb in the record
  bool offered;
};

// A run started with the record, stopped with its points, and the draw r.
void stopWith(Fixture& f, const OfferCase& c) {
  // The record is filled before startRun, because the start is handed hooks.gameData(). With
  // hasRecord false the values are still written, but gameData() returns null and the rules see no
  // record.
  f.hooks.hasRecord = c.record;
  f.hooks.record["gamesCount"] = c.games;
  f.hooks.record["lastScores"] = scores(c.lastScores);
  if (c.prob) f.hooks.record["continueProb"] = *c.prob;
  f.startRun();
  f.state.gameStatus.newScore = c.newScore;
  // Queued after the start, so that a draw made while starting gets the fixture's low end and
  // cannot use up r. endRun then reaches the decision through Collisions::stopGame and
  // View::offerContinue.
  f.draws = {c.r};
  f.endRun();
}

// Three conditions meet here: more than ten games in the record, at least six of the ten last
// scores at or below the new points, and a draw no higher than the chance. Most rows come in pairs
// that differ in one value, so a row that flips points at the condition that moved.
TEST(ContinueDecision, TheTableOfOffers) {
  // With 250 points the six equal scores count and the four 900s do not, giving six of ten. At
  // 249.5 none count, although rounding to 250 first would bring all six back. At 300 the same six
  // lie strictly below.
  const std::vector<double> sixTies = {250, 250, 250, 250, 250, 250, 900, 900, 900, 900};
  const std::vector<double> fiveTies = {250, 250, 250, 250, 250, 900, 900, 900, 900, 900};
  const OfferCase cases[] = {
      {"six ties qualify", true, 12, sixTies, 250, 1, std::nullopt, true},
      {"five ties do not", true, 12, fiveTies, 250, 1, std::nullopt, false},
      {"unrounded points below six", true, 12, sixTies, 249.5, 1, std::nullopt, false},
      {"r equal to the chance", true, 12, sixTies, 300, 5, 5, true},
      {"r one above the chance", true, 12, sixTies, 300, 6, 5, false},
      {"absent chance is 7", true, 12, sixTies, 300, 7, std::nullopt, true},
      {"absent chance is 7, r 8", true, 12, sixTies, 300, 8, std::nullopt, false},
      {"no record", false, 12, sixTies, 300, 1, 10, false},
      {"ten games", true, 10, sixTies, 300, 1, 10, false},
      {"eleven games", true, 11, sixTies, 300, 1, 10, true},
  };
  for (const OfferCase& c : cases) {
    // A new fixture for each row keeps the changed chance, the open dialog and the queued draws of
    // one row out of the next.
    Fixture f;
    stopWith(f, c);
    EXPECT_EQ(f.view.dialogShown, c.offered) << c.name;
    EXPECT_EQ(f.offer.isOffered(), c.offered) << c.name;
    // Without an offer the hand-off comes at once.
    EXPECT_EQ(f.view.handedOff.size(), c.offered ? 0u : 1u) << c.name;
  }
}

// The decision takes its draw before it looks at the record, so the number of draws used does not
// depend on the outcome. From {4, 9} the 4 is gone and the 9 is left; a decision that returned
// early for the absent record would leave both.
TEST(ContinueDecision, TheDrawComesFirstEvenWithoutAnOffer) {
  Fixture f;
  f.hooks.hasRecord = false;
  f.startRun();
  f.draws = {4, 9};
  f.endRun();
  // Has to be an ASSERT, because front() on an empty deque is undefined.
  ASSERT_EQ(f.draws.size(), 1u);
  EXPECT_EQ(f.draws.front(), 9);
}

// Ten past scores of zero, so the 10 points used below beat all of them and the score condition is
// met with room to spare. That leaves the draw and the chance to decide.
const std::vector<double> kZeros(10, 0);

TEST(ContinueChance, FallsPerOfferToThreeAndRisesPerAcceptance) {
  Fixture f;
  // With no continueProb stored the chance counts as 7. Making the offer writes 6 to the record,
  // and accepting it brings back 7.
  stopWith(f, {"", true, 12, kZeros, 10, 1, std::nullopt, true});
  EXPECT_EQ(f.hooks.record["continueProb"], 6);
  f.offer.accept();
  EXPECT_EQ(f.hooks.record["continueProb"], 7);

  Fixture low;
  // The chance is already at its floor of 3, so the offer takes nothing off, yet the acceptance
  // still adds one. An accepted offer at the floor therefore ends one higher than it began, at 4.
  stopWith(low, {"", true, 12, kZeros, 10, 1, 3, true});
  EXPECT_EQ(low.hooks.record["continueProb"], 3);
  low.offer.accept();
  EXPECT_EQ(low.hooks.record["continueProb"], 4);

  Fixture high;
  stopWith(high, {"", true, 12, kZeros, 10, 1, 12, true});
  high.offer.accept();
  EXPECT_EQ(high.hooks.record["continueProb"], 12);  // 11 after the offer, no ceiling
}

TEST(ContinueChance, AtTenEveryQualifyingRunIsOffered) {
  // A draw passes when it is not above the chance, so with a chance of 10 each value from 1 to 10
  // passes, the last one by equality.
  for (int r = 1; r <= 10; ++r) {
    Fixture f;
    stopWith(f, {"", true, 12, kZeros, 10, r, 10, true});
    EXPECT_TRUE(f.offer.isOffered()) << r;
  }
}

TEST(ContinueEvents, NumberTexts) {
  const json record = {{"highScore", 5000}, {"totalScore", 1000}, {"gamesCount", 3}, {"coins", 250},
                       {"usedcoins", 40},   {"gems", 3},          {"usedgems", 2}};
  const eng::AnalyticsParams offered = game::offeredParams(record, 120);
  // 1000 points over 3 games, written with fourteen significant digits: three before the point and
  // eleven after. Whole numbers such as 5000 come out without a decimal point. The key's spelling
  // is what at() looks up, and another spelling would throw.
  EXPECT_EQ(offered.at("avarageScore"), "333.33333333333");
  EXPECT_EQ(offered.at("highScore"), "5000");
  EXPECT_EQ(offered.at("gameScore"), "120");
  EXPECT_EQ(offered.at("gamesCount"), "3");
  // The record has no gamesCount, and the average is then the total itself, as if one game had
  // been played.
  EXPECT_EQ(game::offeredParams({{"totalScore", 50}}, 0).at("avarageScore"), "50");

  const eng::AnalyticsParams declined = game::declinedParams(record, 37.5, 7);
  // Comparing the whole map also catches a parameter too many. The totals add what was spent to
  // what is held: 250 + 40 coins make 290, and 3 + 2 gems make 5.
  const eng::AnalyticsParams expected = {{"gamesCount", "3"},   {"highScore", "5000"},
                                         {"gameScore", "37.5"}, {"totalCoins", "290"},
                                         {"totalGems", "5"},    {"playerLevel", "7"}};
  EXPECT_EQ(declined, expected);
}

TEST(ContinueAnswers, DeclineHandsOffOnceWithItsEvent) {
  Fixture f;
  stopWith(f, {"", true, 12, kZeros, 10, 1, std::nullopt, true});
  // The size is asserted before events[0] is read, since indexing past the end of a vector is
  // undefined.
  ASSERT_EQ(f.view.events.size(), 1u);
  EXPECT_EQ(f.view.events[0].first, "continueGame offered");
  f.offer.decline();
  EXPECT_EQ(f.view.handedOff.size(), 1u);
  EXPECT_FALSE(f.view.dialogShown);
  ASSERT_EQ(f.view.events.size(), 2u);
  EXPECT_EQ(f.view.events[1].first, "continue offer declined");
  // The 7 is View::level, which the offer gets through playerLevel().
  EXPECT_EQ(f.view.events[1].second.at("playerLevel"), "7");
  // The time-out was cancelled, and a second press finds no offer.
  f.timers.advance(10000);
  f.offer.decline();
  EXPECT_EQ(f.view.handedOff.size(), 1u);
}

TEST(ContinueAnswers, TheTimeOutIsASilentDecline) {
  Fixture f;
  stopWith(f, {"", true, 12, kZeros, 10, 1, std::nullopt, true});
  // The time-out length is the value showContinueDialog returned, 4000 by default. At 3999 nothing
  // has been handed off, and the next millisecond reaches the due time, which advance counts as
  // due.
  f.timers.advance(f.view.countdownMs - 1);
  EXPECT_TRUE(f.view.handedOff.empty());
  f.timers.advance(1);
  EXPECT_EQ(f.view.handedOff.size(), 1u);
  EXPECT_FALSE(f.view.dialogShown);
  EXPECT_EQ(f.view.events.size(), 1u);  // no decline event
  f.offer.accept();                     // the dialog is gone: nothing to accept
  EXPECT_FALSE(f.state.gameStatus.isGameActive);
}

TEST(ContinueAnswers, ATimeOutAfterALaterRunStartDoesNothing) {
  Fixture f;
  stopWith(f, {"", true, 12, kZeros, 10, 1, std::nullopt, true});
  // 3000 of the 4000 ms are still left when the new run starts. A time-out that survived the start
  // would fire inside the next 10000 and hand off a run that is being played.
  f.timers.advance(1000);
  f.startRun();  // back to the menu and Play again
  f.timers.advance(10000);
  EXPECT_TRUE(f.view.handedOff.empty());
  EXPECT_TRUE(f.state.gameStatus.isGameActive);
}

TEST(ContinueAnswers, AcceptKeepsTheRunAndGoesOnFromAHeldBall) {
  Fixture f;
  f.hooks.record["gamesCount"] = 12;
  f.hooks.record["lastScores"] = scores(kZeros);
  f.startRun();
  game::GameStatus& s = f.state.gameStatus;
  game::RunValues& ob = f.state.ob;
  game::GameStats& stats = f.state.gameStats;
  // The values are set after the start and differ from zero, false or empty, so a field that the
  // continue reset to such a value would show up below.
  stats.bounces = 17;
  stats.coins = 5;
  stats.letterZ = true;
  stats.finishReason = "fallByCone";
  ob.score = 123;
  s.newScore = 4567;
  s.kicksMulti = 6;
  ob.consecutivePerfects = 6;
  s.level = 4;
  s.obsCount = 9;
  ob.isGoalExists = 2;
  s.speed = 9.5;
  f.draws = {1};
  // Read before the stop, so the later comparison covers the stop and the acceptance together.
  const std::uint64_t segment = f.state.segment.number();
  f.endRun();
  ASSERT_TRUE(f.offer.isOffered());
  // The start has recorded calls of its own. Clearing them makes the indexes below refer to what
  // accept() does.
  f.hooks.calls.clear();
  f.offer.accept();

  EXPECT_EQ(stats.bounces, 17);
  EXPECT_EQ(stats.coins, 5);
  EXPECT_EQ(stats.letterZ, true);
  EXPECT_EQ(stats.finishReason, "fallByCone");
  EXPECT_EQ(ob.score, 123);
  EXPECT_DOUBLE_EQ(s.newScore, 4567);
  EXPECT_EQ(s.kicksMulti, 6);
  EXPECT_EQ(ob.consecutivePerfects, 6);
  EXPECT_EQ(s.level, 4);
  EXPECT_EQ(s.obsCount, 9);
  EXPECT_EQ(ob.isGoalExists, 2);
  EXPECT_DOUBLE_EQ(s.speed, 9.5);

  EXPECT_TRUE(s.isGameActive);
  EXPECT_TRUE(s.isStaticBall);
  // Cleared by the acceptance, which limits a run to one continue; the second stop at the end of
  // this test relies on it.
  EXPECT_FALSE(s.canContinue);
  EXPECT_DOUBLE_EQ(s.chaserLocation, -200);
  EXPECT_GT(f.state.segment.number(), segment);
  // The obstacle comes about a meter after the world moves again.
  EXPECT_LE(ob.nextObsecalePos, 126);
  EXPECT_FALSE(f.view.dialogShown);
  EXPECT_EQ(f.view.events.size(), 1u);  // no event for the acceptance
  // The music pick, then the reset of ultra mode with the run active, then the loop.
  const int music = f.hooks.indexOf("pickMusic");
  const int ultra = f.hooks.indexOf("exitUltraMode");
  // This requires pickMusic to be present. The two strict comparisons after it then also prove the
  // presence of the other calls, since an index above a valid one cannot mean "not found".
  ASSERT_GE(music, 0);
  ASSERT_GT(ultra, music);
  EXPECT_GT(f.hooks.indexOf("registerUpdate"), ultra);

  // A second end of the continued run goes straight to the hand-off.
  f.draws = {1};
  // The draw of 1 and the beaten scores would pass again, so the refusal comes from the continue
  // already used. The single hand-off also shows that the first stop made none.
  f.endRun();
  EXPECT_FALSE(f.offer.isOffered());
  EXPECT_EQ(f.view.handedOff.size(), 1u);
}

TEST(ContinueAnswers, AStopInUltraModeContinuesWithoutIt) {
  Fixture f;
  // gamesCount is not set here because the record in Hooks already starts with 12, enough for an
  // offer.
  f.hooks.record["lastScores"] = scores(kZeros);
  f.startRun();
  f.state.gameStatus.kicksMulti = 8;
  f.ultra.enterUltraMode();
  // Runs whatever the entry into ultra mode scheduled for its first two seconds, before the stop.
  f.timers.advance(2000);
  f.draws = {1};
  f.endRun();
  ASSERT_TRUE(f.offer.isOffered());
  EXPECT_TRUE(f.ultra.look().darkShown);  // the look stays through the offer
  f.offer.accept();
  EXPECT_FALSE(f.state.gameStatus.isUltraMode);
  EXPECT_FALSE(f.ultra.look().darkShown);
  EXPECT_EQ(f.state.gameStatus.sreeCount, 0);
  // The reset of ultra mode clears sreeCount but must leave the multiplier the player had earned.
  EXPECT_EQ(f.state.gameStatus.kicksMulti, 8);
  EXPECT_TRUE(f.state.gameStatus.isGameActive);  // a veteran's run is not ended by the reset
}

}  // namespace
