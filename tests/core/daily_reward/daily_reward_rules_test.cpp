// The daily reward's rules: the due rule, the streak, the amounts and the check's event, with
// day boundaries in zones whose clocks change.
#include "core/daily_reward_rules.h"

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/util/wall_clock.h"

namespace {

using nlohmann::json;

// Central Europe: the clocks go forward on 2027-03-28 (a 23-hour day) and back on 2027-10-31
// (25 hours).
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";
// A zone that skips its midnight when summer time starts (2027-10-17): that day begins at 01:00.
constexpr const char* kSkipsMidnight = "XXT3XXS,M10.3.0/0,M2.3.0/0";

// Runs each test in a fixed zone and puts the process's zone back afterwards.
class DailyRewardRulesTest : public ::testing::Test {
 protected:
  // The old value is copied before useZone overwrites the variable, because the pointer from
  // getenv need not survive a setenv.
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
    hadTz_ = std::getenv("TZ") != nullptr;
    useZone(kBerlin);
  }
  // The zone belongs to the whole process, so leaving it changed would shift local times in tests
  // that run later. A variable that was unset is removed again, since an empty TZ is not the same
  // as none.
  void TearDown() override {
    if (hadTz_) {
      setenv("TZ", savedTz_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  static void useZone(const char* tz) {
    setenv("TZ", tz, 1);
    // The C library picks up the new TZ value here; without this call some conversions may go on
    // using the previous zone.
    tzset();
  }
  // A local moment in the current zone.
  static std::int64_t local(int year, int month, int day, int hour, int minute, int second = 0) {
    // The result depends on the zone in force at the time of the call, so useZone has to run
    // before it when a test needs another zone.
    return eng::WallClock::fromLocal(eng::CalendarFields{.year = year,
                                                         .month = month,
                                                         .day = day,
                                                         .hour = hour,
                                                         .minute = minute,
                                                         .second = second});
  }
  // A record after a few days of play: streak day `streak`, last game over at `last`.
  static json playedRecord(json streak, std::int64_t last) {
    // The streak is passed as json so that a case can store false or null as well as a number. The
    // first-day reward is already marked as given, which leaves only the streak rule to decide.
    // The key spellings are the ones the rules read and write, so they must stay as they are.
    return json{{"coins", 100},          {"gems", 25},
                {"gamesCount", 12},      {"appOpened", 9},
                {"abVersion", 4},        {"daysInARow", streak},
                {"lastGameTime", last},  {"fisrtGameTime", local(2027, 1, 2, 0, 0)},
                {"fisrtDayReward", true}};
  }

 private:
  std::string savedTz_;
  // Tells an unset TZ from an empty one, which savedTz_ alone cannot do.
  bool hadTz_ = false;
};

// Checks both day-start functions against known moments, first in a zone with 23-hour and 25-hour
// days, then in one where a day has no midnight.
TEST_F(DailyRewardRulesTest, DayBoundariesFollowTheCalendarOnClockChangeDays) {
  struct Case {
    const char* what;
    const char* zone;
    std::int64_t moment;
    std::int64_t today;
    std::int64_t yesterday;
  };
  // These moments are computed while the list is built, under the zone set by SetUp, and not under
  // the case's own zone. A case for another zone would need useZone called before its moments are
  // made.
  const std::vector<Case> cases = {
      {"an ordinary day", kBerlin, local(2027, 6, 15, 13, 5), local(2027, 6, 15, 0, 0),
       local(2027, 6, 14, 0, 0)},
      {"the moment is midnight itself", kBerlin, local(2027, 6, 15, 0, 0), local(2027, 6, 15, 0, 0),
       local(2027, 6, 14, 0, 0)},
      {"the day after the 23-hour day", kBerlin, local(2027, 3, 29, 0, 10),
       local(2027, 3, 29, 0, 0), local(2027, 3, 29, 0, 0) - 23 * 3600},
      {"the day after the 25-hour day", kBerlin, local(2027, 11, 1, 0, 10),
       local(2027, 11, 1, 0, 0), local(2027, 11, 1, 0, 0) - 25 * 3600},
      {"late on the 25-hour day", kBerlin, local(2027, 10, 31, 23, 30), local(2027, 10, 31, 0, 0),
       local(2027, 10, 30, 0, 0)},
  };
  // On 29 March yesterday began 23 hours before today's midnight; taking off a flat 24 would give
  // 23:00 on the 27th. On 1 November a flat 24 would give 01:00 on the 31st, an hour after that
  // day began.
  for (const Case& c : cases) {
    useZone(c.zone);
    EXPECT_EQ(game::startOfLocalDay(c.moment), c.today) << c.what;
    EXPECT_EQ(game::startOfLocalYesterday(c.moment), c.yesterday) << c.what;
  }

  // Where midnight is skipped the day starts at the first second the clocks show it: the
  // second before is still the previous day.
  useZone(kSkipsMidnight);
  const std::int64_t noon = local(2027, 10, 17, 12, 0);
  const std::int64_t start = game::startOfLocalDay(noon);
  EXPECT_EQ(eng::WallClock::localFields(start).hour, 1);
  EXPECT_EQ(eng::WallClock::localFields(start).day, 17);
  EXPECT_EQ(eng::WallClock::localFields(start - 1).day, 16);
  // Seen from the following day, the shortened day must have the same first second, 01:00, or the
  // two functions would disagree about where it begins.
  EXPECT_EQ(game::startOfLocalYesterday(local(2027, 10, 18, 9, 0)), start);
}

// The record has no lastGameTime, which is how the check knows that no game has ended yet.
TEST_F(DailyRewardRulesTest, ARecordWithoutAGameOverGetsNoRewardAndMarksTheFirstDay) {
  const std::int64_t now = local(2027, 5, 3, 15, 20);
  json record = {{"coins", 0},
                 {"gamesCount", 0},
                 {"daysInARow", 0},
                 {"fisrtDayReward", true},
                 {"fisrtGameTime", local(2027, 5, 1, 0, 0)}};
  // The check edits the record it is given, so the assertions below read the result from both the
  // returned value and the record.
  const game::DailyRewardCheck check = game::DailyRewardRules::check(record, now);
  EXPECT_FALSE(check.due);
  EXPECT_TRUE(check.eventName.empty());
  // The first day moves from 1 May to the start of the current day, and the first-day reward
  // becomes open again.
  EXPECT_EQ(record["fisrtGameTime"], local(2027, 5, 3, 0, 0));
  EXPECT_EQ(record["fisrtDayReward"], false);
  // Adding a time here would make the next check believe that a game had ended.
  EXPECT_FALSE(record.contains("lastGameTime"));
  EXPECT_EQ(record["daysInARow"], 0);
}

// Follows one record through a refused check, a due check, a claim and another check on the same
// day. On the first day the number of games decides, although the last game over was today.
TEST_F(DailyRewardRulesTest, TheFirstDayPaysOnceAfterTheSixthGame) {
  const std::int64_t now = local(2027, 5, 3, 18, 0);
  const std::int64_t lastGame = local(2027, 5, 3, 17, 45);
  json record = {{"coins", 10},
                 {"gamesCount", 5},
                 {"daysInARow", 0},
                 {"lastGameTime", lastGame},
                 {"fisrtGameTime", local(2027, 5, 3, 0, 0)},
                 {"fisrtDayReward", false}};

  // Five games are not enough.
  EXPECT_FALSE(game::DailyRewardRules::check(record, now).due);

  // Six is the lowest count that pays; the same record was refused with five.
  record["gamesCount"] = 6;
  const game::DailyRewardCheck first = game::DailyRewardRules::check(record, now);
  EXPECT_TRUE(first.due);
  EXPECT_EQ(first.day, 1);
  EXPECT_TRUE(first.eventName.empty()) << "day 1 sends no event";
  // The check itself marks the reward as given and moves lastGameTime from 17:45 to now, before
  // anything is claimed.
  EXPECT_EQ(record["fisrtDayReward"], true);
  EXPECT_EQ(record["lastGameTime"], now);

  // The check only announces the reward; the coins are added by the claim. Day 1 pays 40, so 10
  // becomes 50.
  const game::DailyRewardClaim paid = game::DailyRewardRules::claim(record);
  EXPECT_EQ(paid.coinsBefore, 10);
  EXPECT_EQ(paid.coins, 40);
  EXPECT_EQ(paid.gems, 0);
  EXPECT_EQ(record["coins"], 50);

  // A later load the same day pays nothing.
  EXPECT_FALSE(game::DailyRewardRules::check(record, local(2027, 5, 3, 22, 0)).due);
  // The refused check must not advance the streak either.
  EXPECT_EQ(record["daysInARow"], 1);
}

// A last game over after the start of yesterday and before the start of today raises the streak by
// one. One at or before the start of yesterday restarts it at day 1, and one from today on pays
// nothing.
TEST_F(DailyRewardRulesTest, TheStreakFollowsTheLastGameOver) {
  struct Case {
    const char* what;
    json streak;
    std::int64_t lastGame;
    bool due;
    // The new streak day when a reward is due, otherwise the streak as it stood.
    int day;
    const char* event;
  };
  // One minute past midnight: the game over at 23:59 is only two minutes old and still counts as
  // yesterday's, so calendar days decide and not elapsed time.
  const std::int64_t now = local(2027, 5, 10, 0, 1);
  const std::vector<Case> cases = {
      {"a game over at 23:59 yesterday continues", 3, local(2027, 5, 9, 23, 59), true, 4,
       "dailyBonus day 4 in version 4"},
      {"a game over early yesterday continues", 1, local(2027, 5, 9, 0, 0, 1), true, 2,
       "dailyBonus day 2 in version 4"},
      {"exactly the start of yesterday restarts", 3, local(2027, 5, 9, 0, 0), true, 1, ""},
      {"the day before yesterday restarts", 5, local(2027, 5, 8, 12, 0), true, 1, ""},
      {"a game over today pays nothing", 3, local(2027, 5, 10, 0, 0), false, 3, ""},
      {"false in place of the streak counts as 0", false, local(2027, 5, 9, 20, 0), true, 1, ""},
      {"an absent streak counts as 0", nullptr, local(2027, 5, 9, 20, 0), true, 1, ""},
      {"day 7 grows from day 6", 6, local(2027, 5, 9, 20, 0), true, 7,
       "dailyBonus day 7 in version 4"},
      {"after the gem the streak starts again", 0, local(2027, 5, 9, 20, 0), true, 1, ""},
      {"an old record's streak of 9 keeps growing", 9, local(2027, 5, 9, 20, 0), true, 10,
       "dailyBonus day 10 in version 4"},
  };
  for (const Case& c : cases) {
    json record = playedRecord(c.streak, c.lastGame);
    // A null stored under the key is not the same as a missing key, and this case is about the
    // missing one.
    if (c.streak.is_null()) record.erase("daysInARow");
    const game::DailyRewardCheck check = game::DailyRewardRules::check(record, now);
    EXPECT_EQ(check.due, c.due) << c.what;
    EXPECT_EQ(check.day, c.day) << c.what;
    EXPECT_EQ(check.eventName, c.event) << c.what;
    // Only a reward for day 2 or later carries an event. Its parameters are the record's counters
    // turned into text, 12 becoming "12".
    if (!check.eventName.empty()) {
      EXPECT_EQ(check.eventParams, (eng::AnalyticsParams{{"gamesCount", "12"}, {"appOpened", "9"}}))
          << c.what;
    }
    // A due check stores the new day and stamps the record with now, so a second check on the same
    // day finds a time from today. A refused check leaves the old time alone.
    if (c.due) {
      EXPECT_EQ(record["daysInARow"], c.day) << c.what;
      EXPECT_EQ(record["lastGameTime"], now) << c.what;
    } else {
      EXPECT_EQ(record["lastGameTime"], c.lastGame) << c.what;
    }
  }
}

TEST_F(DailyRewardRulesTest, ClockChangeDaysAreNotTwentyFourHoursLong) {
  // The day after the 23-hour day: 23:30 two calendar days back lies 24.5 hours ago, but it is
  // before yesterday's first second, so the streak restarts.
  json shortDay = playedRecord(4, local(2027, 3, 27, 23, 30));
  // Half an hour, the 23-hour day and ten minutes make 23 hours 40 minutes, so a rolling 24-hour
  // window would wrongly go on to day 5.
  EXPECT_EQ(game::DailyRewardRules::check(shortDay, local(2027, 3, 29, 0, 10)).day, 1);

  // The day after the 25-hour day: 00:30 yesterday lies more than 24 hours ago, yet it is
  // yesterday, so the streak goes on.
  json longDay = playedRecord(4, local(2027, 10, 31, 0, 30));
  // Here 24 hours 40 minutes have passed, and a rolling window would drop the streak to day 1.
  EXPECT_EQ(game::DailyRewardRules::check(longDay, local(2027, 11, 1, 0, 10)).day, 5);
}

TEST_F(DailyRewardRulesTest, TheEventNamesTheVersionOnlyWhenTheRecordHasOne) {
  json record = playedRecord(2, local(2027, 5, 9, 20, 0));
  // Without the version the event name ends after the day number, with no trailing "in version".
  record.erase("abVersion");
  EXPECT_EQ(game::DailyRewardRules::check(record, local(2027, 5, 10, 9, 0)).eventName,
            "dailyBonus day 3");
}

// Below day 7 the claim pays 20 + 20 * day coins, so day 3 pays 80 and takes the balance from 100
// to 180. From day 7 on it pays one gem and no coins, and sets the streak back to 0.
TEST_F(DailyRewardRulesTest, ClaimPaysCoinsBelowDaySevenAndAGemFromIt) {
  struct Case {
    json streak;
    int coins;
    int gems;
    int streakAfter;
  };
  const std::vector<Case> cases = {
      {1, 40, 0, 1},  {2, 60, 0, 2},  {3, 80, 0, 3}, {4, 100, 0, 4},
      {5, 120, 0, 5}, {6, 140, 0, 6}, {7, 0, 1, 0},  {10, 0, 1, 0},
  };
  for (const Case& c : cases) {
    // The claim takes the day from the record's streak alone, so it can be tested without a check
    // before it; the last game time of 0 plays no part in these results.
    json record = playedRecord(c.streak, 0);
    const game::DailyRewardClaim paid = game::DailyRewardRules::claim(record);
    EXPECT_EQ(paid.coins, c.coins) << c.streak;
    EXPECT_EQ(paid.gems, c.gems) << c.streak;
    EXPECT_EQ(record["coins"], 100 + c.coins) << c.streak;
    EXPECT_EQ(record["gems"], 25 + c.gems) << c.streak;
    // A coin day keeps its streak for the next check to raise. The streak of 10 shows that the
    // reset also covers records already past day 7.
    EXPECT_EQ(record["daysInARow"], c.streakAfter) << c.streak;
  }
}

// Runs check and claim over two days in a row to show that the week starts anew.
TEST_F(DailyRewardRulesTest, AfterTheGemTheNextDayPaysDayOne) {
  json record = playedRecord(6, local(2027, 5, 9, 20, 0));
  ASSERT_EQ(game::DailyRewardRules::check(record, local(2027, 5, 10, 9, 0)).day, 7);
  EXPECT_EQ(game::DailyRewardRules::claim(record).gems, 1);
  // The first check stamped the record with 10 May, which is yesterday now, so the streak has not
  // lapsed. Day 1 comes from the claim's reset: 0 + 1.
  const game::DailyRewardCheck next =
      game::DailyRewardRules::check(record, local(2027, 5, 11, 9, 0));
  EXPECT_TRUE(next.due);
  EXPECT_EQ(next.day, 1);
  EXPECT_EQ(game::DailyRewardRules::claim(record).coins, 40);
}

}  // namespace
