// The daily reward's rules: when a reward is due, which streak day it is, what a Claim pays and
// the analytics event of the check. Plain functions over the game record and a moment in epoch
// seconds, so they run without an app; the popup (core/daily_reward.h) is a thin view over them.
//
// Every day boundary is a local midnight found from calendar fields in the process's time zone:
// days when the clocks change are 23 or 25 hours long, and a zone may even skip midnight itself.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/platform/analytics.h"

namespace game {

// The streak day that pays a gem instead of coins; a longer streak held by an older record pays
// the gem too.
inline constexpr int DAILY_REWARD_GEM_DAY = 7;

// The first second of the local calendar day that holds the moment.
std::int64_t startOfLocalDay(std::int64_t epochSeconds);
// The first second of the local calendar day before the one that holds the moment.
std::int64_t startOfLocalYesterday(std::int64_t epochSeconds);

// Coins paid on a streak day below the gem day: 20 + 20 x day (40 on day 1, 140 on day 6).
int dailyRewardCoins(int day);

// What the check found.
struct DailyRewardCheck {
  bool due = false;
  int day = 0;  // the record's streak day after the check (it may exceed 7 in an old record)
  // The event to send, "dailyBonus day N[ in version V]"; empty on day 1 and when not due.
  std::string eventName{};
  eng::AnalyticsParams eventParams{};
};

// What a Claim paid.
struct DailyRewardClaim {
  double coinsBefore = 0;  // the balance before the claim, where the counter starts counting
  int coins = 0;           // coins paid (0 on the gem day)
  int gems = 0;            // gems paid (1 on the gem day)
};

class DailyRewardRules {
 public:
  // The check run after every game-record load, at `now` (epoch seconds). It changes the record
  // in memory (the first day, the streak, `lastGameTime`) and saves nothing: only a Claim saves,
  // so a launch that ends before Claim finds the same reward due at the next one. A record
  // without a numeric `lastGameTime` gets no reward; its `fisrtGameTime` marks today instead.
  static DailyRewardCheck check(nlohmann::json& gameData, std::int64_t now);

  // Pays the streak day the record holds: its coins below the gem day, else one gem and the
  // streak back to 0. The caller saves the record afterwards.
  static DailyRewardClaim claim(nlohmann::json& gameData);

  // The streak day a record holds, 0 for an absent or non-numeric value (older records kept
  // false there).
  static int streakDay(const nlohmann::json& gameData);
};

}  // namespace game
